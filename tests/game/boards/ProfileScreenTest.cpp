// The profile screen on a small fixture layout, in the application's widget
// manager over its backdrop, with the profile store in a folder of the test:
// its geometry and drawing, what its slots show, and what its buttons do.
// The name dialogs are answered by a script instead of a modal wait, so each
// test says what the player answers and sees which dialogs were asked.
#include "game/boards/ProfileScreen.h"
#include "game/boards/TProfileItem.h"

#include "game/app/ShellConstants.h"
#include "game/controls/DarkBack.h"
#include "game/controls/ScaleButton.h"
#include "game/profiles/GameControllerDer.h"
#include "game/profiles/ProfileManager.h"
#include "platform/fs/FileOps.h"
#include "platform/window/VirtualKeys.h"
#include "resources/ini/GameIni.h"
#include "resources/pak/FileUtils.h"
#include "tests/game/support/GameWidgetFixture.h"
#include "tests/game/support/LevelTestSupport.h"
#include "tests/game/support/ProfileScreenSupport.h"
#include "util/StringUtils.h"
#include "widgets/Dialog.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using GameWidgetTest::ChannelsNear;
using GameWidgetTest::LayoutPicture;
using GameWidgetTest::SolidPixels;
using Tandry::BoundCall;
using Tandry::DarkBack;
using Tandry::Dialog;
using Tandry::ProfileScreen;
using Tandry::Rect;
using Tandry::TProfileItem;

// Shared log that the level and scene doubles below append to, so a test can compare the exact
// order of saves and loads with an expected list.
std::vector<std::string>& Log()
{
    return ShellTest::LevelLog();
}

// The tests compare this with "" to check that no profile is current, for example after the active
// profile is deleted.
std::string CurrentProfile()
{
    return Tandry::WideToNarrow(Tandry::GetProfileManager().GetCurrentName());
}

// Records which profile was current when its state was saved.
class ProfileLevel : public LevelBase {
public:
    explicit ProfileLevel(std::string levelName) : LevelBase(std::move(levelName)) {}
    // Loading the level "mill" while Al is current and then saving it logs "save mill as Al"; this
    // shows whether a game was saved under the right player.
    void SaveState() override { Log().push_back("save " + name + " as " + CurrentProfile()); }
    // Loading adds no entry, so the log holds only saves from levels and loads from the scene
    // service.
    void LoadState() override {}
};

// Records which profile was current when the scenes were loaded.
class ProfileSceneService : public ShellTest::RecordingSceneService {
public:
    // Switching to Bo logs "load as Bo". The test closing with another profile expects this entry
    // right after the old profile's save.
    void LoadPools() override { Log().push_back("load as " + CurrentProfile()); }
};

// Widgets that are still alive. Constructors insert and destructors erase, so a test can see that
// a screen or backdrop was deleted by looking up its pointer value without dereferencing it.
// TearDown passes the set on so that whatever is left gets removed.
std::set<Tandry::Widget*> gLive;

// A backdrop registered in gLive, so a test can see that it faded out and was deleted together
// with the screen.
class CountedBack : public DarkBack {
public:
    CountedBack() : DarkBack(nullptr, 0) { gLive.insert(this); }
    ~CountedBack() override { gLive.erase(this); }
};

// One dialog the screen asked for: its text key, whether it offered two buttons, whether it had a
// name field, and the name that field held when it was shown (empty when there was no field).
struct Asked {
    std::string textKey;
    bool twoButtons;
    bool edits;
    std::wstring proposal;
};

// Answers its dialogs from a script: the button and, for a name dialog, the
// name typed. Without a scripted answer a one-button notice is confirmed and
// a question cancelled.
class ScriptedScreen : public ProfileScreen {
public:
    // Registers in gLive so RunUntilClosed can tell when the screen has gone.
    ScriptedScreen(const BoundCall<void(const std::wstring&)>& onChoose, DarkBack* under)
        : ProfileScreen(onChoose, under)
    {
        gLive.insert(this);
    }
    ~ScriptedScreen() override { gLive.erase(this); }

    // The button id RunDialog returns. When `typed` is set, it replaces the text of a name field;
    // a dialog without a field ignores it.
    struct Answer {
        int button;
        std::optional<std::wstring> typed;
    };
    // Consumed front first, one per dialog, across every dialog the screen raises, including
    // follow-up notices.
    std::deque<Answer> answers;
    // Every dialog in call order, including those answered by default, so a test can check which
    // dialogs were asked and how many.
    std::vector<Asked> asked;

protected:
    // Records the dialog before answering it, so `proposal` is what the screen offered rather than
    // what the script typed. The two unnamed string parameters play no part in the answer.
    int RunDialog(const std::string&, const std::string&, const std::string& textKey, std::wstring* editedText,
                  bool twoButtons) override
    {
        // The field's text is copied here, before a scripted name overwrites it below.
        asked.push_back({textKey, twoButtons, editedText != nullptr, editedText ? *editedText : L""});
        // The default answer cancels any question but confirms a one-button notice. A notice such
        // as "name exists" therefore needs no scripted entry, and an unscripted create question is
        // refused.
        if (answers.empty())
            return twoButtons ? Dialog::kNoButtonId : Dialog::kYesButtonId;
        // The answer is copied before pop_front, because pop_front destroys the element that front
        // refers to.
        const Answer answer = answers.front();
        answers.pop_front();
        // With no typed name, the proposal is left in place. A Yes then accepts it, which is how
        // an unscripted Yes creates "Rover".
        if (answer.typed && editedText != nullptr)
            *editedText = *answer.typed;
        return answer.button;
    }
};

