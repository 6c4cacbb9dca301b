#pragma once

#include <string>

namespace eng::detail {

// Resolves a resource name through the file search paths; a name that is not
// found there comes back unchanged, so absolute and working-folder paths work too.
std::string resolveResourcePath(const std::string& file);

}  // namespace eng::detail
