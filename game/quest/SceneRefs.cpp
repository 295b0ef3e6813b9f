#include "game/quest/SceneRefs.h"

namespace Tandry {

QstItem* ResolveItemRef(const std::string& reference)
{
    if (reference.empty() || reference.find(':') == std::string::npos)
        return nullptr;
    // TODO: take the scene named before the first colon from the scene
    // controller (loaded when needed) and look the text after it up with
    // QstScene::FindItem; no scene can be loaded by name yet.
    return nullptr;
}

} // namespace Tandry
