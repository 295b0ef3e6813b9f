// Something a hint can point the player at: an item layer whose click does
// something (a click target), or an item layer on which an inventory item
// can be used (a use target, which also names the place of that item).
#pragma once

#include <string>

namespace Tandry {

class QstField;
class QstFieldLayer;
class QstItem;
class QstItemState;
class QstPoolPlace;

struct QstHintTarget {
    QstField* field = nullptr;
    QstFieldLayer* layer = nullptr;
    // The item's current state.
    QstItemState* state = nullptr;
    QstItem* item = nullptr;
    // The name of the field the click opens; empty for anything else.
    std::string opensField;
    // Use targets only: the inventory place of the item to use.
    QstPoolPlace* place = nullptr;
    QstItemState* placeState = nullptr;
    QstItem* placeItem = nullptr;
};

} // namespace Tandry
