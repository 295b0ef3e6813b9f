// The parsers of the tunable constants: the id text a use site carries, and
// the three forms of value text that follow "M(" in an edited source line.
// Each value parser needs the text to end its value with ')' (strings: with
// their closing quote) and leaves its out value zero or empty when it refuses.
#pragma once

#include <string>

namespace Tandry {

// "path" + line + "," + sequence: cuts id to the path and reads both numbers.
bool ModValParseId(std::string& id, int* line, int* sequence);
// A double-quoted literal with the escapes \" \\ \n \t.
bool ModValParseString(const char* text, std::string& out);
// A name of ModValNamedInts, or decimal digits with an optional '-', or "0x"
// and hexadecimal digits; then ')'. Long numbers wrap in 32 bits.
bool ModValParseInt(const char* text, int* out);
// Decimal digits with an optional '-' and fraction, then ")" or "f)".
bool ModValParseDouble(const char* text, double* out);

} // namespace Tandry
