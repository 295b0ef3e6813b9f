/*
 * The base action's Run does nothing; derived actions supply the work.
 */
#include "game/boards/OptionsFunc.h"

namespace Tandry {

OptionsFunc::~OptionsFunc() = default;

void OptionsFunc::Run() {}

} // namespace Tandry
