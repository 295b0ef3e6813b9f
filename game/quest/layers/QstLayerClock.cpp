/*
 * Holds the shared animation clock of the layers, which starts at 0.
 */
#include "game/quest/layers/QstLayerClock.h"

namespace Tandry {

float gQstLayerClock = 0.0f;

void ResetQstLayerClock()
{
    gQstLayerClock = 0.0f;
}

} // namespace Tandry
