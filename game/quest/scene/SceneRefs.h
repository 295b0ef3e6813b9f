// References across scenes, written "<scene>:<name>": the scene before the
// first colon comes from the scene controller, which loads it when needed.
#pragma once

#include <string>

namespace Tandry {

class QstItem;
class QstScene;

// The item a full reference names, or null: for an empty reference, one
// without a colon, and an item the scene does not have.
QstItem* ResolveItemRef(const std::string& reference);
// The scene named before the first colon, loaded when needed, with the
// reference cut to the text after it; null, and the reference unchanged, for
// an empty reference or one without a colon.
QstScene* SplitSceneRef(std::string& reference);

} // namespace Tandry
