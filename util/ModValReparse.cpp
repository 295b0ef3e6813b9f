#include "util/ModValReparse.h"

namespace Tandry {

bool ModValReparse()
{
    // TODO: find the marked constants' source files, re-read the changed ones and apply their values.
    return false;
}

} // namespace Tandry
