#include <gtest/gtest.h>

#include "render/GLSupport.h"

namespace {

// Labels share glyph atlases cached for the whole process; drop them at the end so that the leak
// checker sees a clean exit.
class FontAtlasCleanup : public testing::Environment {
public:
    void TearDown() override { eng::detail::resetFontAtlases(); }
};

const testing::Environment* const cleanup = testing::AddGlobalTestEnvironment(new FontAtlasCleanup);

}  // namespace
