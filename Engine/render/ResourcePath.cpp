/*
 * Looks resource names up through the shared FileUtils instance's search for full paths.
 */
#include "render/ResourcePath.h"

#include "core/FileUtils.h"

namespace eng::detail {

std::string resolveResourcePath(const std::string& file) {
    return FileUtils::getInstance()->fullPathForFilename(file);
}

}  // namespace eng::detail
