#include "game/minigames/DoorLockJudge.h"

#include <cmath>

namespace Tandry {

bool DoorLockJudge::IsRightTurn(float hairpinAngle, float arrowAngle)
{
    // Both lie within a half turn of straight up, so their difference needs
    // no wrapping; a NaN is never right.
    return std::fabs(static_cast<double>(hairpinAngle) - static_cast<double>(arrowAngle)) <= kTolerance;
}

} // namespace Tandry
