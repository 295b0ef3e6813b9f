#include "game/boards/ProfileScreen.h"

#include "app/TandryAppBase.h"
#include "game/animation/MoveTowards.h"
#include "game/app/GlobalResources.h"
#include "game/app/ShellConstants.h"
#include "game/boards/TProfileItem.h"
#include "game/boards/MainMenu.h"
#include "game/boards/SaveTroubleNotice.h"
#include "game/boards/TPsdEditDialog.h"
#include "game/controls/DarkBack.h"
#include "game/controls/GameButtonFactories.h"
#include "game/controls/ModalFade.h"
#include "game/controls/PanelFocus.h"
#include "game/controls/RemoveAndDeferDelete.h"
#include "game/controls/ScaleButton.h"
#include "game/layouts/GuiLayout.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/ProfileManager.h"
#include "graphics/context/Font.h"
#include "graphics/context/Graphics.h"
#include "graphics/types/FadeGreyColor.h"
#include "graphics/types/PopScaleCurve.h"
#include "platform/window/VirtualKeys.h"
#include "resources/ini/LangTable.h"
#include "widgets/Dialog.h"
#include "widgets/WidgetManager.h"

namespace Tandry {

namespace {

// The create, delete and rename pictures sit this much lower than placed.
constexpr int kButtonDrop = 3;
// What the language table answers for a text it lacks.
constexpr std::wstring_view kMissingText = L"???";

std::wstring InterfaceText(const std::string& key)
{
    return GetLangString(key, GetLangTable(), L"Interface");
}

// The baseline that centres one line of the font in the rectangle.
int Baseline(const Rect& rect, Font* font)
{
    return rect.y + (rect.height + font->GetAscent() - font->GetDescent()) / 2;
}

} // namespace

ProfileScreen::ProfileScreen(const BoundCall<void(const std::wstring&)>& onChoose, DarkBack* panelBackdrop)
    : PopInPanel(new GuiLayout("data/gui/profiles/", true), panelBackdrop), onChooseCall(onChoose)
{
    Build();
}

ProfileScreen::~ProfileScreen()
{
    for (TProfileItem* slot : mSlots) {
        RemoveWidget(slot);
        delete slot;
    }
}

std::string ProfileScreen::GetName() const
{
    return "Menu";
}

void ProfileScreen::Build()
{
    PlaceOnEntry("frame");
    for (int i = 0; i < kSlotCount; ++i) {
        auto* slot = new TProfileItem(this, Layout(), i);
        mSlots.push_back(slot);
        AddWidget(slot);
    }
    struct ButtonRow {
        int id;
        const char* normal;
        const char* over;
        const char* label;
        Color color;
    };
    static constexpr ButtonRow kButtons[] = {
        {kCreateId, "buttons/create/create_in", "buttons/create/create_ac", "ProfileCreate", UiLightColor},
        {kDeleteId, "buttons/delete/delete_in", "buttons/delete/delete_ac", "ProfileDelete", UiLightColor},
        {kRenameId, "buttons/rename/rename_in", "buttons/rename/rename_ac", "ProfileRename", UiLightColor},
        {kBackId, "buttons/close/close_in", "buttons/close/close_ac", "ProfileBack", UiDarkColor},
    };
    for (const ButtonRow& row : kButtons) {
        ScaleButton* button = CreateColoredScaleButton(this, row.id, row.normal, row.over, row.label, row.color);
        if (row.id != kBackId) {
            button->normalOffset.y += kButtonDrop;
            button->overOffset.y += kButtonDrop;
            button->downOffset.y += kButtonDrop;
        }
        AddButton(button);
    }
    title = InterfaceText("ProfileHead");
    titleRect = Layout()->GetEntryRect("placeholders/profile", true);
    hint = InterfaceText("ProfileText");
    hintRect = Layout()->GetEntryRect("placeholders/select", true);
    ProfileManager& profiles = GetProfileManager();
    activeName = profiles.GetCurrentName();
    // A profile whose file failed its check is no player's: nothing of it is
    // saved, and the player chooses again.
    if (profiles.FailedCheck(activeName))
        activeName.clear();
    selectedName = activeName;
    FillItems();
    Animate(alpha);
}

void ProfileScreen::SetContentsShown(bool shown)
{
    hidden = !shown;
    // Straight into the flags: the screen redraws whole when it shows them.
    for (ScaleButton* button : Buttons())
        button->visible = shown;
    for (TProfileItem* slot : mSlots)
        slot->visible = shown;
}

void ProfileScreen::ShowContents()
{
    SetContentsShown(true);
    MarkDirty();
}

void ProfileScreen::HideContents()
{
    // Nothing needs redrawing for what never shows.
    SetContentsShown(false);
}

void ProfileScreen::FillItems()
{
    ProfileManager& profiles = GetProfileManager();
    const std::wstring current = profiles.GetCurrentName();
    std::vector<std::wstring> names;
    profiles.GetProfileNames(names);
    for (size_t i = 0; i < mSlots.size(); ++i) {
        TProfileItem* slot = mSlots[i];
        // Every stored name shows, however long the file made it: a slot that
        // kept an old name would select a profile that is not its own.
        slot->name = i < names.size() ? names[i] : std::wstring();
        slot->selected = !slot->name.empty() && slot->name == selectedName;
    }
    profiles.SelectProfile(current);
    MarkDirty();
}

void ProfileScreen::SelectName(const std::wstring& name)
{
    for (TProfileItem* slot : mSlots)
        slot->selected = slot->name == name;
    selectedName = name;
    MarkDirty();
}

void ProfileScreen::StartClosing()
{
    Close();
}

void ProfileScreen::OpenCreateIfEmpty()
{
    std::vector<std::wstring> names;
    GetProfileManager().GetProfileNames(names);
    if (names.empty())
        AskNewProfile();
}

std::wstring ProfileScreen::ProposeName() const
{
    std::wstring base = InterfaceText("DefaultProfileName");
    if (base == kMissingText)
        return {};
    const size_t limit = TPsdEditDialog::kMaxNameLength;
    const ProfileManager& profiles = GetProfileManager();
    std::wstring proposal = base.substr(0, limit);
    // At most kMaxProfiles names are taken, so a free number comes soon.
    for (int number = 2; !proposal.empty() && profiles.Exists(proposal); ++number) {
        const std::wstring suffix = std::to_wstring(number);
        proposal = base.substr(0, limit - suffix.size()) + suffix;
    }
    return proposal;
}

void ProfileScreen::AskNewProfile()
{
    ProfileManager& profiles = GetProfileManager();
    std::vector<std::wstring> names;
    profiles.GetProfileNames(names);
    if (names.size() >= kMaxProfiles) {
        RunDialog("ProfDlgNoMoreOk", "", "ProfDlgNoMoreText", nullptr, false);
        return;
    }
    std::wstring name = ProposeName();
    // The first profile cannot be refused.
    const int answer = RunDialog("ProfDlgCreateOk", "ProfDlgCreateCancel", "ProfDlgCreateText", &name,
                                 !names.empty());
    if (answer != Dialog::kYesButtonId || name.empty())
        return;
    if (profiles.Exists(name)) {
        ShowNameExists();
        return;
    }
    profiles.CreateProfile(name);
    selectedName = name;
    KeepProfiles();
    FillItems();
    closeRequested = true;
}

void ProfileScreen::ShowNameExists()
{
    RunDialog("ProfDlgExistsOk", "", "ProfDlgExistsText", nullptr, false);
}

void ProfileScreen::KeepProfiles()
{
    if (!GetProfileManager().WriteAll())
        TellSaveTrouble(SaveTrouble::Profiles);
}

void ProfileScreen::OnBack()
{
    // A profile whose file failed its check cannot be played: as with no
    // choice, the player is asked to choose another or create one.
    if (selectedName.empty() || GetProfileManager().FailedCheck(selectedName)) {
        RunDialog("ProfDlgAnyProfileOk", "", "ProfDlgAnyProfileText", nullptr, false);
        // The backdrop gives its call once; the screen stays, so the next
        // click beside it asks again.
        if (backdrop != nullptr)
            backdrop->clickCall = BoundCall<void()>(this, &ProfileScreen::OnBack);
        return;
    }
    closeRequested = true;
}

void ProfileScreen::SaveAndUnload(const std::wstring& name)
{
    GetProfileManager().SelectProfile(name);
    GameControllerCommon& controller = GetGameControllerCommon();
    controller.Save();
    controller.ResetLevels();
}

void ProfileScreen::DeleteSelected()
{
    if (selectedName.empty())
        return;
    if (RunDialog("ProfDlgDeleteYes", "ProfDlgDeleteNo", "ProfDlgDeleteText", nullptr, true) ==
        Dialog::kYesButtonId) {
        ProfileManager& profiles = GetProfileManager();
        const bool wasActive = selectedName == activeName;
        if (wasActive) {
            SaveAndUnload(selectedName);
            activeName.clear();
        }
        profiles.DeleteProfile(selectedName);
        // The player data in memory are still the deleted player's: with
        // another profile current, the next save would write them into that
        // player's file. None is current until a choice is applied.
        if (wasActive)
            profiles.SelectProfile(L"");
        // Removing another player leaves the active one chosen.
        selectedName = activeName;
        KeepProfiles();
        FillItems();
    }
    OpenCreateIfEmpty();
}

void ProfileScreen::RenameSelected()
{
    if (selectedName.empty())
        return;
    std::wstring newName = selectedName;
    if (RunDialog("ProfDlgRenameOk", "ProfDlgRenameCancel", "ProfDlgRenameText", &newName, true) !=
            Dialog::kYesButtonId ||
        newName.empty() || newName == selectedName)
        return;
    ProfileManager& profiles = GetProfileManager();
    if (profiles.Exists(newName)) {
        ShowNameExists();
        return;
    }
    if (!profiles.RenameProfile(selectedName, newName))
        return;
    if (activeName == selectedName)
        activeName = newName;
    selectedName = newName;
    KeepProfiles();
    FillItems();
}

void ProfileScreen::ApplySelection()
{
    if (selectedName == activeName)
        return;
    if (!activeName.empty())
        SaveAndUnload(activeName);
    ProfileManager& profiles = GetProfileManager();
    profiles.SelectProfile(selectedName);
    if (!selectedName.empty())
        GetGameControllerCommon().Load();
    KeepProfiles();
}

int ProfileScreen::RunDialog(const std::string& okKey, const std::string& cancelKey, const std::string& textKey,
                             std::wstring* editedText, bool twoButtons)
{
    int answer = Dialog::kNoButtonId;
    if (gApplication != nullptr) {
        auto* dialog = new TPsdEditDialog(okKey, cancelKey, textKey, editedText, twoButtons);
        gApplication->AddDialog(dialog);
        answer = dialog->WaitForResult(true);
    }
    if (manager != nullptr)
        manager->SetFocus(this);
    return answer;
}

void ProfileScreen::OnButtonDown(int id, int /*button*/)
{
    switch (id) {
    case kCreateId:
        AskNewProfile();
        if (manager != nullptr)
            manager->SetFocus(this);
        break;
    case kDeleteId:
        DeleteSelected();
        break;
    case kRenameId:
        RenameSelected();
        break;
    case kBackId:
        OnBack();
        break;
    default:
        break;
    }
}

void ProfileScreen::Update()
{
    Widget::Update();
    if (mEnded)
        return;
    if (!listChecked) {
        listChecked = true;
        OpenCreateIfEmpty();
        // Hidden, the screen only asks for a first name. With players listed
        // but none usable (a damaged file) the player must see the list.
        std::vector<std::wstring> names;
        GetProfileManager().GetProfileNames(names);
        if (hidden && !closeRequested && !names.empty())
            ShowContents();
    }
    if (closeRequested) {
        closeRequested = false;
        if (!onChooseCall.IsEmpty())
            onChooseCall(selectedName);
        disabled = true;
        StartClosing();
    }
    const bool arrived = MoveTowards(&alpha, kModalFadeStep, alphaTarget);
    if (arrived && alpha == 1.0f && !appeared) {
        appeared = true;
        // The one check for an empty list runs on the next update.
        listChecked = false;
    } else if (arrived && alpha == 0.0f && alphaTarget == 0.0f) {
        mEnded = true;
        WidgetContainer* owner = parent;
        RemoveAndDeferDelete(this);
        ApplySelection();
        // A chosen profile that turns out damaged leaves the player without
        // one: the menu shows the list again.
        if (!selectedName.empty() && !GetProfileManager().LoadCurrentProfile())
            if (auto* menu = dynamic_cast<MainMenu*>(owner))
                menu->openProfilesPending = true;
        return;
    }
    Animate(alpha);
    MarkDirty();
}

void ProfileScreen::Animate(float appearance)
{
    ApplyPopIn(appearance);
    const float scale = PopScaleCurve(appearance);
    const Color tint = FadeGreyColor(appearance);
    for (TProfileItem* slot : mSlots)
        slot->Animate(scale, tint, width / 2, height / 2);
}

void ProfileScreen::Draw(Graphics* g)
{
    if (hidden)
        return;
    DrawPanel(g);
    BeginHeadText(g);
    if (FONT_HEAD != nullptr) {
        const int64_t right = int64_t{titleRect.x} + titleRect.width;
        g->DrawString(title, static_cast<int>(right - g->GetStringWidth(title)), Baseline(titleRect, FONT_HEAD));
    }
    if (FONT_TEXT_BOLD != nullptr) {
        g->SetFont(FONT_TEXT_BOLD);
        const int hintX = hintRect.x + (hintRect.width - g->GetStringWidth(hint)) / 2;
        g->DrawString(hint, hintX, Baseline(hintRect, FONT_TEXT_BOLD));
    }
    g->PopState();
}

void ProfileScreen::KeyDown(int key)
{
    if (key == static_cast<int>(Platform::VK_ESCAPE))
        OnButtonDown(kBackId, 0);
}

void ProfileScreen::AddedToManager(WidgetManager* widgetManager)
{
    PopInPanel::AddedToManager(widgetManager);
    TakePanelFocus(this, widgetManager);
}

void ProfileScreen::RemovedFromManager(WidgetManager* widgetManager)
{
    PopInPanel::RemovedFromManager(widgetManager);
    ReturnPanelFocus(this, widgetManager);
}

} // namespace Tandry
