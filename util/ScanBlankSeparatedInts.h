// Integers written one after another with blanks between them, as the
// layers.ini lines of layouts and hidden-object pictures hold them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Tandry {

// Up to max integers separated by blanks, stopping at the first piece that
// is not one; each is read with saturation.
std::vector<int> ScanBlankSeparatedInts(const std::string& text, size_t max);

} // namespace Tandry
