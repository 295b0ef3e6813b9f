// Whether a completed turn of the door lock's cylinder sets the next pin.
// The lock asks it once per turn, at the end of the turn's first half; tests
// put in rules of their own.
#pragma once

#include <vector>

namespace Tandry {

class DoorLockJudge {
public:
    virtual ~DoorLockJudge() = default;

    // hairpinAngle: the drawn angle, frozen during the turn (0 straight up,
    // positive to the right); step: the index of the pin to be set next.
    // Right when the hairpin points into the quarter of the pin to be set;
    // never once every pin is set.
    virtual bool IsRightTurn(float hairpinAngle, const std::vector<int>& pinPositions, int step);

    // The quarter of the upper half circle the hairpin points into: 0 for
    // the left eighth of a turn up to 3 for the right one, limited to 0..3.
    static int Quarter(float hairpinAngle);
};

} // namespace Tandry
