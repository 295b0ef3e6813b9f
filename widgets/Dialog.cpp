// The dialog's buttons, events, dragging and waiting for a result.
#include "widgets/Dialog.h"

#include <memory>

#include "graphics/context/Font.h"
#include "widgets/DialogButton.h"
#include "widgets/DialogListener.h"
#include "widgets/WidgetHost.h"
#include "widgets/WidgetManager.h"

namespace Tandry {

namespace {

constexpr wchar_t kYesLabel[] = L"YES";
constexpr wchar_t kNoLabel[] = L"NO";
constexpr wchar_t kOkLabel[] = L"OK";
constexpr wchar_t kCancelLabel[] = L"CANCEL";

constexpr int kArrowCursor = 0;
constexpr int kDragCursor = 2;
// How far the dialog may leave the screen, and how near its edge the grab point may come.
constexpr int kDragMargin = 8;

DialogButton* MakeButton(int buttonId, const std::wstring& label, ButtonListener* listener)
{
    // The dialog is each button's listener, and the dialog owns the button; the destructor deletes
    // it.
    auto* button = new DialogButton(buttonId, listener);
    button->label = label;
    return button;
}

// Lower bound first, so a reversed range ends at its upper bound.
int KeepBetween(int value, int lower, int upper)
{
    if (value < lower)
        value = lower;
    if (value > upper)
        value = upper;
    return value;
}

} // namespace

Dialog::Dialog(int dialogId, bool modal, const std::wstring& header, const std::wstring& lines,
               const std::wstring& footer, int mode)
    : dialogHeader(header), dialogFooter(footer), dialogLines(lines), buttonMode(mode), id(dialogId), isModal(modal)
{
    WidgetHost* host = GetWidgetHost();
    // The listener is looked up once, here. A host absent at construction leaves button events
    // unreported to any listener.
    dialogListener = host != nullptr ? host->GetDialogListener() : nullptr;
    hasTransparencies = true;
    hasAlpha = true;
    priority = 1;

    // The label changes with the mode but the ids do not: OK reports kYesButtonId and CANCEL
    // reports kNoButtonId. Mode 3 leaves noButton null, which Resize reads as one full-width
    // button.
    if (mode == 1) {
        yesButton = MakeButton(kYesButtonId, kYesLabel, this);
        noButton = MakeButton(kNoButtonId, kNoLabel, this);
    } else if (mode == 2) {
        yesButton = MakeButton(kYesButtonId, kOkLabel, this);
        noButton = MakeButton(kNoButtonId, kCancelLabel, this);
    } else if (mode == 3) {
        yesButton = MakeButton(kYesButtonId, footer, this);
    }

    // After the buttons, which take colours 3 and 4 as their label colours.
    static constexpr int kColors[][3] = {{255, 255, 255}, {255, 255, 0}, {255, 255, 255}, {0, 0, 0},
                                         {0, 0, 0},       {80, 80, 80},  {255, 255, 255}};
    SetColors(kColors, 7);
}

Dialog::~Dialog()
{
    // Each nested WaitForResult pushed its own record, linked through outer. Every record is
    // marked dead and given the final result, so each loop stops after its step and returns
    // without touching the freed dialog. The records belong to the waits, not to the dialog.
    for (Wait* wait = mWait; wait != nullptr; wait = wait->outer) {
        wait->alive = false;
        wait->lastResult = result;
    }
    delete yesButton;
    delete noButton;
    delete headerFont;
    delete linesFont;
}

void Dialog::SetButtonFont(Font* newFont)
{
    if (yesButton != nullptr)
        yesButton->SetFont(newFont);
    if (noButton != nullptr)
        noButton->SetFont(newFont);
}

void Dialog::SetHeaderFont(Font* newFont)
{
    // The copy is made before the old font is deleted, so passing the dialog's current headerFont
    // back in still copies from a live font. Null just drops the font.
    Font* copy = newFont != nullptr ? newFont->Duplicate() : nullptr;
    delete headerFont;
    headerFont = copy;
}

void Dialog::SetLinesFont(Font* newFont)
{
    Font* copy = newFont != nullptr ? newFont->Duplicate() : nullptr;
    delete linesFont;
    linesFont = copy;
}

bool Dialog::IsModal()
{
    return isModal;
}

int Dialog::ScreenModeChanged(bool /*windowed*/)
{
    return 0;
}

int Dialog::WaitForResult(bool autoKill)
{
    // With no host, nothing runs and the current result comes straight back, usually kNoResult.
    WidgetHost* host = HostOf(this);
    // Handlers run inside the steps may close the dialog, and the step's
    // deferred deletion then deletes it: the destructor tells this wait. The
    // record lives on the heap so that it outlasts a dialog deleted under it.
    auto wait = std::make_unique<Wait>();
    // Pushes this wait onto the dialog's stack, so a wait started from a handler during a step
    // stacks on top of this one.
    wait->outer = mWait;
    mWait = wait.get();
    if (host != nullptr) {
        while (host->RunUpdateStep(nullptr)) {
            // alive is tested first: once the dialog has been deleted, reading manager or result
            // would read freed memory. Example: a click on NO sets result to 1001 in
            // OnButtonClick, and the loop ends after that step.
            if (!wait->alive || manager == nullptr || result != kNoResult)
                break;
        }
        // By itself, not by its id: a dialog that replaced this one under
        // the id during the wait is not this wait's to close.
        if (wait->alive && autoKill)
            host->CloseDialog(this);
    }
    // The dialog is gone, so mWait is left alone and the result the destructor copied is returned.
    if (!wait->alive)
        return wait->lastResult;
    // Pops only in the live case. Nested waits end in reverse order, so this restores the outer
    // record.
    mWait = wait->outer;
    return result;
}

void Dialog::AddedToManager(WidgetManager* widgetManager)
{
    // The buttons are separate widgets in the manager, not children, so they must enter and leave
    // the tree together with the dialog.
    Widget::AddedToManager(widgetManager);
    if (yesButton != nullptr)
        widgetManager->AddWidget(yesButton);
    if (noButton != nullptr)
        widgetManager->AddWidget(noButton);
}

void Dialog::RemovedFromManager(WidgetManager* widgetManager)
{
    Widget::RemovedFromManager(widgetManager);
    if (yesButton != nullptr)
        widgetManager->RemoveWidget(yesButton);
    if (noButton != nullptr)
        widgetManager->RemoveWidget(noButton);
}

void Dialog::ZOrderChanged()
{
    // After every move in the z order, each button is put back above the dialog so that it cannot
    // be covered by it.
    Widget::ZOrderChanged();
    if (manager == nullptr)
        return;
    if (yesButton != nullptr)
        manager->InsertAbove(yesButton, this);
    if (noButton != nullptr)
        manager->InsertAbove(noButton, this);
}

void Dialog::SetColor(int index, const Color& color)
{
    Widget::SetColor(index, color);
    // Only colours 3 and 4 reach the buttons, mapped to their label and label-over slots.
    if (index != kButtonTextColor && index != kButtonTextOverColor)
        return;
    const int buttonIndex = index == kButtonTextColor ? ButtonWidget::kLabelColor : ButtonWidget::kLabelOverColor;
    if (yesButton != nullptr)
        yesButton->SetColor(buttonIndex, color);
    if (noButton != nullptr)
        noButton->SetColor(buttonIndex, color);
}

void Dialog::Resize(int newX, int newY, int newWidth, int newHeight)
{
    Widget::Resize(newX, newY, newWidth, newHeight);
    if (yesButton == nullptr)
        return;
    // The buttons share one row along the bottom, inside both inset sets. Example: x 100, width
    // 300, content insets 24, no background insets or padding, spacing 8. Then sides is 48 and
    // each button is (300 - 48 - 8) / 2 = 122 wide. YES sits at 124 and NO at 254, which ends at
    // 376, 24 short of the right edge.
    const int left = newX + backgroundInsets.left + contentInsets.left;
    const int top = newY + newHeight - contentInsets.bottom - backgroundInsets.bottom - buttonHeight;
    const int sides = contentInsets.right + backgroundInsets.right + backgroundInsets.left + contentInsets.left;
    if (noButton != nullptr) {
        const int buttonWidth = (newWidth - 2 * buttonSidePadding - sides - buttonHorizontalSpacing) / 2;
        yesButton->Resize(left + buttonSidePadding, top, buttonWidth, buttonHeight);
        noButton->Resize(left + buttonSidePadding + buttonWidth + buttonHorizontalSpacing, top, buttonWidth,
                         buttonHeight);
    } else {
        // A lone button spans the whole content width; buttonSidePadding is not applied to it.
        yesButton->Resize(left, top, newWidth - sides, buttonHeight);
    }
}

void Dialog::ShowCursor(int kind)
{
    WidgetHost* host = HostOf(this);
    if (host == nullptr)
        return;
    host->SetCursorKind(kind);
    host->ApplyCursor();
}

void Dialog::MouseDown(int mouseX, int mouseY, int /*button*/, int clickCount)
{
    // The button is ignored, so a single click of any mouse button starts a drag.
    if (clickCount != 1)
        return;
    ShowCursor(kDragCursor);
    dragMouseX = mouseX;
    dragMouseY = mouseY;
    dragging = true;
}

void Dialog::MouseDrag(int mouseX, int mouseY)
{
    if (!dragging || manager == nullptr)
        return;
    const int oldX = x;
    const int oldY = y;
    // Keeps the dialog at most kDragMargin off each side. On an 800-wide manager a 300-wide dialog
    // stays within x -8 to 508.
    const int newX = KeepBetween(x + mouseX - dragMouseX, -kDragMargin, manager->width - width + kDragMargin);
    const int newY = KeepBetween(y + mouseY - dragMouseY, -kDragMargin, manager->height - height + kDragMargin);
    // When the position was clamped, the grab point moves to where the pointer now sits in the
    // moved dialog, kept at least kDragMargin inside its edges. Example: x 500, grab 100, mouse
    // 120. The wanted 520 is clamped to 508, so the grab point becomes 120 + 500 - 508 = 112.
    dragMouseX = KeepBetween(mouseX + oldX - newX, kDragMargin, width - kDragMargin - 1);
    dragMouseY = KeepBetween(mouseY + oldY - newY, kDragMargin, height - kDragMargin - 1);
    Move(newX, newY);
}

void Dialog::MouseUp(int /*mouseX*/, int /*mouseY*/, int /*button*/, int /*clickCount*/)
{
    // Restores the arrow only when this dialog started a drag.
    if (!dragging)
        return;
    ShowCursor(kArrowCursor);
    dragging = false;
}

void Dialog::OnButtonDown(int buttonId)
{
    // Ids from any other button are ignored, so they neither set result nor reach the listener.
    if (buttonId != kYesButtonId && buttonId != kNoButtonId)
        return;
    if (dialogListener != nullptr)
        dialogListener->OnDialogButtonDown(id, buttonId);
}

void Dialog::OnButtonClick(int buttonId)
{
    if (buttonId != kYesButtonId && buttonId != kNoButtonId)
        return;
    // Setting result is what ends a running WaitForResult after the current step. The listener is
    // called afterwards, so it already sees the result.
    result = buttonId;
    if (dialogListener != nullptr)
        dialogListener->OnDialogButtonClick(id, buttonId);
}

} // namespace Tandry
