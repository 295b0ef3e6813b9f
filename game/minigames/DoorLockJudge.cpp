#include "game/minigames/DoorLockJudge.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tandry {

int DoorLockJudge::Quarter(float hairpinAngle)
{
    constexpr double kPi = std::numbers::pi;
    const double quarter = std::trunc((static_cast<double>(hairpinAngle) + kPi / 2.0) / (kPi / 4.0));
    if (!(quarter >= 0.0))
        return 0;
    return static_cast<int>(std::min(quarter, 3.0));
}

bool DoorLockJudge::IsRightTurn(float hairpinAngle, const std::vector<int>& pinPositions, int step)
{
    if (step < 0 || step >= static_cast<int>(pinPositions.size()))
        return false;
    return Quarter(hairpinAngle) == pinPositions[static_cast<size_t>(step)];
}

} // namespace Tandry
