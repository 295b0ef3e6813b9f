// The profile screen's one box for questions, notices and names: a modal
// dialog from the "data/gui/dialog/" layout with a message, an OK button and,
// in its two-button form, a cancel button, and when it edits a name a field
// that refuses spaces and names longer than ten characters. Shown with
// TandryAppBase::AddDialog and run with Dialog::WaitForResult(true), which
// gives kYesButtonId (OK) or kNoButtonId (cancel); a notice shown where no
// wait may start closes itself instead.
#pragma once

#include "graphics/types/Rect.h"
#include "widgets/Dialog.h"
#include "widgets/EditListener.h"
#include "widgets/EditWidget.h"

#include <memory>
#include <string>

namespace Tandry {

class GuiLayout;
class TGameButton;

class TPsdEditDialog : public Dialog, public EditListener {
public:
    // The name field: an edit widget that hands its keys to the dialog first.
    class TPsdEdit : public EditWidget {
    public:
        explicit TPsdEdit(TPsdEditDialog* owner);
    };

    static constexpr int kMaxNameLength = 10;

    // The keys are looked up in [Interface]. editedText, when given, is the
    // caller's string: the field starts with it and every accepted text is
    // written back into it.
    TPsdEditDialog(const std::string& okKey, const std::string& cancelKey, const std::string& textKey,
                   std::wstring* editedText, bool twoButtons);
    ~TPsdEditDialog() override;
    TPsdEditDialog(const TPsdEditDialog&) = delete;
    TPsdEditDialog& operator=(const TPsdEditDialog&) = delete;

    // The keyboard focus goes to the field. A dialog without one takes the
    // focus itself at its first update, once it is modal (becoming modal
    // takes the focus from the modal widget itself), and takes it back from
    // any widget below it while it is the modal layer, so that keys never
    // reach the screen waiting below it.
    void AddedToManager(WidgetManager* widgetManager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    // Enter and Escape as in the field, for the dialogs without one.
    void KeyDown(int key) override;
    using Dialog::OnButtonClick;
    using Dialog::OnButtonDown;
    void OnButtonDown(int buttonId, int mouseButton) override;
    void OnButtonClick(int buttonId, int mouseButton) override;

    bool AllowText(int id, const std::wstring& text) override;
    bool AllowKey(int id, int key) override;

    GuiLayout* Layout() { return mLayout.get(); }

    TGameButton* okButton = nullptr;
    // Null in the one-button form.
    TGameButton* cancelButton = nullptr;
    bool hasCancel = false;
    // Nobody waits for the answer: the dialog closes itself at the update
    // after it, outside the button's own handler.
    bool closesWhenAnswered = false;
    // Null unless the dialog edits a name.
    TPsdEdit* editField = nullptr;
    std::wstring* editedText = nullptr;
    std::wstring message;
    Rect messageRect;
    // Where the message is drawn in dialog coordinates: height 0 for one
    // line centred in messageRect; otherwise the message is word-wrapped
    // into this block (its top and the height its lines take).
    Rect MessagePlace() const;

private:
    std::unique_ptr<GuiLayout> mLayout;
    bool mFocusTaken = false;
};

} // namespace Tandry
