// The profile screen: five profile slots and the create, delete, rename and
// back buttons on a panel that pops in over the main menu. Names are asked
// for, and refusals told, in modal name dialogs run inside the button
// actions. When the panel has closed with another profile chosen, the old
// profile's game is saved and its levels dropped before the new one loads.
#pragma once

#include "game/controls/PopInPanel.h"
#include "graphics/types/Rect.h"
#include "widgets/BoundCall.h"

#include <string>
#include <vector>

namespace Tandry {

class TProfileItem;

class ProfileScreen : public PopInPanel {
public:
    enum ButtonId { kCreateId = 0, kDeleteId = 1, kRenameId = 2, kBackId = 3 };
    static constexpr int kMaxProfiles = 5;
    static constexpr int kSlotCount = 5;

    // onChoose (may be empty) gets the selected name when the player closes
    // the screen with a choice.
    ProfileScreen(const BoundCall<void(const std::wstring&)>& onChoose, DarkBack* backdrop);
    ~ProfileScreen() override;

    // What the screen is, for whoever looks through a board's children.
    virtual std::string GetName() const;

    // Nothing of the screen draws or takes clicks; it only serves its dialogs.
    void HideContents();
    // The slots and buttons draw and take clicks again.
    void ShowContents();
    // Slot i shows profile name i; a slot is selected when its name is the
    // selected one. The store's current profile is left as it was.
    void FillItems();
    void SelectName(const std::wstring& name);
    // Shrinks away with the backdrop; the choice is applied once it is gone.
    void StartClosing();
    // The create dialog at once when there is no profile.
    void OpenCreateIfEmpty();
    void AskNewProfile();
    void ShowNameExists();
    // Closes with the selection, or tells the player to choose one first.
    void OnBack();
    void DeleteSelected();
    // Writes the profiles and the current name at once, so that a crash
    // loses nothing the player confirmed; tells the player when it fails.
    void KeepProfiles();
    void RenameSelected();
    // The profile switch when the choice differs from the profile the
    // screen started with.
    void ApplySelection();

    void OnButtonDown(int id, int button) override;
    using ButtonListener::OnButtonDown;
    // The one check for an empty list after the pop-in, a requested close,
    // the appearance, and at 0 the screen's end and the profile switch.
    void Update() override;
    void Animate(float appearance);
    void Draw(Graphics* g) override;
    // Escape acts as Back.
    void KeyDown(int key) override;
    void AddedToManager(WidgetManager* widgetManager) override;
    void RemovedFromManager(WidgetManager* widgetManager) override;

    const std::vector<TProfileItem*>& Slots() const { return mSlots; }

    std::wstring activeName;
    std::wstring selectedName;
    bool closeRequested = false;
    bool listChecked = true;
    bool appeared = false;
    bool hidden = false;
    std::wstring title;
    Rect titleRect;
    std::wstring hint;
    Rect hintRect;
    BoundCall<void(const std::wstring&)> onChooseCall;

protected:
    // Shows a name dialog and waits for its answer (Dialog::kYesButtonId or
    // kNoButtonId); the keyboard focus comes back to the screen afterwards.
    virtual int RunDialog(const std::string& okKey, const std::string& cancelKey, const std::string& textKey,
                          std::wstring* editedText, bool twoButtons);

private:
    void Build();
    // The slots' and buttons' visible flags and hidden, without redrawing.
    void SetContentsShown(bool shown);
    // The profile is made current, its game saved and its levels dropped.
    static void SaveAndUnload(const std::wstring& name);
    // The language's default name, cut so that it fits a name with the
    // first free number after it; empty for a missing text.
    std::wstring ProposeName() const;

    std::vector<TProfileItem*> mSlots;
    // Handed to the application for deletion; never twice.
    bool mEnded = false;
};

} // namespace Tandry
