// The profile screen through the whole game: RunGame headless on a copy of
// the built sample game, the data folder in a scratch folder, driven by
// scripted clicks on the screen's and the dialogs' real buttons and by keys.
// Profiles are made on disk before the start; a level controller of the
// test's own holds one level, and a recording scene service hears what a
// profile load asks, both with the profile current at that moment. The
// files are read back after the game's final write.
#include "game/app/GameApp.h"
#include "game/boards/MainMenu.h"
#include "game/boards/Options.h"
#include "game/boards/ProfileScreen.h"
#include "game/boards/SaveTroubleNotice.h"
#include "game/boards/TProfileItem.h"
#include "game/boards/TPsdEditDialog.h"
#include "game/controls/TGameButton.h"
#include "game/profiles/GameControllerDer.h"
#include "game/profiles/ProfileManager.h"
#include "platform/fs/SafeWrite.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/window/VirtualKeys.h"
#include "resources/ini/GameIni.h"
#include "resources/pak/FileUtils.h"
#include "tests/game/support/GameRoad.h"
#include "tests/game/support/LevelTestSupport.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ShellTest::ScriptedInput;
using Tandry::MainMenu;
using Tandry::ProfileScreen;
using Tandry::TPsdEditDialog;

// The sample game's menu button that opens the profile screen.
constexpr size_t kProfilesButton = MainMenu::kProfilesId;
// Beside the panel, on its backdrop.
constexpr int kBesideX = 20;
constexpr int kBesideY = 20;

// What the level and scene service heard, in order, each with the profile
// current then.
std::vector<std::string>& Heard()
{
    static std::vector<std::string> heard;
    return heard;
}

std::string CurrentProfile()
{
    return Tandry::WideToNarrow(Tandry::GetProfileManager().GetCurrentName());
}

// The profiles folder of the running test.
fs::path gProfiles;

// Whether some profile file on disk stores this name.
bool NameOnDisk(const std::wstring& name)
{
    if (!fs::exists(gProfiles))
        return false;
    const std::string stored = "=" + Tandry::WideStringToHex(name);
    for (const auto& entry : fs::directory_iterator(gProfiles)) {
        const std::string bytes = TestSupport::ReadFile(entry.path());
        for (size_t at = bytes.find(stored); at != std::string::npos; at = bytes.find(stored, at + 1)) {
            const size_t end = at + stored.size();
            if (end == bytes.size() || bytes[end] == '\r' || bytes[end] == '\n')
                return true;
        }
    }
    return false;
}

class RoadLevel : public ShellTest::LoggingLevel {
public:
    explicit RoadLevel(std::string levelName) : LoggingLevel(std::move(levelName)) {}
    void SaveState() override
    {
        const std::wstring current = Tandry::GetProfileManager().GetCurrentName();
        Heard().push_back("save " + name + " as " + Tandry::WideToNarrow(current) +
                          (NameOnDisk(current) ? " on disk" : " not on disk"));
        Tandry::GetProfileManager().SetValue("State", name, "saved");
    }
};

using RoadController = Tandry::GameControllerDer<RoadLevel>;

class RoadScenes : public ShellTest::RecordingSceneService {
public:
    void LoadSceneState(const std::string& sceneName) override
    {
        Heard().push_back("scene " + sceneName + " as " + CurrentProfile());
    }
    void LoadPools() override { Heard().push_back("pools as " + CurrentProfile()); }
};

// What a name dialog showed when the script looked at it.
struct Shown {
    std::wstring message;
    bool hasCancel = false;
    bool edits = false;
    std::wstring field;
    bool okShown = false;
};

MainMenu* Menu()
{
    return dynamic_cast<MainMenu*>(ShellTest::CurrentBoard());
}

ProfileScreen* Screen()
{
    MainMenu* menu = Menu();
    if (menu == nullptr)
        return nullptr;
    for (Tandry::Widget* child : menu->children)
        if (auto* screen = dynamic_cast<ProfileScreen*>(child))
            return screen;
    return nullptr;
}

TPsdEditDialog* NameDialog()
{
    return Tandry::gGameApp != nullptr ? ScriptedInput::DialogAs<TPsdEditDialog>(*Tandry::gGameApp, 0) : nullptr;
}

bool MenuReady()
{
    return Menu() != nullptr && !Tandry::gGameApp->IsSwitching();
}

bool ScreenReady()
{
    ProfileScreen* screen = Screen();
    return screen != nullptr && screen->appeared && NameDialog() == nullptr;
}

bool NoDialog()
{
    return NameDialog() == nullptr;
}

// The menu is back on its own: no screen, no dialog.
bool MenuAlone()
{
    return MenuReady() && Screen() == nullptr && NoDialog();
}

Tandry::Widget* OkButton()
{
    TPsdEditDialog* dialog = NameDialog();
    return dialog != nullptr ? dialog->okButton : nullptr;
}

Tandry::Widget* SlotOf(const std::wstring& name)
{
    if (ProfileScreen* screen = Screen())
        for (Tandry::TProfileItem* slot : screen->Slots())
            if (slot->name == name)
                return slot;
    return nullptr;
}

std::vector<std::wstring> SlotNames()
{
    std::vector<std::wstring> names;
    if (ProfileScreen* screen = Screen())
        for (Tandry::TProfileItem* slot : screen->Slots())
            names.push_back(slot->name);
    return names;
}

// "Key=value" of the copy's language table ("res\\lang.ini", UTF-16 with
// ASCII keys): the value, or empty.
std::wstring LangText(const fs::path& game, const std::string& key)
{
    const std::string bytes = TestSupport::ReadFile(game / "res" / "lang.ini");
    std::wstring text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += static_cast<wchar_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
    const std::wstring wanted = L"\n" + Tandry::WidenString(key) + L"=";
    const size_t at = text.find(wanted);
    if (at == std::wstring::npos)
        return {};
    const size_t from = at + wanted.size();
    return text.substr(from, text.find_first_of(L"\r\n", from) - from);
}

