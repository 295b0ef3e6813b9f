// Finds every marked tunable constant of the program, used or not, and files
// each under its source file and line, ready for the reparse to match edited
// lines against. The registry stands in for a search of the program image.
#pragma once

namespace Tandry {

// Caller holds ModValRegistry::Mutex().
void ModValScanMemory();

} // namespace Tandry
