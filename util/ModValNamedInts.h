// Names the integer parser of the tunable constants accepts in place of a
// number (for instance an enum's members). Nothing in the game adds any.
#pragma once

#include <string>

namespace Tandry {

class ModValNamedInts {
public:
    // Adds name, or gives it a new value.
    static void Add(const std::string& name, int value);
    static bool Find(const std::string& name, int* value);
    static void Clear();
};

} // namespace Tandry