class ProfileRoadTest : public ShellTest::GameRoadTest {
protected:
    ProfileRoadTest()
    {
        SkipLogos();
        ShellTest::ResetControllersAndScenario();
        Tandry::ResetGameIni();
        Heard().clear();
        gProfiles = ProfilesFolder();
        mController = std::make_unique<RoadController>();
        Tandry::SetSceneService(&mScenes);
        mRoad.scriptPumpLimit = 20000;
    }
    ~ProfileRoadTest() override
    {
        mController.reset();
        ShellTest::ResetControllersAndScenario();
        Tandry::ResetGameIni();
        Heard().clear();
        gProfiles.clear();
    }

    // Players made on disk in this order, the last one current.
    void MakeProfiles(const std::vector<std::wstring>& names)
    {
        WithProfiles([&names](Tandry::ProfileManager& store) {
            for (const std::wstring& name : names)
                ASSERT_TRUE(store.CreateProfile(name));
            store.SelectProfile(names.back());
        });
    }

    std::wstring Text(const std::string& key) const { return LangText(mRoad.game, key); }

    // The player's file (profile1.prf, the second made) given a saved game,
    // as a player's file has, then cut in half behind its name; the cut
    // bytes.
    std::string CutInHalf(const std::wstring& name)
    {
        WithProfiles([&name](Tandry::ProfileManager& store) {
            const std::wstring current = store.GetCurrentName();
            store.SelectProfile(name);
            for (int level = 0; level < 20; ++level)
                store.SetValue("Levels", "level" + std::to_string(level), "done,120,3");
            store.SelectProfile(current);
        });
        const fs::path file = ProfilesFolder() / "profile1.prf";
        std::string bytes = TestSupport::ReadFile(file);
        const std::string stored = "=" + Tandry::WideStringToHex(name) + "\r\n";
        EXPECT_LT(bytes.find(stored) + stored.size(), bytes.size() / 2);
        bytes.resize(bytes.size() / 2);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        return bytes;
    }

    // Create, the proposal erased, the name typed and Enter.
    void CreateNamed(ScriptedInput& in, const std::string& name)
    {
        Press(in, "create");
        in.WhenDialogOpen(0).Run([] {});
        for (size_t i = 0; i < Text("DefaultProfileName").size(); ++i)
            in.PressKey(Platform::VK_BACK);
        in.Type(name).PressKey(Platform::VK_RETURN);
    }

    // The script of the run, which must end with every step taken.
    void RunWith(std::function<void(ScriptedInput&)> script)
    {
        mRoad.script = std::move(script);
        ASSERT_EQ(Run(), 0);
        ASSERT_TRUE(mRoad.scriptMade);
        EXPECT_EQ(mRoad.scriptPending, 0u) << "steps not taken";
        EXPECT_FALSE(mRoad.scriptTimedOut);
        for (const std::string& miss : mRoad.scriptMisses)
            ADD_FAILURE() << "missed " << miss;
    }

    // The menu's current level, loaded with the profile current at the menu.
    void LoadLevel(ScriptedInput& in)
    {
        in.When(MenuReady).Run([this] {
            Heard().clear();
            mController->SetCurrentName("moor");
            mController->GetCurrentLevel();
        });
    }
    void OpenScreen(ScriptedInput& in)
    {
        in.When(MenuReady).ClickWidget([] { return Menu()->buttons[kProfilesButton]; });
    }
    void Press(ScriptedInput& in, const std::string& button)
    {
        in.When(ScreenReady).ClickEntryOf<ProfileScreen>(Screen, "buttons/" + button + "/" + button + "_in");
    }
    void Choose(ScriptedInput& in, const std::wstring& name)
    {
        in.When(ScreenReady).ClickWidget([name] { return SlotOf(name); });
    }
    // The dialog's look, kept in shown.
    void Look(ScriptedInput& in)
    {
        in.WhenDialogOpen(0).Run([this] {
            TPsdEditDialog* dialog = NameDialog();
            shown.push_back({dialog->message, dialog->cancelButton != nullptr, dialog->editField != nullptr,
                             dialog->editField != nullptr ? dialog->editField->text : L"",
                             dialog->okButton->visible});
        });
    }
    void ClickOk(ScriptedInput& in) { in.WhenDialogOpen(0).ClickWidget(OkButton); }
    void ClickCancel(ScriptedInput& in)
    {
        in.WhenDialogOpen(0).ClickEntryOf<TPsdEditDialog>(NameDialog, "buttons/close/close_in");
    }
    void Finish(ScriptedInput& in, ScriptedInput::Condition when)
    {
        in.When(std::move(when)).Run([this] {
            menuName = Menu() != nullptr ? Menu()->playerName : L"(no menu)";
            screenAtEnd = Screen() != nullptr;
            currentAtEnd = Tandry::GetProfileManager().GetCurrentName();
        });
        in.CloseWindow();
    }

    std::unique_ptr<RoadController> mController;
    RoadScenes mScenes;
    std::vector<Shown> shown;
    std::vector<std::wstring> namesAfter;
    std::wstring menuName;
    bool screenAtEnd = false;
    std::wstring currentAtEnd;
};

// The bytes of a UTF-16 file with ASCII text, as narrow text.
std::string Utf16Ascii(const fs::path& file)
{
    const std::string bytes = TestSupport::ReadFile(file);
    std::string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += bytes[i];
    return text;
}

