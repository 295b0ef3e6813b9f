#include "game/editor/PropertyListener.h"

namespace Tandry {

void PropertyListener::OnChildChanged(PropertyBase* /*child*/) {}

} // namespace Tandry
