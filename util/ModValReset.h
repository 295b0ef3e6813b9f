// Returns the tunable constants to the state of a program that never
// reparsed, so tests do not depend on each other's order.
#pragma once

namespace Tandry {

// Clears ModValFiles, ModValNamedInts and the last change time, returns every
// entry to its compiled value and drops the entries tests added at run time.
// Records and kept texts live on, since a reader may still hold them.
void ModValResetForTests();

} // namespace Tandry
