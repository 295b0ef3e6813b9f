// An item the player could use, for the hint search: one inventory place of
// the scene's pool with the state its picture shows and its item.
#pragma once

namespace Tandry {

class QstItem;
class QstItemState;
class QstPoolPlace;

struct QstItemCandidate {
    QstPoolPlace* place = nullptr;
    QstItemState* placeState = nullptr;
    QstItem* placeItem = nullptr;
};

} // namespace Tandry
