/*
 * Storage of the two scene-wide globals and their reset functions.
 */
#include "game/quest/scene/QstSceneGlobals.h"

namespace Tandry {

bool gQstSceneKeyFlag = false;
unsigned gQstSceneUpdateCount = 0;

void ResetQstSceneKeyFlag()
{
    gQstSceneKeyFlag = false;
}

void ResetQstSceneUpdateCount()
{
    gQstSceneUpdateCount = 0;
}

} // namespace Tandry
