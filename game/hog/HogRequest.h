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

    // The fields joined by ",": return scene, win group, the owner's full
    // reference (empty without one), the flag as 0 or 1, the hog item, the
    // item count and the items. Names holding "," cannot be represented.
    std::string ToString() const;
    // Fills the request from that form. A missing name keeps its field, and
    // an empty or missing owner keeps the owner; an owner that resolves to
    // no item gives none. A missing flag or count reads as 0. The count is
    // held to the tokens left: it comes from the profile, where a negative or
    // huge one would end the program.
    void FromString(const std::string& text);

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
