// References across scenes, written "<scene>:<name>": the scene before the
// first colon comes from the scene controller, which loads it when needed.
#pragma once

#include <string>

namespace Tandry {

class QstItem;

// The item a full reference names, or null: for an empty reference, one
// without a colon, and an item the scene does not have.
QstItem* ResolveItemRef(const std::string& reference);

} // namespace Tandry
