/*
 * Moves a value one fixed step towards its target: a step of 0.1 from 0 towards 0.25 gives 0.1,
 * then 0.2, then 0.25.
 */
#include "game/animation/MoveTowards.h"

#include <cmath>

namespace Tandry {

bool MoveTowards(float* value, float step, float target)
{
    if (*value == target)
        return true;
    if (std::fabs(*value - target) < step) {
        *value = target;
        return true;
    }
    if (target > *value)
        *value += step;
    else
        *value -= step;
    return false;
}

} // namespace Tandry
