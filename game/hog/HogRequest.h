// What a won hidden-object level does in the quest: the scene to go back to
// and apply the win to, the group to run for the owner item, and the items
// that go into the inventory. Copied by value; the hidden-object board keeps
// its own copy.
#pragma once

#include <string>
#include <vector>

namespace Tandry {

class QstItem;

struct HogRequest {
    // Empty strings and list, no owner, the flag clear.
    HogRequest() = default;

    std::string returnScene;
    // Empty for none.
    std::string winGroup;
    // Not owned; may be null.
    QstItem* ownerItem = nullptr;
    // The first is shown after the win.
    std::vector<std::string> items;
    bool noToPool = false;
    // The level's key item.
    std::string hogItem;
};

} // namespace Tandry
