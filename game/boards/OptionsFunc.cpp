#include "game/shell/OptionsFunc.h"

namespace Tandry {

OptionsFunc::~OptionsFunc() = default;

void OptionsFunc::Run() {}

} // namespace Tandry
