#include "game/quest/QstAction.h"

namespace Tandry {

void QstAction::Update(float)
{
}

} // namespace Tandry