TEST_F(ProfileRoadTest, TheFirstStartAsksForTheDefaultNameAndEnterMakesThePlayer)
{
    const std::wstring proposal = Text("DefaultProfileName");
    ASSERT_FALSE(proposal.empty());
    bool startedHidden = false;
    RunWith([&](ScriptedInput& in) {
        in.WhenDialogOpen(0).Run([&] { startedHidden = Screen() != nullptr && Screen()->hidden; });
        Look(in);
        in.PressKey(Platform::VK_RETURN);
        Finish(in, MenuAlone);
    });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(startedHidden);
    EXPECT_EQ(shown[0].message, Text("ProfDlgCreateText"));
    EXPECT_FALSE(shown[0].hasCancel) << "the first profile cannot be refused";
    EXPECT_EQ(shown[0].field, proposal);
    EXPECT_EQ(menuName, proposal);
    EXPECT_EQ(currentAtEnd, proposal);

    EXPECT_TRUE(fs::exists(ProfilesFolder() / "profile0.prf"));
    EXPECT_TRUE(NameOnDisk(proposal));
    EXPECT_NE(Utf16Ascii(DataFolder() / "settings.ini").find("Profile=\"" + Tandry::WideToNarrow(proposal) + "\""),
              std::string::npos);
}

// With the default name taken the proposal numbers it; with five players
// there is no room. Cancel answers the two-button dialogs, OK the notice;
// nothing is made.
struct CreateCase {
    // Appended to the default name, for the players made before the start.
    std::vector<std::wstring> taken;
    const char* message;
    // Appended to the default name for the proposal; null for no field.
    const wchar_t* proposal;
};

void PrintTo(const CreateCase& c, std::ostream* out)
{
    *out << c.taken.size() << " taken, " << c.message;
}

class ProfileCreateRoadTest : public ProfileRoadTest, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(ProfileCreateRoadTest, CreateProposesTheFirstFreeNumberOrTellsThatThereIsNoRoom)
{
    const CreateCase& c = GetParam();
    const std::wstring base = Text("DefaultProfileName");
    ASSERT_FALSE(base.empty());
    ASSERT_LE(base.size(), 9u) << "the sample name leaves room for a number";
    std::vector<std::wstring> names;
    for (const std::wstring& suffix : c.taken)
        names.push_back(base + suffix);
    MakeProfiles(names);
    const bool twoButtons = c.proposal != nullptr;
    RunWith([&](ScriptedInput& in) {
        OpenScreen(in);
        Press(in, "create");
        Look(in);
        if (twoButtons)
            ClickCancel(in);
        else
            ClickOk(in);
        Finish(in, ScreenReady);
    });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, Text(c.message));
    EXPECT_EQ(shown[0].hasCancel, twoButtons);
    EXPECT_EQ(shown[0].edits, twoButtons);
    EXPECT_EQ(shown[0].field, twoButtons ? base + c.proposal : L"");
    EXPECT_TRUE(screenAtEnd) << "the answer leaves the screen open";
    EXPECT_EQ(currentAtEnd, names.back());
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(ProfilesFolder()))
        ++files;
    EXPECT_EQ(files, names.size()) << "no profile was made";
}

INSTANTIATE_TEST_SUITE_P(Taken, ProfileCreateRoadTest,
                         ::testing::Values(CreateCase{{L""}, "ProfDlgCreateText", L"2"},
                                           CreateCase{{L"", L"2"}, "ProfDlgCreateText", L"3"},
                                           CreateCase{{L"", L"2", L"3", L"4", L"5"}, "ProfDlgNoMoreText", nullptr}));

// The field refuses an eleventh character and a space, and what it holds is
// the name made.
TEST_F(ProfileRoadTest, TheNameFieldRefusesAnEleventhCharacterAndASpace)
{
    const std::wstring base = Text("DefaultProfileName");
    ASSERT_LT(base.size(), 10u);
    const std::wstring full = base + std::wstring(10 - base.size(), L'x');
    std::vector<std::wstring> fields;
    const auto field = [&fields](ScriptedInput& in) {
        in.WhenDialogOpen(0).Run([&fields] { fields.push_back(NameDialog()->editField->text); });
    };
    RunWith([&](ScriptedInput& in) {
        in.WhenDialogOpen(0).Type(std::string(10 - base.size(), 'x'));
        field(in);
        in.Type("y");
        field(in);
        in.PressKey(Platform::VK_BACK);
        field(in);
        in.Type(" ");
        field(in);
        in.Type("z");
        in.PressKey(Platform::VK_RETURN);
        Finish(in, MenuAlone);
    });
    const std::wstring shortened = full.substr(0, 9);
    EXPECT_EQ(fields, (std::vector<std::wstring>{full, full, shortened, shortened}));
    EXPECT_EQ(menuName, shortened + L"z");
    EXPECT_TRUE(NameOnDisk(shortened + L"z"));
}

// The copy's language table loses the key's line; the game then runs on its
// loose files, since the packs hold the table as built.
void DropLangLine(const fs::path& game, const std::string& key)
{
    fs::remove(game / "main.pak");
    fs::remove(game / "game.dat");
    const fs::path file = game / "res" / "lang.ini";
    std::string bytes = TestSupport::ReadFile(file);
    std::string wide;
    for (const char c : "\r\n" + key + "=") {
        if (c == '\0')
            break;
        wide += c;
        wide += '\0';
    }
    const size_t at = bytes.find(wide);
    ASSERT_NE(at, std::string::npos);
    const std::string lineEnd("\r\0\n\0", 4);
    const size_t end = bytes.find(lineEnd, at + wide.size());
    ASSERT_NE(end, std::string::npos);
    bytes.erase(at + 4, end - at);
    std::ofstream(file, std::ios::binary) << bytes;
}