// Collects every name the screen passes to its choose callback. A single close is expected to
// produce exactly one entry.
struct Chosen {
    void Choose(const std::wstring& name) { names.push_back(name); }
    std::vector<std::wstring> names;
};

// Fill colours of the button plate and of the inactive and active slot pictures. Each is distinct,
// so a drawn pixel shows which picture it came from. The tests compare only their low 24 bits with
// screen pixels.
constexpr uint32_t kPlate = 0xFF806040u;
constexpr uint32_t kSlotIn = 0xFF204060u;
constexpr uint32_t kSlotAc = 0xFF602040u;

class ProfileScreenTest : public GameWidgetTest::GameWidgetFixture {
protected:
    void SetUp() override
    {
        GameWidgetFixture::SetUp();
        // Points the profile store at a folder inside the test's program folder before any helper
        // creates or reads profiles.
        ShellTest::UseProfileFolderIn(ProgramFolder());
        Tandry::SetSceneService(&scenes);
        // The board covers the whole 1024 x 768 screen, so a click at (20, 20), outside the frame,
        // lands on the backdrop.
        board.Resize(0, 0, 1024, 768);
        Manager().AddWidget(&board);
        // The texts the screen looks up. The proposal tests later replace DefaultProfileName, and
        // "Rover" is the proposal the create tests expect.
        SetLangTexts(L"Interface", {{"ProfileHead", L"Who"},
                                    {"ProfileText", L"Pick"},
                                    {"ProfileCreate", L"New"},
                                    {"ProfileDelete", L"Del"},
                                    {"ProfileRename", L"Ren"},
                                    {"ProfileBack", L"Back"},
                                    {"DefaultProfileName", L"Rover"},
                                    {"EmptyProfileText", L"-"}});
    }
    void TearDown() override
    {
        // Screens and backdrops still listed in gLive are removed before the profile folder is
        // released and the base fixture is torn down.
        GameWidgetTest::DeleteLeftPanels(Manager(), board, gLive);
        ShellTest::ReleaseProfileFolder();
        GameWidgetFixture::TearDown();
    }

    // A 600 x 500 frame at (100, 50); five slots whose active picture is two
    // pixels larger on every side than the inactive one; the buttons.
    void WriteScreenLayout()
    {
        // The frame sits at (100, 50). The two placeholders therefore give the screen a title
        // rectangle at (20, 10) and a hint rectangle at (20, 50), local to the frame.
        std::vector<LayoutPicture> pictures = {
            {"frame", 100, 50, 0, SolidPixels(600, 500, 0xFF202020u)},
            {"placeholders/profile", 120, 60, 1, SolidPixels(200, 30, 0xFF404040u)},
            {"placeholders/select", 120, 100, 1, SolidPixels(300, 20, 0xFF404040u)},
        };
        // Slot i's inactive picture is 200 x 55 at (150, 120 + 80i). Its active picture starts 2
        // pixels up and left and is 4 pixels larger in each direction, so it encloses the inactive
        // one. The name placeholder has no pixels.
        for (int i = 0; i < 5; ++i) {
            const std::string base = "profiles/profile" + std::to_string(i + 1) + "/";
            pictures.push_back({base + "profile_in", 150, 120 + 80 * i, 2, SolidPixels(200, 55, kSlotIn)});
            pictures.push_back({base + "profile_ac", 148, 118 + 80 * i, 2, SolidPixels(204, 59, kSlotAc)});
            pictures.push_back({"placeholders/profile" + std::to_string(i + 1), 160, 130 + 80 * i, 1, {}});
        }
        // The order is create, delete, rename, close, 50 pixels apart. The close picture therefore
        // sits at (500, 270). Both of its states share one picture and one colour.
        const char* names[] = {"create", "delete", "rename", "close"};
        for (int i = 0; i < 4; ++i) {
            const std::string base = std::string("buttons/") + names[i] + "/" + names[i];
            pictures.push_back({base + "_in", 500, 120 + 50 * i, 3, SolidPixels(100, 30, kPlate)});
            pictures.push_back({base + "_ac", 500, 120 + 50 * i, 3, SolidPixels(100, 30, kPlate)});
        }
        WriteLayout("profiles", pictures);
    }

    // A failing ASSERT in a void helper returns only from the helper. The calling test goes on,
    // with the failure recorded.
    static void AddProfile(const std::wstring& name)
    {
        ASSERT_TRUE(Tandry::GetProfileManager().CreateProfile(name));
    }
    // Creates the profile if needed, makes it current, and loads and saves it so it is written to
    // disk. Calling this for Al after Bo leaves both stored with Al current.
    static void UseProfile(const std::wstring& name)
    {
        Tandry::ProfileManager& store = Tandry::GetProfileManager();
        if (!store.Exists(name))
            AddProfile(name);
        store.SelectProfile(name);
        ASSERT_TRUE(store.LoadCurrentProfile());
        store.SaveCurrentProfile();
    }
    // The store's list of names. The expectations list them in alphabetical order.
    static std::vector<std::wstring> Names()
    {
        std::vector<std::wstring> names;
        Tandry::GetProfileManager().GetProfileNames(names);
        return names;
    }

