#include "game/boards/TPsdEditDialog.h"

#include "app/TandryAppBase.h"
#include "game/app/GlobalResources.h"
#include "game/app/ShellConstants.h"
#include "game/controls/GameButtonFactories.h"
#include "game/controls/TGameButton.h"
#include "game/layouts/GuiLayout.h"
#include "graphics/context/Font.h"
#include "graphics/context/Graphics.h"
#include "resources/ini/LangTable.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace Tandry {

namespace {

constexpr int kEnterKey = 13;
constexpr int kEscapeKey = 27;
constexpr int kFieldId = 0;

std::wstring InterfaceText(const std::string& key)
{
    return GetLangString(key, GetLangTable(), L"Interface");
}

// A corner at the very end of the int range from a hostile file has no
// negative; the layout saturates anyway.
int32_t Negated(int32_t v)
{
    return v == INT32_MIN ? INT32_MAX : -v;
}

int ClampToInt(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

TGameButton* MakeButton(GuiLayout* layout, int id, const std::string& normal, const std::string& over,
                        ButtonListener* listener, const std::string& labelKey)
{
    TGameButton* button = CreateGameButton(layout, id, normal, over, listener, InterfaceText(labelKey));
    button->SetFont(FONT_BUTTON);
    button->SetColor(ButtonWidget::kLabelColor, UiDarkColor);
    button->SetColor(ButtonWidget::kLabelOverColor, UiDarkColor);
    return button;
}

} // namespace

TPsdEditDialog::TPsdEdit::TPsdEdit(TPsdEditDialog* owner) : EditWidget(owner) {}

TPsdEditDialog::TPsdEditDialog(const std::string& okKey, const std::string& cancelKey, const std::string& textKey,
                               std::wstring* text, bool twoButtons)
    : Dialog(0, true, L"", L"", L"", 0), hasCancel(twoButtons), editedText(text),
      mLayout(std::make_unique<GuiLayout>("data/gui/dialog/", true))
{
    // Drawn only from what the box and its children hold: over a scene that
    // also redraws around its changes, a still box costs only where the
    // scene beneath, its caret or a button changed.
    redrawsAroundChanges = true;
    mLayout->ShowEntries("buttons/", false);
    const Rect back = mLayout->GetEntryRect("back", false);
    Resize(back);
    mLayout->Offset(Negated(back.x), Negated(back.y));
    messageRect = mLayout->GetEntryRect("dialog", true);
    message = InterfaceText(textKey);

    okButton = MakeButton(mLayout.get(), kYesButtonId, "buttons/ok/ok_in", "buttons/ok/ok_ac", this, okKey);
    cancelButton =
        MakeButton(mLayout.get(), kNoButtonId, "buttons/close/close_in", "buttons/close/close_ac", this, cancelKey);
    AddWidget(okButton);
    if (twoButtons) {
        AddWidget(cancelButton);
    } else {
        mLayout->SetEntryDrawFlag("right_button", false);
        // Halfway between the two button places when both are equally wide;
        // summed wide so that no place from the file overflows.
        const int64_t shift = (int64_t{cancelButton->width} + okButton->x - cancelButton->x - okButton->width) / 2;
        okButton->Resize(ClampToInt(int64_t{okButton->x} - shift), okButton->y, okButton->width, okButton->height);
        if (GuiLayoutEntry* left = mLayout->FindEntry("left_button"); left != nullptr)
            left->x = ClampToInt(int64_t{left->x} - shift);
        delete cancelButton;
        cancelButton = nullptr;
    }

    if (editedText != nullptr) {
        editField = new TPsdEdit(this);
        editField->id = kFieldId;
        editField->SetFont(FONT_BUTTON, nullptr);
        Rect fieldRect = mLayout->GetEntryRect("profile_name", true);
        if (FONT_BUTTON != nullptr)
            fieldRect.height = FONT_BUTTON->GetHeight();
        editField->Resize(fieldRect);
        editField->SetColor(EditWidget::kBackgroundColor, Color(0, 0, 0, 0));
        editField->SetColor(EditWidget::kOutlineColor, Color(0, 0, 0, 0));
        editField->SetColor(EditWidget::kTextColor, UiLightColor);
        editField->SetColor(EditWidget::kSelectionColor,
                            Color(UiLightColor.red, UiLightColor.green, UiLightColor.blue, 175));
        // Refused when the caller's text breaks the name rules: the field then
        // starts empty, and the run below writes that back.
        editField->SetText(*editedText, true);
        AddWidget(editField);
        AllowText(kFieldId, editField->text);
    } else {
        mLayout->SetEntryDrawFlag("profile_bar", false);
    }
}

TPsdEditDialog::~TPsdEditDialog()
{
    // The buttons draw the layout's pictures: they go first.
    for (Widget* child : {static_cast<Widget*>(okButton), static_cast<Widget*>(cancelButton),
                          static_cast<Widget*>(editField)}) {
        if (child == nullptr)
            continue;
        RemoveWidget(child);
        delete child;
    }
    mLayout.reset();
}

void TPsdEditDialog::AddedToManager(WidgetManager* widgetManager)
{
    Dialog::AddedToManager(widgetManager);
    if (editField != nullptr)
        widgetManager->SetFocus(editField);
}

void TPsdEditDialog::Update()
{
    Dialog::Update();
    if (closesWhenAnswered && result != kNoResult && gApplication != nullptr &&
        gApplication->FindDialog(id) == this) {
        gApplication->CloseDialog(id);
        return;
    }
    if (manager == nullptr || editField != nullptr)
        return;
    // Keys reach the focus whatever lies above it, and a scene below takes
    // the focus back at each of its updates: while this is the modal layer,
    // the keys are its own.
    Widget* focus = manager->focusWidget;
    const bool focusBelow = focus != nullptr && focus != this && manager->IsBelow(focus, this);
    if ((focus == nullptr && !mFocusTaken) || (focusBelow && manager->baseModalWidget == this))
        manager->SetFocus(this);
    mFocusTaken = true;
}

void TPsdEditDialog::KeyDown(int key)
{
    AllowKey(kFieldId, key);
    Dialog::KeyDown(key);
}

void TPsdEditDialog::Draw(Graphics* g)
{
    mLayout->Draw(g);
    if (FONT_HEAD == nullptr)
        return;
    g->PushState();
    g->SetFont(FONT_HEAD);
    g->SetColor(UiLightColor);
    const Rect place = MessagePlace();
    if (place.height == 0) {
        const int textX = messageRect.x + (messageRect.width - g->GetStringWidth(message)) / 2;
        const int textY = messageRect.y + (messageRect.height + FONT_HEAD->GetAscent() - FONT_HEAD->GetDescent()) / 2;
        g->DrawString(message, textX, textY);
    } else {
        g->DrawStringWrapped(message, Rect(place.x, place.y, place.width, 0), -1, 0);
    }
    g->PopState();
}

Rect TPsdEditDialog::MessagePlace() const
{
    if (FONT_HEAD == nullptr || FONT_HEAD->StringWidth(message, 1.0f, 1.0f, 0.0f) <= messageRect.width)
        return Rect(messageRect.x, messageRect.y, messageRect.width, 0);
    // Too wide for one line: wrapped, and the block centred where the line
    // would have been, so that no text runs past the panel's sides.
    Graphics measure;
    measure.mClipRect = Rect(0, 0, std::max(messageRect.width, 1), INT_MAX / 2);
    measure.SetFont(FONT_HEAD);
    const int used = measure.DrawStringWrapped(message, Rect(0, 0, messageRect.width, 0), -1, 0);
    return Rect(messageRect.x, static_cast<int>(int64_t{messageRect.y} + (int64_t{messageRect.height} - used) / 2),
                messageRect.width, used);
}

void TPsdEditDialog::OnButtonDown(int buttonId, int mouseButton)
{
    if (mouseButton == 0)
        Dialog::OnButtonDown(buttonId);
}

void TPsdEditDialog::OnButtonClick(int buttonId, int mouseButton)
{
    if (mouseButton == 0)
        Dialog::OnButtonClick(buttonId);
}

bool TPsdEditDialog::AllowText(int /*id*/, const std::wstring& text)
{
    if (text.find(L' ') != std::wstring::npos || text.size() > static_cast<size_t>(kMaxNameLength))
        return false;
    const bool hasName = !text.empty();
    okButton->SetDisabled(!hasName);
    okButton->SetVisible(hasName);
    mLayout->SetEntryDrawFlag("left_button", hasName);
    if (editedText != nullptr)
        *editedText = text;
    return true;
}

bool TPsdEditDialog::AllowKey(int /*id*/, int key)
{
    if (key == kEnterKey && okButton->visible)
        OnButtonClick(kYesButtonId, 0);
    else if (key == kEscapeKey && hasCancel)
        OnButtonClick(kNoButtonId, 0);
    return true;
}

} // namespace Tandry
