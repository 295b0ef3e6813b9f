/*
 * Base update does nothing, so actions finishing in Start need no override.
 */
#include "game/quest/actions/QstAction.h"

namespace Tandry {

void QstAction::Update(float)
{
}

} // namespace Tandry
