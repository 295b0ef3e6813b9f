// A use of an item state that a hint could point to: the target item and
// state of one of its "OnUse" entries whose group does something a hint can
// name. The field asks whether it shows such a target while an item is held;
// the field layers match them against their own item for the hint search.
#pragma once

#include <string>

namespace Tandry {

struct QstUseTarget {
    // "<scene>:<item>".
    std::string targetItem;
    std::string targetItemState;
    // The group's hint target (the field it opens, for instance).
    std::string text;
    bool noHint = false;
};

} // namespace Tandry
