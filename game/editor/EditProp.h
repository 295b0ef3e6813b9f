// A one-line text field in a property panel, with a character filter and a
// text check that the number fields set up; subclasses hear the text on
// Enter (OnTextEntered) and every accepted change (OnTextChanged).
#pragma once

#include "game/editor/PropertyBase.h"
#include "widgets/EditListener.h"

#include <string>

namespace Tandry {

class EditWidget;

class EditProp : public PropertyBase, public EditListener {
public:
    // The field in the game's default font, with the cursor bar on.
    EditProp();
    ~EditProp() override;

    void Place(int newX, int newY, int newWidth) override;

    virtual void OnTextEntered(const std::wstring& text);
    virtual void OnTextChanged(const std::wstring& text);

    void EditWidgetText(int id, const std::wstring& text) override;
    bool AllowChar(int id, wchar_t ch) override;
    // A '-' only first and at most one '.', as the flags ask.
    bool AllowText(int id, const std::wstring& text) override;

    // Through the text check, with the scroll reset.
    void SetText(const std::wstring& text);

    EditWidget* edit;
    bool acceptAny = true;
    bool acceptDigits = true;
    bool acceptHexLetters = false;
    bool acceptMinus = false;
    bool acceptDot = false;
    bool acceptLetters = false;

protected:
    // What the property shows of its own value: the text check guards what
    // is typed, and a value such as 1e-05 must still show.
    void SetShownText(const std::wstring& text);

private:
    bool mShowingOwnText = false;
};

} // namespace Tandry
