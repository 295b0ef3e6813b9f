// The items-left line under a hidden-object picture: the language text
// "GameItemsLeft" with the count formatted in. A translated text is not
// trusted as a format: the count goes in only where the text holds exactly
// one integer conversion ("%d" or "%i", with flags and a width of at most
// three digits); any other text is drawn as it stands, "%%" and all.
#pragma once

#include <string>

namespace Tandry {

std::wstring FormatItemsLeft(const std::wstring& text, int count);

} // namespace Tandry