    // Backdrop and screen over the board, the backdrop's click as Back.
    ScriptedScreen* Open()
    {
        back = new CountedBack();
        auto* screen = new ScriptedScreen(BoundCall<void(const std::wstring&)>(&chosen, &Chosen::Choose), back);
        // The click can be bound only after the screen exists, while the screen needs the backdrop
        // when it is built. Hence this order: backdrop, screen, then the binding.
        back->clickCall = BoundCall<void()>(screen, &ProfileScreen::OnBack);
        back->zOrder = 30;
        screen->zOrder = 30;
        board.AddWidget(back);
        board.AddWidget(screen);
        return screen;
    }

    // Forty updates are what the tests run to let the screen's pop-in finish before they click,
    // press keys or draw.
    void RunUpdates(int count)
    {
        for (int i = 0; i < count; ++i)
            RunUpdate();
    }
    // Updates until the screen is gone; false when it stays.
    bool RunUntilClosed(ScriptedScreen* screen)
    {
        // This checks only the pointer value in gLive, so it stays valid after the screen has
        // deleted itself. After 200 updates it gives up.
        for (int i = 0; i < 200 && gLive.count(screen) != 0; ++i)
            RunUpdate();
        return gLive.count(screen) == 0;
    }

    // Always one entry per slot, so five here, with "" for an empty slot.
    static std::vector<std::wstring> SlotNames(ProfileScreen* screen)
    {
        std::vector<std::wstring> names;
        for (TProfileItem* slot : screen->Slots())
            names.push_back(slot->name);
        return names;
    }
    // One flag per slot. An empty slot is never selected.
    static std::vector<bool> SlotSelection(ProfileScreen* screen)
    {
        std::vector<bool> selected;
        for (TProfileItem* slot : screen->Slots())
            selected.push_back(slot->selected);
        return selected;
    }

    // The kinds of dialog asked, in order, for comparing whole sequences.
    static std::vector<std::string> TextKeys(const ScriptedScreen* screen)
    {
        std::vector<std::string> keys;
        for (const Asked& asked : screen->asked)
            keys.push_back(asked.textKey);
        return keys;
    }

    // Reads a profile file's raw bytes. The tests take a snapshot before an action and compare
    // afterwards to prove the file was left untouched.
    std::string ProfileFileBytes(const std::string& file)
    {
        return TestSupport::ReadFile(std::filesystem::path(ProgramFolder()) / "profiles" / file);
    }

    // Parent of the backdrop and screen. It is added to the manager in SetUp, so the widgets take
    // part in updates, drawing and input.
    Tandry::Widget board;
    // The backdrop from the latest Open. Once the screen has closed, it is only looked up in
    // gLive, never used.
    CountedBack* back = nullptr;
    Chosen chosen;
    // Installed as the scene service in SetUp, so profile loads end up in the log.
    ProfileSceneService scenes;
};

TEST_F(ProfileScreenTest, TheScreenTakesTheFrameAndItsSlotsTheUnionOfTheirTwoPictures)
{
    WriteScreenLayout();
    ProfileScreen* screen = Open();
    // The screen takes the frame picture's position and size. The title and hint rectangles are
    // local to it: (120 - 100, 60 - 50) gives (20, 10).
    EXPECT_EQ(Rect(screen->x, screen->y, screen->width, screen->height), Rect(100, 50, 600, 500));
    EXPECT_EQ(screen->titleRect, Rect(20, 10, 200, 30));
    EXPECT_EQ(screen->hintRect, Rect(20, 50, 300, 20));
    ASSERT_EQ(screen->Slots().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        TProfileItem* slot = screen->Slots()[i];
        // Local: inactive at (50, 70 + 80i) 200 x 55, active at (48, 68 + 80i) 204 x 59.
        EXPECT_EQ(slot->width, 204);
        EXPECT_EQ(slot->height, 59);
        // The centre is the union's origin plus half its size: 48 + 204 / 2 = 150, and 68 + 80i +
        // 59 / 2, where 59 / 2 truncates to 29.
        EXPECT_EQ(slot->center.x, 48 + 102);
        EXPECT_EQ(slot->center.y, 68 + 80 * i + 29);
        EXPECT_EQ(slot->inactivePosition.x, 2);
        EXPECT_EQ(slot->inactivePosition.y, 2);
        EXPECT_EQ(slot->activePosition.x, 0);
        // The text rectangle is inset 38 from the left and 15 from the top, and is 70 narrower and
        // 40 lower than the slot: 204 - 70 = 134 and 59 - 40 = 19.
        EXPECT_EQ(slot->TextRect(), Rect(38, 15, 204 - 70, 59 - 40));
    }
}

