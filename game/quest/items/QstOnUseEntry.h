// One "OnUse" element of an item state: the group that runs when the item,
// in that state, is dropped on the target item in the target state.
#pragma once

#include <string>

namespace Tandry {

struct QstOnUseEntry {
    std::string groupName;
    // "<scene>:<item>".
    std::string targetItem;
    std::string targetItemState;
    // The use takes no part in the hint search.
    bool noHint = false;
};

} // namespace Tandry