// Without the text the field starts empty with no OK button, and Enter does
// nothing until a name is typed.
TEST_F(ProfileRoadTest, WithoutADefaultNameTheFieldIsEmptyAndEnterWaitsForAName)
{
    DropLangLine(mRoad.game, "DefaultProfileName");
    ASSERT_TRUE(Text("DefaultProfileName").empty());
    bool openAfterEnter = false;
    RunWith([&](ScriptedInput& in) {
        Look(in);
        in.PressKey(Platform::VK_RETURN);
        in.When([] { return true; }).Run([&] { openAfterEnter = NameDialog() != nullptr; });
        in.Type("Zed");
        Look(in);
        in.PressKey(Platform::VK_RETURN);
        Finish(in, MenuAlone);
    });
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].field, L"");
    EXPECT_FALSE(shown[0].okShown);
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(shown[1].field, L"Zed");
    EXPECT_TRUE(shown[1].okShown);
    EXPECT_EQ(menuName, L"Zed");
    EXPECT_TRUE(NameOnDisk(L"Zed"));
    EXPECT_FALSE(fs::exists(ProfilesFolder() / "profile1.prf"));
}

// Deleting the only, active player saves its level while its file is still
// there, leaves no player current and asks for a new one at once.
TEST_F(ProfileRoadTest, DeletingTheActivePlayerSavesItsGameFirstAndAsksForANewOneWhenItWasTheLast)
{
    MakeProfiles({L"Al"});
    std::wstring currentAfterDelete = L"(not seen)";
    std::wstring activeAfterDelete = L"(not seen)";
    RunWith([&](ScriptedInput& in) {
        LoadLevel(in);
        OpenScreen(in);
        Press(in, "delete");
        Look(in);
        in.ClickEntryOf<TPsdEditDialog>(NameDialog, "buttons/ok/ok_in");
        in.When([] { return Tandry::GetProfileManager().GetCurrentName().empty(); }).Run([&] {
            currentAfterDelete = Tandry::GetProfileManager().GetCurrentName();
            activeAfterDelete = Screen() != nullptr ? Screen()->activeName : L"(no screen)";
        });
        Look(in);
        in.Type("Bo");
        in.PressKey(Platform::VK_RETURN);
        Finish(in, MenuAlone);
    });
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].message, Text("ProfDlgDeleteText"));
    EXPECT_TRUE(shown[0].hasCancel);
    EXPECT_EQ(shown[1].message, Text("ProfDlgCreateText")) << "the create dialog at once";
    EXPECT_FALSE(shown[1].hasCancel);
    EXPECT_EQ(currentAfterDelete, L"");
    EXPECT_EQ(activeAfterDelete, L"");
    ASSERT_FALSE(Heard().empty());
    EXPECT_EQ(Heard().front(), "save moor as Al on disk");
    EXPECT_FALSE(NameOnDisk(L"Al"));
    EXPECT_EQ(menuName, Text("DefaultProfileName") + L"Bo");
}

// The bytes of every profile file, by file name.
std::map<std::string, std::string> ProfileFiles(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = TestSupport::ReadFile(entry.path());
    return files;
}

// Renaming onto another player's name tells the player and changes nothing;
// Escape in the two-button rename and delete dialogs cancels them.
TEST_F(ProfileRoadTest, RenameOntoAnExistingNameTellsAndEscapeCancelsTheQuestions)
{
    MakeProfiles({L"Bo", L"Al"});
    const std::map<std::string, std::string> before = ProfileFiles(ProfilesFolder());
    ASSERT_EQ(before.size(), 2u);
    RunWith([&](ScriptedInput& in) {
        OpenScreen(in);
        Press(in, "rename");
        Look(in);
        in.PressKey(Platform::VK_BACK).PressKey(Platform::VK_BACK).Type("Bo").PressKey(Platform::VK_RETURN);
        Look(in);
        ClickOk(in);
        Press(in, "rename");
        Look(in);
        in.Type("x").PressKey(Platform::VK_ESCAPE);
        Press(in, "delete");
        Look(in);
        in.PressKey(Platform::VK_ESCAPE);
        Finish(in, ScreenReady);
    });
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].message, Text("ProfDlgRenameText"));
    EXPECT_EQ(shown[0].field, L"Al") << "the selected, current player";
    EXPECT_TRUE(shown[0].hasCancel);
    EXPECT_EQ(shown[1].message, Text("ProfDlgExistsText"));
    EXPECT_FALSE(shown[1].hasCancel);
    EXPECT_EQ(shown[2].message, Text("ProfDlgRenameText"));
    EXPECT_EQ(shown[3].message, Text("ProfDlgDeleteText"));
    EXPECT_TRUE(screenAtEnd);
    EXPECT_EQ(currentAtEnd, L"Al");
    const std::map<std::string, std::string> after = ProfileFiles(ProfilesFolder());
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after.at("profile0.prf"), before.at("profile0.prf")) << "Bo's file";
    EXPECT_TRUE(NameOnDisk(L"Al"));
    EXPECT_FALSE(NameOnDisk(L"Alx"));
}