TEST_F(ProfileScreenTest, TheCreateDeleteAndRenamePicturesDrawThreePixelsLower)
{
    WriteScreenLayout();
    UseProfile(L"Al");
    ProfileScreen* screen = Open();
    const auto& buttons = screen->Buttons();
    ASSERT_EQ(buttons.size(), 4u);
    for (Tandry::ScaleButton* button : buttons) {
        // Create, delete and rename are lowered 3 pixels in their normal, over and down states.
        // Back is not lowered, and it alone takes the dark label colour.
        const int drop = button->id == ProfileScreen::kBackId ? 0 : 3;
        EXPECT_EQ(button->normalOffset.y, drop) << button->id;
        EXPECT_EQ(button->overOffset.y, drop) << button->id;
        EXPECT_EQ(button->downOffset.y, drop) << button->id;
        const Tandry::Color label = button->id == ProfileScreen::kBackId ? Tandry::UiDarkColor : Tandry::UiLightColor;
        EXPECT_EQ(button->GetColor(Tandry::ButtonWidget::kLabelColor), label) << button->id;
        EXPECT_EQ(button->GetColor(Tandry::ButtonWidget::kLabelOverColor), label) << button->id;
    }
    RunUpdates(40);
    DrawScreen(0xFF000000u);
    // The create button's picture, placed at (500, 120) on the screen, starts at 123;
    // the back button's, at (500, 270), where it is placed.
    EXPECT_TRUE(ChannelsNear(ScreenPixel(550, 121), 0x202020u)) << std::hex << ScreenPixel(550, 121);
    EXPECT_TRUE(ChannelsNear(ScreenPixel(505, 124), kPlate & 0xFFFFFFu)) << std::hex << ScreenPixel(505, 124);
    EXPECT_TRUE(ChannelsNear(ScreenPixel(505, 271), kPlate & 0xFFFFFFu)) << std::hex << ScreenPixel(505, 271);
}

TEST_F(ProfileScreenTest, SlotsScaleTheirCentreAboutTheAnchorToTheFloorPixel)
{
    WriteScreenLayout();
    ProfileScreen* screen = Open();
    // Half the slot's size is 102 across and 29 down (59 / 2 truncated). These are the amounts the
    // formula below subtracts.
    TProfileItem* slot = screen->Slots()[0];  // centre (150, 97), 204 x 59
    struct Case {
        float scale;
        int anchorX, anchorY;
        int wantX, wantY;
    };
    // x = scale * (150 - anchor x) + anchor x - 102; y = scale * (97 - anchor y) + anchor y - 29.
    const Case cases[] = {
        {1.0f, 300, 250, 48, 68},
        {0.5f, 300, 250, 123, 144},  // 300 - 75 - 102; 250 - 76.5 - 29 = 144.5
        {0.25f, 0, 0, -65, -5},      // 37.5 - 102 = -64.5 floors to -65; 24.25 - 29 = -4.75 to -5
        {1.25f, 300, 250, 10, 29},   // 300 - 187.5 - 102; 250 - 191.25 - 29 = 29.75
    };
    for (const Case& c : cases) {
        // Each case is compared on its own, without depending on the one before. This holds
        // because the position is computed from the stored unscaled centre, not from the slot's
        // current x and y.
        slot->Animate(c.scale, Tandry::Color::White, c.anchorX, c.anchorY);
        EXPECT_EQ(slot->x, c.wantX) << c.scale;
        EXPECT_EQ(slot->y, c.wantY) << c.scale;
        EXPECT_EQ(slot->center.x, 150) << "the centre stays the unscaled one";
    }
}

TEST_F(ProfileScreenTest, ASlotsNameIsLightYellowAndDimmedWhenNotSelected)
{
    WriteScreenLayout();
    UseProfile(L"Al");
    AddProfile(L"Bo");
    ProfileScreen* screen = Open();
    RunUpdates(40);
    // Al is current, so the screen opens with Al selected in the first slot.
    ASSERT_EQ(SlotNames(screen)[0], L"Al");
    EXPECT_EQ(SlotSelection(screen), std::vector<bool>({true, false, false, false, false}));
    DrawScreen(0xFF000000u);
    // Slot i stands at (148, 118 + 80i) on the screen; its first glyph fills
    // from (38, 15) of the slot, 6 x 13.
    const uint32_t selectedName = ScreenPixel(148 + 41, 118 + 21);
    const uint32_t otherName = ScreenPixel(148 + 41, 118 + 80 + 21);
    // Each channel may differ by at most 2.
    EXPECT_TRUE(ChannelsNear(selectedName, 0xFFF398u, 2)) << std::hex << selectedName;
    // 255 * 204 / 255, 243 * 204 / 255, 152 * 204 / 255.
    EXPECT_TRUE(ChannelsNear(otherName, 0xCCC279u, 2)) << std::hex << otherName;
    // Outside the text rectangle the slot's picture shows: active, then inactive.
    EXPECT_TRUE(ChannelsNear(ScreenPixel(148 + 10, 118 + 40), kSlotAc & 0xFFFFFFu));
    EXPECT_TRUE(ChannelsNear(ScreenPixel(148 + 10, 118 + 80 + 40), kSlotIn & 0xFFFFFFu));
}

