#include "game/shell/TPsdEditDialog.h"

#include "game/shell/GuiLayout.h"

namespace Tandry {

TPsdEditDialog::TPsdEdit::TPsdEdit(TPsdEditDialog* owner) : EditWidget(owner) {}

TPsdEditDialog::TPsdEditDialog(const std::string& /*okKey*/, const std::string& /*cancelKey*/,
                               const std::string& /*textKey*/, std::wstring* text, bool twoButtons)
    : Dialog(0, true, L"", L"", L"", 0), hasCancel(twoButtons), editedText(text)
{
    // TODO: the layout, the message, the OK and cancel buttons, the one-button form and the name field.
}

TPsdEditDialog::~TPsdEditDialog() = default;

void TPsdEditDialog::AddedToManager(WidgetManager* widgetManager)
{
    // TODO: the name field takes the keyboard focus.
    Dialog::AddedToManager(widgetManager);
}

void TPsdEditDialog::Draw(Graphics* /*g*/)
{
    // TODO: the layout and the message.
}

void TPsdEditDialog::OnButtonDown(int buttonId, int mouseButton)
{
    // TODO: only the left button's events reach the dialog.
    if (mouseButton == 0)
        Dialog::OnButtonDown(buttonId);
}

void TPsdEditDialog::OnButtonClick(int buttonId, int mouseButton)
{
    if (mouseButton == 0)
        Dialog::OnButtonClick(buttonId);
}

bool TPsdEditDialog::AllowText(int /*id*/, const std::wstring& /*text*/)
{
    // TODO: the name rules and the OK button's state.
    return true;
}

bool TPsdEditDialog::AllowKey(int /*id*/, int /*key*/)
{
    // TODO: Enter as OK, Escape as cancel.
    return true;
}

} // namespace Tandry