// The renamed current player stays current, the menu names it, and its
// file and the settings hold the new name after the final write.
TEST_F(ProfileRoadTest, RenamingTheActivePlayerKeepsItActive)
{
    MakeProfiles({L"Bo", L"Al"});
    std::wstring currentAfterRename;
    RunWith([&](ScriptedInput& in) {
        LoadLevel(in);
        OpenScreen(in);
        Press(in, "rename");
        in.WhenDialogOpen(0).PressKey(Platform::VK_BACK).PressKey(Platform::VK_BACK).Type("Cy");
        in.PressKey(Platform::VK_RETURN);
        in.When(ScreenReady).Run([&] { currentAfterRename = Tandry::GetProfileManager().GetCurrentName(); });
        Press(in, "close");
        Finish(in, MenuAlone);
    });
    EXPECT_EQ(currentAfterRename, L"Cy");
    EXPECT_EQ(menuName, L"Cy");
    EXPECT_EQ(currentAtEnd, L"Cy");
    // Only the game's own save as it closes, with the new name current.
    ASSERT_EQ(Heard().size(), 1u) << Heard().back();
    EXPECT_EQ(Heard()[0].rfind("save moor as Cy ", 0), 0u) << Heard()[0];
    const std::map<std::string, std::string> after = ProfileFiles(ProfilesFolder());
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NE(after.at("profile1.prf").find("=" + Tandry::WideStringToHex(L"Cy")), std::string::npos);
    EXPECT_FALSE(NameOnDisk(L"Al"));
    EXPECT_NE(Utf16Ascii(DataFolder() / "settings.ini").find("Profile=\"Cy\""), std::string::npos);
}

// After the active player is deleted nothing is selected: Back, Escape and
// a click beside the panel each tell the player to choose, and the screen
// stays; Escape does nothing in that one-button notice.
TEST_F(ProfileRoadTest, WithNothingSelectedBackEscapeAndTheBackdropTellThePlayerToChoose)
{
    MakeProfiles({L"Bo", L"Al"});
    bool openAfterEscape = false;
    RunWith([&](ScriptedInput& in) {
        OpenScreen(in);
        Press(in, "delete");
        ClickOk(in);
        Press(in, "close");
        Look(in);
        ClickOk(in);
        in.When(ScreenReady).PressKey(Platform::VK_ESCAPE);
        Look(in);
        in.PressKey(Platform::VK_ESCAPE);
        in.When([] { return true; }).Run([&] { openAfterEscape = NameDialog() != nullptr; });
        ClickOk(in);
        // Twice: the backdrop asks again after its first notice.
        for (int click = 0; click < 2; ++click) {
            in.When(ScreenReady).ClickAt(kBesideX, kBesideY);
            Look(in);
            ClickOk(in);
        }
        Finish(in, ScreenReady);
    });
    ASSERT_EQ(shown.size(), 4u);
    for (const Shown& notice : shown) {
        EXPECT_EQ(notice.message, Text("ProfDlgAnyProfileText"));
        EXPECT_FALSE(notice.hasCancel);
    }
    EXPECT_TRUE(openAfterEscape) << "Escape leaves a one-button notice open";
    EXPECT_TRUE(screenAtEnd);
    EXPECT_EQ(currentAtEnd, L"");
    EXPECT_EQ(menuName, L"Al") << "the menu learns a name only when the screen closes";
}

// Closing with another player chosen saves the old player's level before
// the new one loads, and the menu names it, by Back, by Escape or by a
// click beside the panel; closing with the same player loads nothing.
enum class CloseBy { Back, Escape, Beside };

struct CloseCase {
    const wchar_t* choose;  // null: no other player chosen
    CloseBy by;
};

void PrintTo(const CloseCase& c, std::ostream* out)
{
    const char* const ways[] = {"Back", "Escape", "beside"};
    *out << (c.choose != nullptr ? "another chosen, " : "the same, ") << ways[static_cast<int>(c.by)];
}