TEST_F(ProfileScreenTest, ANameLongerThanTenCharactersShowsInItsSlotAndCanBeChosenRenamedAndDeleted)
{
    WriteScreenLayout();
    UseProfile(L"Al");
    AddProfile(L"Abcdefghijkl");
    AddProfile(L"Zed");
    ScriptedScreen* screen = Open();
    // All twelve characters of the long name appear, and slots follow alphabetical order with
    // empty names padding to five.
    EXPECT_EQ(SlotNames(screen), std::vector<std::wstring>({L"Abcdefghijkl", L"Al", L"Zed", L"", L""}));

    // Deleting the name before it moves the long name up a slot.
    screen->SelectName(L"Al");
    screen->answers.push_back({Dialog::kYesButtonId, std::nullopt});
    screen->OnButtonDown(ProfileScreen::kDeleteId, 0);
    EXPECT_EQ(SlotNames(screen), std::vector<std::wstring>({L"Abcdefghijkl", L"Zed", L"", L"", L""}));

    // A press on an occupied slot selects its name and moves the highlight to it alone.
    screen->Slots()[0]->MouseDown(5, 5, 0, 1);
    EXPECT_EQ(screen->selectedName, L"Abcdefghijkl");
    EXPECT_EQ(SlotSelection(screen), std::vector<bool>({true, false, false, false, false}));

    screen->answers.push_back({Dialog::kYesButtonId, L"Short"});
    screen->OnButtonDown(ProfileScreen::kRenameId, 0);
    // A rename proposes the selected name as it stands, twelve characters long. The ten-character
    // cut applies only to create proposals.
    EXPECT_EQ(screen->asked.back().proposal, L"Abcdefghijkl");
    EXPECT_EQ(Names(), std::vector<std::wstring>({L"Short", L"Zed"}));

    // A profile added straight to the store does not appear until FillItems reads the list again.
    // It then lands in slot 0 because it sorts first.
    AddProfile(L"Mnopqrstuvwx");
    screen->FillItems();
    screen->Slots()[0]->MouseDown(5, 5, 0, 1);
    ASSERT_EQ(screen->selectedName, L"Mnopqrstuvwx");
    screen->answers.push_back({Dialog::kYesButtonId, std::nullopt});
    screen->OnButtonDown(ProfileScreen::kDeleteId, 0);
    EXPECT_EQ(Names(), std::vector<std::wstring>({L"Short", L"Zed"}));
    EXPECT_EQ(SlotNames(screen), std::vector<std::wstring>({L"Short", L"Zed", L"", L"", L""}));
}

TEST_F(ProfileScreenTest, AClickOnAnEmptySlotSelectsNothing)
{
    WriteScreenLayout();
    UseProfile(L"Al");
    ProfileScreen* screen = Open();
    // Slot 3 has no name, so the press leaves Al selected.
    screen->Slots()[3]->MouseDown(5, 5, 0, 1);
    EXPECT_EQ(screen->selectedName, L"Al");
    EXPECT_EQ(SlotSelection(screen), std::vector<bool>({true, false, false, false, false}));
}

TEST_F(ProfileScreenTest, TheProposalIsTheDefaultNameWithTheFirstFreeNumberCutToTenCharacters)
{
    WriteScreenLayout();
    struct Case {
        std::wstring defaultName;
        std::vector<std::wstring> taken;
        std::wstring want;
    };
    // The first free number starts at 2, and the base is cut so that the name and number together
    // fit in ten characters. "Adventurer" plus "2" would be eleven, so the base loses its last
    // letter; "Wayfaringfolk" with nothing taken is simply cut to ten.
    const std::vector<Case> cases = {
        {L"Rover", {}, L"Rover"},
        {L"Rover", {L"Rover"}, L"Rover2"},
        {L"Rover", {L"Rover", L"Rover2"}, L"Rover3"},
        {L"Wanderers", {L"Wanderers"}, L"Wanderers2"},
        {L"Adventurer", {L"Adventurer"}, L"Adventure2"},
        {L"Wayfaringfolk", {}, L"Wayfaringf"},
        {L"Wayfaringfolk", {L"Wayfaringf"}, L"Wayfaring2"},
    };
    for (const Case& c : cases) {
        // The store is shut down before its folder is emptied and made again, so names taken in
        // one case cannot leak into the next.
        Tandry::ShutdownProfileManager();
        std::filesystem::remove_all(std::filesystem::path(ProgramFolder()) / "profiles");
        Platform::MakeFolder(ProgramFolder() + "/profiles");
        for (const std::wstring& name : c.taken)
            AddProfile(name);
        SetLangTexts(L"Interface", {{"DefaultProfileName", c.defaultName}});
        ScriptedScreen* screen = Open();
        screen->AskNewProfile();
        ASSERT_EQ(screen->asked.size(), 1u);
        EXPECT_EQ(screen->asked[0].textKey, "ProfDlgCreateText");
        EXPECT_EQ(screen->asked[0].proposal, c.want) << Tandry::WideToNarrow(c.defaultName);
        // Only when no profile exists does the create question have a single button, so it can
        // only be confirmed.
        EXPECT_EQ(screen->asked[0].twoButtons, !c.taken.empty()) << "the first profile cannot be refused";
        // Clears the board before the next case opens another screen.
        board.RemoveAllWidgets(true, false);
    }
}

TEST_F(ProfileScreenTest, AMissingDefaultNameGivesAnEmptyProposalAndAnEmptyNameCreatesNothing)
{
    WriteScreenLayout();
    // With this text as the default name, the proposal is empty. Confirming it creates no profile
    // and does not start a close.
    SetLangTexts(L"Interface", {{"DefaultProfileName", L"???"}});
    ScriptedScreen* screen = Open();
    screen->answers.push_back({Dialog::kYesButtonId, std::nullopt});
    screen->AskNewProfile();
    ASSERT_EQ(screen->asked.size(), 1u);
    EXPECT_EQ(screen->asked[0].proposal, L"");
    EXPECT_FALSE(screen->asked[0].twoButtons);
    EXPECT_TRUE(Names().empty());
    EXPECT_FALSE(screen->closeRequested);
}

