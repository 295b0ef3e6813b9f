// Every text a reparse parses for a string constant, kept for the rest of the
// run: a string constant hands out a plain pointer, which must never dangle,
// not even after a later reparse or a reset for tests.
#pragma once

#include <string>

namespace Tandry {

class ModValKeptTexts {
public:
    // A copy of text that lives until the process ends.
    static const char* Keep(const std::string& text);
};

} // namespace Tandry
