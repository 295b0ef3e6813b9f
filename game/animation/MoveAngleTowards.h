// MoveTowards for angles in radians: the angle turns the shorter way round
// and stays in [0, 2π). The hint compass's needle and the mini-games' dials
// turn with it.
#pragma once

namespace Tandry {

// True, without change, when *angle is already target. Otherwise a target
// more than π away is moved by 2π to the angle's side, *angle moves towards
// it as MoveTowards moves a value (the answer is MoveTowards's), and the
// result is wrapped into [0, 2π): an angle more than a turn outside is
// reduced by a remainder first, and one that is not finite becomes 0.
bool MoveAngleTowards(float* angle, float step, float target);

// The angle brought into [0, 2π) as MoveAngleTowards leaves it.
float WrapAngle(float angle);

} // namespace Tandry
