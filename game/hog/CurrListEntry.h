// One entry of a picture's saved element list ("CurrList" in the profile):
// the element's name, then, when it has an item text, "|" and the text in
// hexadecimal. The list is read back split at "," with every entry trimmed
// of blanks, and a name ends at its first "|": a name that would not come
// through (one holding "," or "|", or with a blank at an end) is written in
// hexadecimal after a leading "|" instead. No findable's name begins with
// "|", so every list written before reads as it did.
#pragma once

#include <optional>
#include <string>

namespace Tandry {

struct CurrListEntry {
    std::string name;
    // Set when the entry has a "|" after its name, even with nothing after.
    std::optional<std::wstring> itemText;

    // The entry of an element; an empty text writes none.
    static std::string Format(const std::string& name, const std::wstring& itemText);
    static CurrListEntry Parse(const std::string& entry);
};

} // namespace Tandry
