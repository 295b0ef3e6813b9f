// Whether a completed turn of the door lock's cylinder sets the next pin.
// The rule is the one the tutor dialog gives the player, and everything it
// needs is on the screen: the turn is right when the hairpin pointed at the
// red arrow within ten degrees, both as they stood when the click started
// the turn. The arrow shows the lock's angle and moves on by one pin angle
// with each pin set, so the place to aim moves with the lock. The lock asks
// once per turn, at the end of the turn's first half; tests put in rules of
// their own.
#pragma once

namespace Tandry {

class DoorLockJudge {
public:
    // Ten degrees either side, in radians: a little wider than the arrow's
    // head seen from the pivot, so a hairpin pointing anywhere at the head is
    // right, and about half the arrow's step from pin to pin, so a hairpin
    // left on the last pin's place is not.
    static constexpr float kTolerance = 0.17453292f;

    virtual ~DoorLockJudge() = default;

    // Both angles as drawn about the hairpin's pivot: 0 straight up,
    // positive to the right.
    virtual bool IsRightTurn(float hairpinAngle, float arrowAngle);
};

} // namespace Tandry