class ProfileCloseRoadTest : public ProfileRoadTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ProfileCloseRoadTest, ClosingAppliesTheChoice)
{
    const CloseCase& c = GetParam();
    MakeProfiles({L"Bo", L"Al"});
    std::vector<std::string> heardAtClose;
    RunWith([&](ScriptedInput& in) {
        LoadLevel(in);
        OpenScreen(in);
        if (c.choose != nullptr)
            Choose(in, c.choose);
        if (c.by == CloseBy::Beside)
            in.When(ScreenReady).ClickAt(kBesideX, kBesideY);
        else if (c.by == CloseBy::Escape)
            in.When(ScreenReady).PressKey(Platform::VK_ESCAPE);
        else
            Press(in, "close");
        in.When(MenuAlone).Run([&] { heardAtClose = Heard(); });
        Finish(in, MenuAlone);
    });
    EXPECT_TRUE(shown.empty());
    const std::wstring chosen = c.choose != nullptr ? c.choose : L"Al";
    EXPECT_EQ(menuName, chosen);
    EXPECT_EQ(currentAtEnd, chosen);
    if (c.choose == nullptr) {
        EXPECT_TRUE(heardAtClose.empty()) << heardAtClose.front();
    } else {
        // The old player's level first, then every scene state and the
        // pools with the new player current.
        const std::string as = " as " + Tandry::WideToNarrow(c.choose);
        ASSERT_GE(heardAtClose.size(), 2u);
        EXPECT_EQ(heardAtClose.front(), "save moor as Al on disk");
        EXPECT_EQ(heardAtClose.back(), "pools" + as);
        for (size_t i = 1; i + 1 < heardAtClose.size(); ++i)
            EXPECT_TRUE(heardAtClose[i].starts_with("scene ") && heardAtClose[i].ends_with(as)) << heardAtClose[i];
    }
    EXPECT_NE(Utf16Ascii(DataFolder() / "settings.ini").find("Profile=\"" + Tandry::WideToNarrow(chosen) + "\""),
              std::string::npos);
    if (c.choose != nullptr) {
        EXPECT_NE(TestSupport::ReadFile(ProfilesFolder() / "profile1.prf").find("moor=saved"), std::string::npos)
            << "Al's level state in Al's file";
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, ProfileCloseRoadTest,
                         ::testing::Values(CloseCase{L"Bo", CloseBy::Back}, CloseCase{L"Bo", CloseBy::Escape},
                                           CloseCase{L"Bo", CloseBy::Beside}, CloseCase{nullptr, CloseBy::Back},
                                           CloseCase{nullptr, CloseBy::Escape}, CloseCase{nullptr, CloseBy::Beside}));

// Deleting the active player leaves none current, so closing the window
// with the screen still open writes nothing into the other player's file.
TEST_F(ProfileRoadTest, AfterDeletingTheActivePlayerClosingTheWindowLeavesTheOtherPlayersFileAlone)
{
    MakeProfiles({L"Bo", L"Al"});
    const std::string boBefore = TestSupport::ReadFile(ProfilesFolder() / "profile0.prf");
    ASSERT_NE(boBefore.find("=" + Tandry::WideStringToHex(L"Bo")), std::string::npos);
    RunWith([&](ScriptedInput& in) {
        LoadLevel(in);
        OpenScreen(in);
        Press(in, "delete");
        ClickOk(in);
        Finish(in, [] { return ScreenReady() && Tandry::GetProfileManager().GetCurrentName().empty(); });
    });
    EXPECT_TRUE(screenAtEnd);
    EXPECT_EQ(currentAtEnd, L"");
    EXPECT_EQ(Heard(), std::vector<std::string>{"save moor as Al on disk"});
    EXPECT_EQ(TestSupport::ReadFile(ProfilesFolder() / "profile0.prf"), boBefore) << "Bo's file, byte for byte";
    EXPECT_FALSE(fs::exists(ProfilesFolder() / "profile1.prf"));
}

// A name longer than typing allows, from a file, shows in its slot, also
// when a deletion moves it, and can be chosen, renamed and deleted.
TEST_F(ProfileRoadTest, ALongNameFromAFileShowsInItsSlotAndCanBeChosenRenamedAndDeleted)
{
    const std::wstring longName = L"Zachariah123";
    MakeProfiles({longName, L"Bo", L"Al"});
    std::vector<std::vector<std::wstring>> slots;
    const auto keepSlots = [&slots](ScriptedInput& in) {
        in.When(ScreenReady).Run([&slots] { slots.push_back(SlotNames()); });
    };
    std::wstring menuAfterChoice;
    std::wstring currentAfterRename;
    RunWith([&](ScriptedInput& in) {
        OpenScreen(in);
        keepSlots(in);
        Choose(in, L"Bo");
        Press(in, "delete");
        ClickOk(in);
        keepSlots(in);
        Choose(in, longName);
        Press(in, "close");
        in.When(MenuAlone).Run([&] { menuAfterChoice = Menu()->playerName; });
        OpenScreen(in);
        Press(in, "rename");
        Look(in);
        in.Type("Zed").PressKey(Platform::VK_RETURN);
        in.When(ScreenReady).Run([&] { currentAfterRename = Tandry::GetProfileManager().GetCurrentName(); });
        keepSlots(in);
        Press(in, "delete");
        ClickOk(in);
        keepSlots(in);
        Choose(in, L"Al");
        Press(in, "close");
        Finish(in, MenuAlone);
    });
    const std::wstring none;
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_EQ(slots[0], (std::vector<std::wstring>{L"Al", L"Bo", longName, none, none}));
    EXPECT_EQ(slots[1], (std::vector<std::wstring>{L"Al", longName, none, none, none})) << "after Bo's deletion";
    EXPECT_EQ(slots[2], (std::vector<std::wstring>{L"Al", L"Zed", none, none, none}));
    EXPECT_EQ(slots[3], (std::vector<std::wstring>{L"Al", none, none, none, none}));
    EXPECT_EQ(menuAfterChoice, longName);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].field, L"") << "a name the field refuses is not proposed";
    EXPECT_EQ(currentAfterRename, L"Zed");
    EXPECT_EQ(menuName, L"Al");
    EXPECT_TRUE(NameOnDisk(L"Al"));
    for (const std::wstring& gone : {longName, std::wstring(L"Bo"), std::wstring(L"Zed")})
        EXPECT_FALSE(NameOnDisk(gone)) << Tandry::WideToNarrow(gone);
}

// Closing the window while the delete question waits ends the wait without
// a Yes: nothing is deleted, and the current player is still current.
TEST_F(ProfileRoadTest, ClosingTheWindowDuringTheDeleteQuestionDeletesNothing)
{
    MakeProfiles({L"Bo", L"Al"});
    const std::string boBefore = TestSupport::ReadFile(ProfilesFolder() / "profile0.prf");
    RunWith([&](ScriptedInput& in) {
        OpenScreen(in);
        Press(in, "delete");
        in.WhenDialogOpen(0).CloseWindow();
    });
    EXPECT_TRUE(NameOnDisk(L"Al"));
    EXPECT_EQ(TestSupport::ReadFile(ProfilesFolder() / "profile0.prf"), boBefore);
    EXPECT_NE(Utf16Ascii(DataFolder() / "settings.ini").find("Profile=\"Al\""), std::string::npos);
}