TEST_F(ProfileScreenTest, CreateMakesTheProfileSelectsItAndClosesWithIt)
{
    WriteScreenLayout();
    ScriptedScreen* screen = Open();
    // No typed name, so the Yes accepts the proposal "Rover".
    screen->answers.push_back({Dialog::kYesButtonId, std::nullopt});
    // After the pop-in the empty list asks for the first profile, once.
    RunUpdates(40);
    ASSERT_EQ(TextKeys(screen), std::vector<std::string>({"ProfDlgCreateText"}));
    EXPECT_TRUE(RunUntilClosed(screen));
    EXPECT_EQ(chosen.names, std::vector<std::wstring>({L"Rover"}));
    EXPECT_EQ(Names(), std::vector<std::wstring>({L"Rover"}));
    EXPECT_EQ(CurrentProfile(), "Rover");
    // Only the load is logged, because no level exists in this test to save.
    EXPECT_EQ(Log(), std::vector<std::string>({"load as Rover"}));
}

TEST_F(ProfileScreenTest, CreateRefusesATakenNameAndASixthProfile)
{
    WriteScreenLayout();
    UseProfile(L"Al");
    ScriptedScreen* screen = Open();
    // The name typed is already taken. The screen answers with a one-button notice, which the
    // default confirms.
    screen->answers.push_back({Dialog::kYesButtonId, L"Al"});
    screen->OnButtonDown(ProfileScreen::kCreateId, 0);
    EXPECT_EQ(TextKeys(screen), std::vector<std::string>({"ProfDlgCreateText", "ProfDlgExistsText"}));
    EXPECT_FALSE(screen->asked[1].twoButtons);
    EXPECT_EQ(Names(), std::vector<std::wstring>({L"Al"}));
    EXPECT_FALSE(screen->closeRequested);

    // Five profiles now fill every slot. Create then shows only a notice, without a name field and
    // without asking for a name.
    for (const wchar_t* name : {L"Bo", L"Cy", L"Di", L"Ed"})
        AddProfile(name);
    screen->asked.clear();
    screen->OnButtonDown(ProfileScreen::kCreateId, 0);
    ASSERT_EQ(TextKeys(screen), std::vector<std::string>({"ProfDlgNoMoreText"}));
    EXPECT_FALSE(screen->asked[0].twoButtons);
    EXPECT_FALSE(screen->asked[0].edits);
    EXPECT_EQ(Names().size(), 5u);
}

TEST_F(ProfileScreenTest, DeletingTheActiveProfileSavesItsGameFirstAndLeavesNoneCurrent)
{
    WriteScreenLayout();
    UseProfile(L"Al");
    UseProfile(L"Bo");
    // Al, then Bo, then Al again: Al is current. In these tests the first profile created is
    // written to profile0.prf and the second to profile1.prf, so Bo's file is profile1.prf.
    UseProfile(L"Al");
    // A loaded ProfileLevel makes a save visible in the log and shows which profile was current at
    // the time.
    Tandry::GameControllerDer<ProfileLevel> levels;
    levels.GetOrLoadLevel("mill");
    const std::string boBefore = ProfileFileBytes("profile1.prf");
    ASSERT_FALSE(boBefore.empty());

    ScriptedScreen* screen = Open();
    screen->answers.push_back({Dialog::kYesButtonId, std::nullopt});
    screen->OnButtonDown(ProfileScreen::kDeleteId, 0);
    // The game is saved while Al is still current, before Al's file is removed.
    EXPECT_EQ(Log(), std::vector<std::string>({"save mill as Al"}));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(ProgramFolder()) / "profiles" / "profile0.prf"));
    EXPECT_EQ(screen->activeName, L"");
    EXPECT_EQ(screen->selectedName, L"");
    EXPECT_EQ(CurrentProfile(), "") << "the deleted player's data must reach no other file";
    EXPECT_EQ(SlotSelection(screen), std::vector<bool>(5, false));

    // What the application's teardown does with the screen still open.
    Tandry::GetGameControllerCommon().ResetLevels();
    Tandry::ShutdownProfileManager();
    EXPECT_EQ(ProfileFileBytes("profile1.prf"), boBefore);
}

TEST_F(ProfileScreenTest, DeletingTheLastProfileAsksForANewOneAtOnce)
{
    WriteScreenLayout();
    UseProfile(L"Al");
    ScriptedScreen* screen = Open();
    screen->answers.push_back({Dialog::kYesButtonId, std::nullopt});
    screen->answers.push_back({Dialog::kYesButtonId, L"Cy"});
    // Confirming the delete of the only profile leads straight to a one-button create question.
    // The name typed there becomes the new profile, and the screen starts closing.
    screen->OnButtonDown(ProfileScreen::kDeleteId, 0);
    EXPECT_EQ(TextKeys(screen), std::vector<std::string>({"ProfDlgDeleteText", "ProfDlgCreateText"}));
    EXPECT_FALSE(screen->asked[1].twoButtons);
    EXPECT_EQ(Names(), std::vector<std::wstring>({L"Cy"}));
    EXPECT_TRUE(screen->closeRequested);
}

