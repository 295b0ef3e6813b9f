// Re-reading the marked tunable constants from their changed source files
// while the program runs (the developer key Alt+R).
#pragma once

namespace Tandry {

// True when some source file changed since the last reparse.
bool ModValReparse();

} // namespace Tandry