// The current player's file cut in half: the check fails, the notice names
// the player, and the menu shows the profile screen with nothing chosen.
// Back asks for a choice, also with the damaged player chosen; another
// player closes it. The damaged file is never written.
TEST_F(ProfileRoadTest, ADamagedCurrentPlayerShowsTheScreenAndItsFileIsLeftAsItIs)
{
    MakeProfiles({L"Bo", L"Al"});
    const std::string damaged = CutInHalf(L"Al");
    std::vector<std::wstring> boxes;
    mRoad.onPlatformEnd = [&boxes](Platform::HeadlessPlatform& platform) {
        for (const auto& box : platform.Dialogs().GetBoxes())
            boxes.push_back(box.text);
    };
    bool shownWhole = false;
    std::wstring selectedAtStart = L"(not seen)";
    RunWith([&](ScriptedInput& in) {
        in.When([] { return ScreenReady() && !Screen()->hidden; }).Run([&] {
            shownWhole = true;
            for (Tandry::TProfileItem* slot : Screen()->Slots())
                shownWhole = shownWhole && slot->visible;
            selectedAtStart = Screen()->selectedName;
        });
        Press(in, "close");
        Look(in);
        ClickOk(in);
        Choose(in, L"Al");
        in.When(ScreenReady).PressKey(Platform::VK_ESCAPE);
        Look(in);
        ClickOk(in);
        Choose(in, L"Bo");
        Press(in, "close");
        Finish(in, MenuAlone);
    });
    EXPECT_TRUE(shownWhole) << "the screen's slots and buttons show";
    EXPECT_EQ(selectedAtStart, L"");
    ASSERT_EQ(shown.size(), 2u);
    for (const Shown& notice : shown)
        EXPECT_EQ(notice.message, Text("ProfDlgAnyProfileText"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"Bad CRC: \"profile1.prf\" (Al)");
    EXPECT_EQ(menuName, L"Bo");
    EXPECT_EQ(currentAtEnd, L"Bo");
    EXPECT_EQ(TestSupport::ReadFile(ProfilesFolder() / "profile1.prf"), damaged) << "after the game's final write";
}

// The damaged player can be removed; its file goes with it.
TEST_F(ProfileRoadTest, ADamagedPlayerCanBeRemoved)
{
    MakeProfiles({L"Bo", L"Al"});
    CutInHalf(L"Al");
    const fs::path alFile = ProfilesFolder() / "profile1.prf";
    RunWith([&](ScriptedInput& in) {
        in.When([] { return ScreenReady() && !Screen()->hidden; }).Run([] {});
        Choose(in, L"Al");
        Press(in, "delete");
        ClickOk(in);
        Choose(in, L"Bo");
        Press(in, "close");
        Finish(in, MenuAlone);
    });
    EXPECT_EQ(menuName, L"Bo");
    EXPECT_FALSE(fs::exists(alFile));
    EXPECT_FALSE(NameOnDisk(L"Al"));
}

// Removing a chosen player who is not the active one chooses the active
// one again, so Back closes at once.
TEST_F(ProfileRoadTest, RemovingAnotherChosenPlayerChoosesTheActiveOneAgain)
{
    MakeProfiles({L"Bo", L"Al"});
    std::wstring selectedAfter = L"(not seen)";
    bool slotSelected = false;
    RunWith([&](ScriptedInput& in) {
        OpenScreen(in);
        Choose(in, L"Bo");
        Press(in, "delete");
        ClickOk(in);
        in.When(ScreenReady).Run([&] {
            selectedAfter = Screen()->selectedName;
            for (Tandry::TProfileItem* slot : Screen()->Slots())
                if (slot->name == L"Al")
                    slotSelected = slot->selected;
        });
        Press(in, "close");
        Finish(in, MenuAlone);
    });
    EXPECT_EQ(selectedAfter, L"Al");
    EXPECT_TRUE(slotSelected);
    EXPECT_TRUE(shown.empty()) << "no notice to choose";
    EXPECT_EQ(menuName, L"Al");
    EXPECT_FALSE(NameOnDisk(L"Bo"));
}

// What the files would hold if the game were killed at that moment.
struct Kept {
    std::vector<std::wstring> names;
    std::wstring current;
};

// A start of the game on a copy of the data folder, as after a kill: the
// store as it finds the files, without any write of its own.
Kept RestartOn(const fs::path& dataFolder)
{
    Platform::InstallHeadlessPlatform();
    const std::wstring root = Tandry::WidenString(dataFolder.string());
    Tandry::gGameDataDir = root;
    Tandry::gProfilesDir = root + L"\\profiles\\";
    Kept kept;
    {
        Tandry::ProfileManager store;
        store.GetProfileNames(kept.names);
        kept.current = store.GetCurrentName();
    }
    Tandry::ResetGameFolders();
    Platform::ResetPlatform();
    return kept;
}

// Each confirmed change reaches the files at once: a kill right after
// creating, renaming, choosing or removing a player loses none of them.
TEST_F(ProfileRoadTest, EachConfirmedChangeOfPlayersSurvivesAKillRightAfterIt)
{
    MakeProfiles({L"Bo", L"Al"});
    const fs::path kills = mScratch.Path() / "kills";
    const auto killHere = [&](ScriptedInput& in, ScriptedInput::Condition when, const std::string& name) {
        in.When(std::move(when)).Run([this, kills, name] {
            fs::create_directories(kills / name);
            fs::copy(DataFolder(), kills / name, fs::copy_options::recursive);
        });
    };
    RunWith([&](ScriptedInput& in) {
        OpenScreen(in);
        CreateNamed(in, "Cy");
        killHere(in, MenuAlone, "created");
        OpenScreen(in);
        Press(in, "rename");
        in.WhenDialogOpen(0).PressKey(Platform::VK_BACK).PressKey(Platform::VK_BACK).Type("Di");
        in.PressKey(Platform::VK_RETURN);
        killHere(in, [] { return ScreenReady() && SlotOf(L"Di") != nullptr; }, "renamed");
        Choose(in, L"Bo");
        Press(in, "close");
        killHere(in, MenuAlone, "chosen");
        OpenScreen(in);
        Choose(in, L"Al");
        Press(in, "delete");
        ClickOk(in);
        killHere(in, [] { return ScreenReady() && SlotOf(L"Al") == nullptr; }, "removed");
        Finish(in, ScreenReady);
    });
    const struct {
        const char* kill;
        std::vector<std::wstring> names;
        std::wstring current;
    } cases[] = {
        {"created", {L"Al", L"Bo", L"Cy"}, L"Cy"},
        {"renamed", {L"Al", L"Bo", L"Di"}, L"Di"},
        {"chosen", {L"Al", L"Bo", L"Di"}, L"Bo"},
        {"removed", {L"Bo", L"Di"}, L"Bo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kill);
        ASSERT_TRUE(fs::exists(kills / c.kill));
        const Kept kept = RestartOn(kills / c.kill);
        EXPECT_EQ(kept.names, c.names);
        EXPECT_EQ(kept.current, c.current);
    }
}

// With a data folder that cannot be written, the player is told once that
// the new player cannot be kept, and plays on with it; the debug output
// names the file as the file system spells it.
TEST_F(ProfileRoadTest, APlayerThatCannotBeWrittenIsToldOnceAndTheGameGoesOn)
{
    MakeProfiles({L"Al"});
    Tandry::ResetSaveTroubleNotices();
    std::string debug;
    mRoad.onPlatformEnd = [&debug](Platform::HeadlessPlatform& platform) { debug = platform.Debug().GetAll(); };
    RunWith([&](ScriptedInput& in) {
        in.When(MenuReady).Run([] { Platform::SafeWrite::SetFaultForTests(Platform::SafeWrite::Fault::Write); });
        OpenScreen(in);
        CreateNamed(in, "Cy");
        Look(in);
        ClickOk(in);
        in.When(MenuAlone).Run([] {});
        OpenScreen(in);
        Press(in, "rename");
        in.WhenDialogOpen(0).PressKey(Platform::VK_BACK).PressKey(Platform::VK_BACK).Type("Di");
        in.PressKey(Platform::VK_RETURN);
        in.When([] { return ScreenReady() && SlotOf(L"Di") != nullptr; }).Run([] {
            Platform::SafeWrite::SetFaultForTests(Platform::SafeWrite::Fault::None);
        });
        Press(in, "close");
        Finish(in, MenuAlone);
    });
    Platform::SafeWrite::SetFaultForTests(Platform::SafeWrite::Fault::None);
    Tandry::ResetSaveTroubleNotices();
    ASSERT_EQ(shown.size(), 1u) << "one notice for the cause";
    EXPECT_EQ(shown[0].message, Text("ProfDlgNoSaveText"));
    EXPECT_FALSE(shown[0].hasCancel);
    EXPECT_EQ(menuName, L"Di");
    EXPECT_TRUE(NameOnDisk(L"Di")) << "written by the final write once the folder took it";
    const size_t line = debug.find("ProfileManager: cannot write \"");
    ASSERT_NE(line, std::string::npos) << debug;
    const std::string path = debug.substr(line, debug.find('\n', line) - line);
    EXPECT_EQ(path.find('\\'), std::string::npos) << path;
    EXPECT_NE(path.find(ProfilesFolder().string() + "/profile"), std::string::npos) << path;
}

// The new player's notice answered with Return closes as OK does, and the
// game goes on: the screen opens again and the player is the new one.
TEST_F(ProfileRoadTest, TheNewPlayersNoticeClosesWithReturnAndTheGameGoesOn)
{
    MakeProfiles({L"Al"});
    Tandry::ResetSaveTroubleNotices();
    RunWith([&](ScriptedInput& in) {
        in.When(MenuReady).Run([] { Platform::SafeWrite::SetFaultForTests(Platform::SafeWrite::Fault::Write); });
        OpenScreen(in);
        CreateNamed(in, "Cy");
        Look(in);
        in.WhenDialogOpen(0).PressKey(Platform::VK_RETURN);
        in.When(MenuAlone).Run([] {});
        OpenScreen(in);
        in.When(ScreenReady).Run([this] {
            for (const std::wstring& name : SlotNames())
                if (!name.empty())
                    namesAfter.push_back(name);
        });
        Press(in, "close");
        in.When(MenuAlone).Run([] { Platform::SafeWrite::SetFaultForTests(Platform::SafeWrite::Fault::None); });
        Finish(in, MenuAlone);
    });
    Tandry::ResetSaveTroubleNotices();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, Text("ProfDlgNoSaveText"));
    EXPECT_EQ(namesAfter, (std::vector<std::wstring>{L"Al", L"Cy"}));
    EXPECT_EQ(menuName, L"Cy");
    EXPECT_TRUE(NameOnDisk(L"Cy")) << "written by the final write once the folder took it";
}

// Settings that cannot be written: closing the options tells the player
// once, by Escape as by any other way out, and the game goes on.
TEST_F(ProfileRoadTest, SettingsThatCannotBeWrittenAreToldOnce)
{
    MakeProfiles({L"Al"});
    Tandry::ResetSaveTroubleNotices();
    const auto optionsOpen = [] { return MenuReady() && Menu()->optionsPanel != nullptr && NoDialog(); };
    const auto optionsGone = [] { return MenuAlone() && Menu()->optionsPanel == nullptr; };
    RunWith([&](ScriptedInput& in) {
        in.When(MenuReady).Run([this] { mRoad.platform->Registry().FailWrites(true); });
        for (int round = 0; round < 2; ++round) {
            in.When(optionsGone).ClickWidget([] { return Menu()->buttons[MainMenu::kOptionsId]; });
            in.When([optionsOpen] { return optionsOpen() && Menu()->optionsPanel->alpha == 1.0f; })
                .PressKey(Platform::VK_ESCAPE);
            if (round == 0) {
                Look(in);
                ClickOk(in);
            }
        }
        in.When(optionsGone).Run([this] { mRoad.platform->Registry().FailWrites(false); });
        Finish(in, optionsGone);
    });
    Tandry::ResetSaveTroubleNotices();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, Text("OptionsNoSaveText"));
    EXPECT_FALSE(shown[0].hasCancel);
}

} // namespace