TEST_F(ProfileScreenTest, ARefusedDeleteChangesNothing)
{
    WriteScreenLayout();
    UseProfile(L"Al");
    ScriptedScreen* screen = Open();
    // No answers Al's delete question. The store, the current profile and the selection stay as
    // they were.
    screen->answers.push_back({Dialog::kNoButtonId, std::nullopt});
    screen->OnButtonDown(ProfileScreen::kDeleteId, 0);
    EXPECT_EQ(Names(), std::vector<std::wstring>({L"Al"}));
    EXPECT_EQ(CurrentProfile(), "Al");
    EXPECT_EQ(screen->selectedName, L"Al");
}

TEST_F(ProfileScreenTest, DeleteAndRenameWithoutASelectionAskNothing)
{
    WriteScreenLayout();
    UseProfile(L"Al");
    ScriptedScreen* screen = Open();
    // Clears the selection, so both buttons below have nothing to act on.
    screen->SelectName(L"");
    screen->OnButtonDown(ProfileScreen::kDeleteId, 0);
    screen->OnButtonDown(ProfileScreen::kRenameId, 0);
    EXPECT_TRUE(screen->asked.empty());
}

TEST_F(ProfileScreenTest, RenameOntoAnotherNameIsRefusedAndRenamingTheActiveProfileKeepsItActive)
{
    WriteScreenLayout();
    UseProfile(L"Bo");
    UseProfile(L"Al");
    // Bo was created first, so Al's file is profile1.prf. The refused rename below must leave it
    // unchanged.
    const std::string alBefore = ProfileFileBytes("profile1.prf");
    ScriptedScreen* screen = Open();
    screen->answers.push_back({Dialog::kYesButtonId, L"Bo"});
    screen->OnButtonDown(ProfileScreen::kRenameId, 0);
    EXPECT_EQ(TextKeys(screen), std::vector<std::string>({"ProfDlgRenameText", "ProfDlgExistsText"}));
    EXPECT_EQ(screen->asked[0].proposal, L"Al");
    // Unlike the first create question, a rename question can be cancelled.
    EXPECT_TRUE(screen->asked[0].twoButtons);
    EXPECT_EQ(Names(), std::vector<std::wstring>({L"Al", L"Bo"}));
    EXPECT_EQ(ProfileFileBytes("profile1.prf"), alBefore);

    screen->answers.push_back({Dialog::kYesButtonId, L"Ada"});
    screen->OnButtonDown(ProfileScreen::kRenameId, 0);
    EXPECT_EQ(Names(), std::vector<std::wstring>({L"Ada", L"Bo"}));
    // The renamed profile stays current under its new name. It is still in slot 0 because "Ada"
    // sorts before "Bo".
    EXPECT_EQ(screen->activeName, L"Ada");
    EXPECT_EQ(screen->selectedName, L"Ada");
    EXPECT_EQ(CurrentProfile(), "Ada");
    EXPECT_EQ(SlotSelection(screen), std::vector<bool>({true, false, false, false, false}));

    // Closing with the renamed profile switches nothing.
    screen->OnBack();
    ASSERT_TRUE(RunUntilClosed(screen));
    EXPECT_EQ(chosen.names, std::vector<std::wstring>({L"Ada"}));
    // Neither a save nor a load is logged, since the profile handed on is the one already current.
    EXPECT_TRUE(Log().empty());
    Tandry::ShutdownProfileManager();
    // The file is searched for the new name in the form WideStringToHex gives it.
    EXPECT_NE(ProfileFileBytes("profile1.prf").find(Tandry::WideStringToHex(L"Ada")), std::string::npos);
}

TEST_F(ProfileScreenTest, BackAndEscapeWithoutASelectionTellThePlayerAndTheScreenStays)
{
    WriteScreenLayout();
    UseProfile(L"Al");
    ScriptedScreen* screen = Open();
    RunUpdates(40);
    screen->SelectName(L"");
    // Back with nothing selected only shows the notice, and the screen keeps the focus so the
    // Escape below reaches it.
    screen->OnButtonDown(ProfileScreen::kBackId, 0);
    EXPECT_TRUE(Manager().focusWidget == screen);
    InjectKey(Platform::VK_ESCAPE);
    // One update delivers the injected key.
    RunUpdate();
    EXPECT_EQ(TextKeys(screen), std::vector<std::string>({"ProfDlgAnyProfileText", "ProfDlgAnyProfileText"}));
    EXPECT_FALSE(screen->asked[0].twoButtons);
    RunUpdates(40);
    EXPECT_EQ(gLive.count(screen), 1u);
    EXPECT_TRUE(chosen.names.empty());
}

TEST_F(ProfileScreenTest, EscapeWithASelectionClosesAndHandsTheNameOn)
{
    WriteScreenLayout();
    UseProfile(L"Al");
    ScriptedScreen* screen = Open();
    RunUpdates(40);
    InjectKey(Platform::VK_ESCAPE);
    EXPECT_TRUE(RunUntilClosed(screen));
    EXPECT_EQ(chosen.names, std::vector<std::wstring>({L"Al"}));
    EXPECT_TRUE(Log().empty()) << "the same profile is neither saved nor loaded";
    EXPECT_EQ(CurrentProfile(), "Al");
}

