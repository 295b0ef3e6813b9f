/*
 * Fits an EditWidget into a property row and listens to it: AllowChar filters each typed character
 * by the accept flags, AllowText checks each whole new text and then reports it to OnTextChanged,
 * and the Enter text reaches OnTextEntered.
 */
#include "game/editor/EditProp.h"

#include "game/app/GlobalResources.h"
#include "widgets/EditWidget.h"

#include <algorithm>

namespace Tandry {

EditProp::EditProp() : edit(new EditWidget(this))
{
    SetMargins(0, 20, 0, 0);
    mouseVisible = false;
    // Without the font (a panel built before start-up) the field measures in
    // its own default face.
    if (FONT_DEFAULT != nullptr)
        edit->SetFont(FONT_DEFAULT, nullptr);
    edit->drawCursorBar = true;
    AddWidget(edit);
}

EditProp::~EditProp()
{
    RemoveWidget(edit);
    delete edit;
}

void EditProp::Place(int newX, int newY, int newWidth)
{
    PropertyBase::Place(newX, newY, newWidth);
    // The field spans the row between the margins, 20 pixels high, from the row's top.
    edit->Resize(leftMargin, 0, width - rightMargin - leftMargin, 20);
}

void EditProp::OnTextEntered(const std::wstring& /*text*/) {}

void EditProp::OnTextChanged(const std::wstring& /*text*/) {}

void EditProp::EditWidgetText(int /*id*/, const std::wstring& text)
{
    OnTextEntered(text);
}

bool EditProp::AllowChar(int /*id*/, wchar_t ch)
{
    if (acceptAny)
        return true;
    return (acceptDigits && ch >= L'0' && ch <= L'9') ||
           (acceptHexLetters && ((ch >= L'a' && ch <= L'f') || (ch >= L'A' && ch <= L'F'))) ||
           (acceptMinus && ch == L'-') || (acceptDot && ch == L'.') ||
           (acceptLetters && ((ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z')));
}

bool EditProp::AllowText(int /*id*/, const std::wstring& text)
{
    if (!acceptAny && !mShowingOwnText) {
        if (acceptMinus) {
            // rfind finds the last '-': "-5" passes, while "5-" and "--5" fail because that '-' is
            // not at index 0.
            const size_t minus = text.rfind(L'-');
            if (minus != std::wstring::npos && minus != 0)
                return false;
        }
        if (acceptDot && std::count(text.begin(), text.end(), L'.') > 1)
            return false;
    }
    // Also reached for text that SetShownText puts in, so subclasses hear their own value too.
    OnTextChanged(text);
    return true;
}

void EditProp::SetText(const std::wstring& text)
{
    edit->SetText(text, true);
}

void EditProp::SetShownText(const std::wstring& text)
{
    mShowingOwnText = true;
    SetText(text);
    mShowingOwnText = false;
}

} // namespace Tandry
