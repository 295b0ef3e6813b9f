/*
 * With MOORGLEN_COMPILE_DIR defined, a relative path is joined to it and normalized; other paths
 * come back unchanged.
 */
#include "util/ModValSourcePath.h"

#include "platform/fs/PathResolver.h"

namespace Tandry {

std::string ModValSourcePath(const std::string& path)
{
#ifdef MOORGLEN_COMPILE_DIR
    if (!path.empty() && path[0] != '/')
        return Platform::PathResolver::Normalize(std::string(MOORGLEN_COMPILE_DIR) + "/" + path);
#endif
    return path;
}

} // namespace Tandry