TEST_F(ProfileScreenTest, ClosingWithAnotherProfileSavesTheOldOneBeforeTheNewOneLoads)
{
    WriteScreenLayout();
    UseProfile(L"Bo");
    UseProfile(L"Al");
    Tandry::GameControllerDer<ProfileLevel> levels;
    levels.GetOrLoadLevel("mill");
    ScriptedScreen* screen = Open();
    RunUpdates(40);
    // Slot 1 holds Bo, since Al sorts first.
    screen->Slots()[1]->MouseDown(5, 5, 0, 1);
    ASSERT_EQ(screen->selectedName, L"Bo");
    screen->OnButtonDown(ProfileScreen::kBackId, 0);
    ASSERT_TRUE(RunUntilClosed(screen));
    EXPECT_EQ(chosen.names, std::vector<std::wstring>({L"Bo"}));
    // The old player's game is saved before the new profile's scenes load.
    EXPECT_EQ(Log(), std::vector<std::string>({"save mill as Al", "load as Bo"}));
    EXPECT_EQ(CurrentProfile(), "Bo");
}

TEST_F(ProfileScreenTest, ABackdropClickActsAsBack)
{
    WriteScreenLayout();
    UseProfile(L"Bo");
    UseProfile(L"Al");
    ScriptedScreen* screen = Open();
    RunUpdates(40);

    // Without a selection: the notice, and the backdrop asks again next time.
    screen->SelectName(L"");
    // Both clicks raise the notice, showing that the backdrop still reacts after the first one.
    for (int i = 0; i < 2; ++i) {
        InjectClick(20, 20);
        RunUpdate();
    }
    EXPECT_EQ(TextKeys(screen), std::vector<std::string>({"ProfDlgAnyProfileText", "ProfDlgAnyProfileText"}));
    EXPECT_EQ(gLive.count(screen), 1u);

    // With another profile: the menu learns the name and the profile loads.
    screen->SelectName(L"Bo");
    InjectClick(20, 20);
    ASSERT_TRUE(RunUntilClosed(screen));
    EXPECT_EQ(chosen.names, std::vector<std::wstring>({L"Bo"}));
    EXPECT_EQ(Log(), std::vector<std::string>({"load as Bo"}));
    // A few more updates after the screen has gone, in which the backdrop is deleted as well.
    RunUpdates(3);
    EXPECT_EQ(gLive.count(back), 0u) << "the backdrop faded out with the screen";
}

TEST_F(ProfileScreenTest, AHiddenScreenDrawsNothingYetStillAsksForTheFirstProfile)
{
    WriteScreenLayout();
    ScriptedScreen* screen = Open();
    screen->HideContents();
    // HideContents hides every slot and every button.
    for (TProfileItem* slot : screen->Slots())
        EXPECT_FALSE(slot->visible);
    for (Tandry::ScaleButton* button : screen->Buttons())
        EXPECT_FALSE(button->visible);
    RunUpdates(40);
    // Even hidden, the screen asks for the first profile when none exists.
    EXPECT_EQ(TextKeys(screen), std::vector<std::string>({"ProfDlgCreateText"}));
    back->level = 0.0f;  // the backdrop's own picture is not the point here
    DrawScreen(0xFF000000u);
    EXPECT_EQ(ScreenPixel(400, 300), 0u);
}

TEST_F(ProfileScreenTest, AScreenOnAnEmptyLayoutFolderHasEmptyRectanglesAndDoesNotCrash)
{
    // No layout is written, so every picture the screen looks for is missing.
    UseProfile(L"Al");
    ScriptedScreen* screen = Open();
    EXPECT_EQ(screen->width, 0);
    EXPECT_EQ(screen->titleRect, Rect());
    for (TProfileItem* slot : screen->Slots()) {
        EXPECT_EQ(slot->inactiveImage, nullptr);
        // With no inactive picture there is nothing to hit, even at the slot's origin.
        EXPECT_FALSE(slot->HitTestPoint(0, 0));
    }
    RunUpdates(40);
    DrawScreen();
    // Al is still selected, so Back closes the screen.
    screen->OnBack();
    EXPECT_TRUE(RunUntilClosed(screen));
}

TEST_F(ProfileScreenTest, ASlotIsHitOnlyWhereItsInactivePictureIsDrawn)
{
    WriteScreenLayout();
    ProfileScreen* screen = Open();
    TProfileItem* slot = screen->Slots()[0];
    // The inactive picture covers (2, 2) to (202, 57) of the slot.
    EXPECT_FALSE(slot->HitTestPoint(1, 1));
    EXPECT_TRUE(slot->HitTestPoint(2, 2));
    EXPECT_TRUE(slot->HitTestPoint(201, 56));
    // The end is exclusive: 2 + 200 = 202 and 2 + 55 = 57 lie outside, while 201 and 56 are the
    // last pixels hit.
    EXPECT_FALSE(slot->HitTestPoint(202, 57));
}

TEST_F(ProfileScreenTest, TheScreenNamesItselfMenuAndTakesTheFocus)
{
    WriteScreenLayout();
    ProfileScreen* screen = Open();
    EXPECT_EQ(screen->GetName(), "Menu");
    // Opening is enough for the screen to have the focus, with no click or update needed.
    EXPECT_TRUE(Manager().focusWidget == screen);
}

} // namespace
