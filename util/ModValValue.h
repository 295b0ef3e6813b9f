// One value parsed from a tunable constant's source text: which of the three
// kinds the parse filled, and that value (the other two stay zero or empty).
// The source scanner hands these out; ModValRecord takes them in.
#pragma once

#include <string>

namespace Tandry {

struct ModValValue {
    enum Kind { kNone = 0, kInt = 1, kDouble = 2, kString = 3 };

    Kind kind = kNone;
    int intValue = 0;
    double doubleValue = 0.0;
    std::string stringValue;
};

} // namespace Tandry
