/*
 * Defines the two number field kinds and instantiates them. Each constructor sets the key filter
 * and shows the starting value, and Enter parses the text back through the NumberText readers,
 * storing the number or restoring the shown value.
 */
#include "game/editor/NumProp.h"

#include "game/editor/NumberText.h"
#include "util/Format.h"

namespace Tandry {

template <typename T, int Hex>
NumProp<T, Hex>::NumProp(T* boundVariable)
    requires(Hex == 0)
    : ValEditorBase<T, EditProp>(boundVariable)
{
    SetFilter();
    ShowValue();
}

template <typename T, int Hex>
NumProp<T, Hex>::NumProp(Callback callback)
    requires(Hex == 1)
    : ValEditorBase<T, EditProp>(T{}, callback)
{
    SetFilter();
    ShowValue();
}

template <typename T, int Hex>
void NumProp<T, Hex>::SetFilter()
{
    this->acceptAny = false;
    this->acceptDigits = true;
    this->acceptHexLetters = Hex == 1;
    this->acceptMinus = Hex == 0;
    this->acceptDot = Hex == 0;
    this->acceptLetters = false;
}

template <typename T, int Hex>
void NumProp<T, Hex>::ShowValue()
{
    // For example 255 shows as 000000FF in the hex field, and 0.5 shows as 0.5 in the decimal one.
    if constexpr (Hex == 1)
        this->SetShownText(FormatWString(L"%08X", static_cast<unsigned int>(this->value)));
    else
        this->SetShownText(FormatWString(L"%g", static_cast<double>(this->value)));
}

template <typename T, int Hex>
void NumProp<T, Hex>::OnTextEntered(const std::wstring& text)
{
    T read{};
    bool found;
    if constexpr (Hex == 1)
        found = ReadHexText(text, read);
    else
        found = ReadDecimalText(text, read);
    // A failed read shows the held value again, so the field drops the text it could not parse.
    if (found)
        this->SetValue(read);
    else
        ShowValue();
}

template class NumProp<float, 0>;
template class NumProp<uint32_t, 1>;

} // namespace Tandry
