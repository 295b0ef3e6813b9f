// The hidden-object board on the sample's attic, started from the study's open
// hatch on the game object (made current at once, as the first board of a
// game is): the start and its resume value, clicks, misses and their
// penalty, the pointer push, hints, the win handed back to the study, the
// result dialog and the way back, and a software frame.
#include "app/AppTestSupport.h"
#include "audio/SoundBank.h"
#include "game/app/BoardRegistry.h"
#include "game/app/GameApp.h"
#include "game/app/SceneStarter.h"
#include "game/animation/ProcessList.h"
#include "game/boards/InGameMenu.h"
#include "game/controls/DarkBack.h"
#include "game/hog/DeferredImageQueue.h"
#include "game/hog/GameControllerISpy.h"
#include "game/hog/HintSpot.h"
#include "game/hog/HogMessageCodes.h"
#include "game/hog/HogRequest.h"
#include "game/hog/ISpy.h"
#include "game/hog/MakeHiddenObjectBoard.h"
#include "game/hog/MessageParam.h"
#include "game/hog/Sprite.h"
#include "game/hog/StartHiddenObjectGame.h"
#include "game/hog/TLevel.h"
#include "game/hog/TPaintElement.h"
#include "game/hog/TPicture.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/PlayerInfo.h"
#include "game/quest/QstActionContext.h"
#include "game/quest/QstItem.h"
#include "game/quest/QstItemState.h"
#include "game/quest/QstPoolData.h"
#include "game/quest/QstTrashDialog.h"
#include "game/quest/QstTutorial.h"
#include "game/quest/QstTutorialBox.h"
#include "game/sound/UiSound.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "particles/cGlobalParticles.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "resources/ini/GameIni.h"
#include "resources/images/ImageWriters.h"
#include "resources/ini/IniDocument.h"
#include "tests/game/support/AtticRoad.h"
#include "tests/game/support/SampleSceneFixture.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using Tandry::ISpy;
using Tandry::TPaintElement;

// Every code it is given, in order.
class CodeLog : public Tandry::TMessenger {
public:
    explicit CodeLog(std::initializer_list<int> heard)
    {
        for (const int code : heard)
            Subscribe(this, code);
    }
    void OnMessage(int code, TMessenger*, Tandry::MessageParam*) override { codes.push_back(code); }
    std::vector<int> codes;
};

class HogBoardTest : public ShellTest::SampleSceneFixture {
protected:
    void SetUp() override
    {
        SampleSceneFixture::SetUp();
        Tandry::ResetSkipHog();
        Tandry::ResetBoardRegistry();
        Tandry::ResetISpyDrawSettings();
        Tandry::SetSceneStarter([this](const std::string& sceneName) { questScenes.push_back(sceneName); });
        Tandry::ResetUiSoundBank();
        sounds.giveInstances = true;
        Tandry::SoundBank& bank = Tandry::GetUiSoundBank();
        bank.SetSoundManager(&sounds);
        Tandry::NarrowIniDocument::Load("res\\sounds.ini", bank.document);
    }
    void TearDown() override
    {
        // The board goes while the player data its compass shows lives.
        DropBoard(started.Game());
        Tandry::FreeAllProcesses();
        Tandry::ResetUiSoundBank();
        Tandry::ResetBoardRegistry();
        Tandry::ResetSceneStarter();
        Tandry::ResetSkipHog();
        Tandry::ResetISpyDrawSettings();
        Tandry::cGlobalParticles::Instance().ResetForTests();
        SampleSceneFixture::TearDown();
    }

    static void DropBoard(Tandry::GameApp& game)
    {
        Tandry::BaseBoard* board = game.mCurrentBoard;
        if (board == nullptr)
            return;
        if (board->parent != nullptr)
            board->parent->RemoveWidget(board);
        game.mCurrentBoard = nullptr;
        if (game.mNextBoard == board)
            game.mNextBoard = nullptr;
        delete board;
    }
    Tandry::QstScene* Study()
    {
        Controller().SetCurrentName("study");
        return Controller().GetCurrent();
    }
    // The study's hatch opened and clicked: the ToHOG action starts the attic.
    ISpy* StartFromHatch()
    {
        Tandry::QstScene* study = Study();
        Tandry::QstItem* hatch = study->FindItem("hatch");
        EXPECT_NE(hatch, nullptr);
        if (hatch == nullptr)
            return nullptr;
        hatch->SetState("open", true);
        study->RunActionsGroup(hatch, "hatch.open_OnClick", true, true);
        return dynamic_cast<ISpy*>(started.Game().mCurrentBoard);
    }
    std::vector<std::string> Played()
    {
        std::vector<std::string> names;
        for (const auto& play : sounds.played)
            names.push_back(play.file.substr(play.file.find_last_of('\\') + 1));
        sounds.played.clear();
        return names;
    }
    // Every listed object found, one click each, until none is left.
    static int FindAll(ISpy& board)
    {
        int clicks = 0;
        for (TPaintElement* element = NextFind(board); element != nullptr && clicks < 40;
             element = NextFind(board)) {
            int x = 0;
            int y = 0;
            ShellTest::AtticRoad::PointFinding(board, element, x, y);
            board.MouseDown(x, y, 1);
            ++clicks;
        }
        return clicks;
    }
    static TPaintElement* NextFind(ISpy& board)
    {
        for (TPaintElement* element : board.picture->GetElements()) {
            int x = 0;
            int y = 0;
            if (!element->inactive && element->IsClickable() &&
                ShellTest::AtticRoad::PointFinding(board, element, x, y))
                return element;
        }
        return nullptr;
    }
    // A point of the picture no element takes.
    static void MissPoint(ISpy& board, int& x, int& y)
    {
        for (y = 10; y < 590; y += 7)
            for (x = 10; x < 1014; x += 7)
                if (board.picture->FindElementAt(x, y) == nullptr)
                    return;
        ADD_FAILURE() << "no empty point";
    }
    static Platform::HeadlessWindowSystem& Windows()
    {
        return dynamic_cast<Platform::HeadlessWindowSystem&>(Platform::GetPlatform().GetWindows());
    }

    AppTest::RecordingSoundManager sounds{Platform::WindowHandle(), false};
    std::vector<std::string> questScenes;
};

TEST_F(HogBoardTest, TheOpenHatchSwitchesToTheAtticBoardAndRecordsTheResumeValue)
{
    ISpy* board = StartFromHatch();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetName(), "HOG");
    EXPECT_FALSE(board->wantsLoadingScreen);
    EXPECT_TRUE(board->loaded);
    // Every queued picture was loaded with the switch.
    EXPECT_EQ(Tandry::GetDeferredImageQueue().Count(), 0);
    ASSERT_NE(board->picture, nullptr);
    EXPECT_EQ(board->picture->GetName(), "attic");
    EXPECT_EQ(Profile("Main", "LastScene"),
              "hog:attic,study,hatch.open_OnClick_00_WinHOG,study:hatch,0,hairpin,1,hairpin");
    EXPECT_EQ(board->GetMusicKey(), "glen");
    // The hog item's record is listed first.
    ASSERT_FALSE(board->picture->GetNotepad().GetRecords().empty());
    EXPECT_TRUE(board->picture->IsStarted());
}

TEST_F(HogBoardTest, WithSkipHogTheHairpinIsInThePoolAtOnceAndNoBoardIsMade)
{
    std::string settings = TestSupport::ReadFile(folder.Path() / "res" / "game.ini");
    settings.replace(settings.find("[Game]\n"), 7, "[Game]\nSkipHOG=1\n");
    Tandry::gGameIni.Clear();
    Tandry::gGameIni.LoadText(settings);
    EXPECT_EQ(StartFromHatch(), nullptr);
    Tandry::QstScene* study = Study();
    Tandry::QstItem* hairpin = study->FindItem("hairpin");
    EXPECT_TRUE(study->GetActionContext()->GetPool()->HasItem(hairpin));
    EXPECT_EQ(study->FindItem("hatch")->currentState->name, "searched");
}

// The level and its picture: the picture is named by the level name up to
// its first "/".
TEST_F(HogBoardTest, ALevelNameWithASlashPlaysThePictureBeforeIt)
{
    Tandry::HogRequest request;
    request.returnScene = "study";
    request.hogItem = "hairpin";
    ISpy* board = Tandry::MakeHiddenObjectBoard("attic/2", request);
    ASSERT_NE(board->picture, nullptr);
    EXPECT_EQ(board->picture->GetName(), "attic");
    EXPECT_EQ(board->picture->GetLevel()->name, "attic/2");
    EXPECT_EQ(Profile("Main", "LastScene"), "hog:attic,study,,,0,hairpin,0");
    delete board;
}

TEST_F(HogBoardTest, OnlyASingleLeftClickCountsAndAMissShowsTheRedCursorForASecond)
{
    ISpy* board = StartFromHatch();
    ASSERT_NE(board, nullptr);
    CodeLog log({Tandry::kHogMiss, Tandry::kHogItemFound});
    Played();
    TPaintElement* target = NextFind(*board);
    ASSERT_NE(target, nullptr);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(ShellTest::AtticRoad::PointFinding(*board, target, x, y));
    // A double click and a right click do nothing.
    board->MouseDown(x, y, 2);
    board->MouseDown(x, y, -1);
    EXPECT_TRUE(log.codes.empty());
    EXPECT_TRUE(board->picture->GetTaken().empty());

    int mx = 0;
    int my = 0;
    MissPoint(*board, mx, my);
    board->MouseDown(mx, my, 1);
    EXPECT_EQ(Played(), std::vector<std::string>{"mouse_miss"});
    EXPECT_EQ(log.codes, std::vector<int>{Tandry::kHogMiss});
    EXPECT_TRUE(board->busy);
    EXPECT_EQ(started.Game().mCursorType, 2);
    Tandry::UpdateProcesses(0.6f);
    // A further miss restarts the second.
    board->MouseDown(mx, my, 1);
    Tandry::UpdateProcesses(0.6f);
    EXPECT_TRUE(board->busy);
    Tandry::UpdateProcesses(0.5f);
    EXPECT_FALSE(board->busy);
    EXPECT_EQ(started.Game().mCursorType, 1);

    // A find: taken, counted down, 43, then the sound.
    log.codes.clear();
    Played();
    const std::wstring text = target->itemText;
    int before = 0;
    for (const auto& record : board->picture->GetNotepad().GetRecords())
        if (record.itemText == text)
            before = record.count;
    board->MouseDown(x, y, 1);
    EXPECT_EQ(log.codes, std::vector<int>{Tandry::kHogItemFound});
    EXPECT_EQ(board->picture->GetTaken().back(), target);
    for (const auto& record : board->picture->GetNotepad().GetRecords()) {
        if (record.itemText == text) {
            EXPECT_EQ(record.count, before - 1);
        }
    }
    EXPECT_EQ(Played(), std::vector<std::string>{"trash_remove"});
}

TEST_F(HogBoardTest, TheLeaveZoneReturnsToTheStudyWithoutAResultAndTheCursorShowsIt)
{
    ISpy* board = StartFromHatch();
    ASSERT_NE(board, nullptr);
    const int top = board->picture->GetNotepad().y;
    const int edge = board->height - (board->height - top) / 2;
    EXPECT_FALSE(board->IsInLeaveZone(edge - 1));
    EXPECT_TRUE(board->IsInLeaveZone(edge));
    board->MouseMove(500, edge);
    EXPECT_EQ(started.Game().mCursorType, 3);
    board->MouseMove(500, 100);
    EXPECT_EQ(started.Game().mCursorType, 1);
    board->MouseDown(500, edge, 1);
    EXPECT_EQ(questScenes, std::vector<std::string>{"study"});
    EXPECT_EQ(Study()->FindItem("hatch")->currentState->name, "open");
    EXPECT_FALSE(board->won);
}

TEST_F(HogBoardTest, FourQuickMissesPushThePointerAlongACirclingLine)
{
    ISpy* board = StartFromHatch();
    ASSERT_NE(board, nullptr);
    Tandry::WidgetManager& manager = *started.Game().mWidgetManager;
    manager.mouseX = 512;
    manager.mouseY = 384;
    int mx = 0;
    int my = 0;
    MissPoint(*board, mx, my);
    for (int miss = 0; miss < 3; ++miss) {
        board->MouseDown(mx, my, 1);
        board->UpdateBoard(0.5f);
    }
    EXPECT_FALSE(board->pushRunning);
    board->MouseDown(mx, my, 1);
    ASSERT_TRUE(board->pushRunning);
    const Tandry::Point start = board->pushStart;
    const Tandry::Point target = board->pushTarget;
    EXPECT_EQ(start.x, 512);
    EXPECT_EQ(start.y, 384);
    // The target lies 300 pixels away, each coordinate truncated.
    const double reach = std::hypot(target.x - start.x, target.y - start.y);
    EXPECT_NEAR(reach, 300.0, 2.0);
    // A second 53 while it runs changes nothing.
    Tandry::BroadcastCode(nullptr, Tandry::kHogTooManyMisses);
    EXPECT_EQ(board->pushTarget.x, target.x);

    Platform::WinPoint at;
    ASSERT_TRUE(Windows().GetCursorPos(at));
    const Platform::WinPoint from = at;
    const size_t before = Windows().GetSetCursorPosCalls().size();
    for (int update = 0; update < 400 && board->pushRunning; ++update)
        board->UpdateBoard(0.01f);
    EXPECT_FALSE(board->pushRunning);
    EXPECT_GT(Windows().GetSetCursorPosCalls().size(), before + 10);
    ASSERT_TRUE(Windows().GetCursorPos(at));
    // At the end: the line's end, and 100 further along it, where two and
    // a half turns of the 50-pixel circle leave the pointer.
    const double dx = target.x - start.x;
    const double dy = target.y - start.y;
    const double length = std::hypot(dx, dy);
    EXPECT_NEAR(at.x - from.x, dx + 100.0 * dx / length, 2.0);
    EXPECT_NEAR(at.y - from.y, dy + 100.0 * dy / length, 2.0);
}

TEST_F(HogBoardTest, TheAllowedQuartersFollowTheRoomAroundTheMouse)
{
    ISpy* board = StartFromHatch();
    ASSERT_NE(board, nullptr);
    Tandry::WidgetManager& manager = *started.Game().mWidgetManager;
    struct Case {
        int x;
        int y;
        std::vector<int> quarters;
    };
    // Quarters: 0 (+x, +y), 1 (−x, +y), 2 (−x, −y), 3 (+x, −y).
    for (const Case& c : {Case{100, 100, {0}}, Case{900, 700, {2}}, Case{512, 384, {0, 1, 2, 3}}}) {
        std::vector<int> seen;
        for (int draw = 0; draw < 60; ++draw) {
            manager.mouseX = c.x;
            manager.mouseY = c.y;
            board->pushRunning = false;
            Tandry::BroadcastCode(nullptr, Tandry::kHogTooManyMisses);
            ASSERT_TRUE(board->pushRunning);
            const int dx = board->pushTarget.x - c.x;
            const int dy = board->pushTarget.y - c.y;
            const int quarter = dx >= 0 ? (dy >= 0 ? 0 : 3) : (dy >= 0 ? 1 : 2);
            if (std::find(seen.begin(), seen.end(), quarter) == seen.end())
                seen.push_back(quarter);
        }
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, c.quarters) << c.x << "," << c.y;
    }
    board->pushRunning = false;
}

TEST_F(HogBoardTest, AHintSpotPulsesItsElementAndASecondHintClearsTheFirst)
{
    ISpy* board = StartFromHatch();
    ASSERT_NE(board, nullptr);
    CodeLog log({Tandry::kHogHintRequested, Tandry::kHogHintShowing, Tandry::kHogShowHintOn});
    EXPECT_TRUE(board->RequestHint());
    // The picture answers 37 with 38 and 39 inside its delivery.
    std::vector<int> codes = log.codes;
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<int>{Tandry::kHogHintRequested, Tandry::kHogHintShowing,
                                       Tandry::kHogShowHintOn}));
    ASSERT_EQ(board->hintSpots.size(), 1u);
    TPaintElement* first = board->hintSpots[0]->target;
    board->UpdateBoard(0.5f);
    EXPECT_EQ(first->highlight, 0xFEFEFEFEu);
    board->UpdateBoard(0.25f);
    EXPECT_EQ(first->highlight, 0xB4B4B4B4u);

    // Another element's hint: the first loses its highlight.
    TPaintElement* other = nullptr;
    for (TPaintElement* element : board->picture->GetElements())
        if (element != first && !element->inactive && element->IsClickable())
            other = element;
    ASSERT_NE(other, nullptr);
    Tandry::MessageParam param(other);
    Tandry::BroadcastMessage(nullptr, Tandry::kHogShowHintOn, &param);
    EXPECT_EQ(first->highlight, 0u);
    ASSERT_EQ(board->hintSpots.size(), 1u);
    EXPECT_EQ(board->hintSpots[0]->target, other);

    // Finding it removes its spot.
    int x = 0;
    int y = 0;
    ASSERT_TRUE(ShellTest::AtticRoad::PointFinding(*board, other, x, y));
    board->MouseDown(x, y, 1);
    EXPECT_TRUE(board->hintSpots.empty());
    EXPECT_EQ(other->highlight, 0u);
}

TEST_F(HogBoardTest, TheLastFindWinsAndTheBoardGoesBackToTheStudyWithTheHairpin)
{
    ISpy* board = StartFromHatch();
    ASSERT_NE(board, nullptr);
    Played();
    EXPECT_GT(FindAll(*board), 0);
    ASSERT_TRUE(board->won);
    const std::vector<std::string> played = Played();
    ASSERT_GE(played.size(), 2u);
    // The win runs within the last click, before its own sound.
    EXPECT_EQ(played[played.size() - 2], "win_cheme");
    EXPECT_EQ(played.back(), "trash_remove");

    Tandry::QstScene* study = Study();
    Tandry::QstItem* hairpin = study->FindItem("hairpin");
    EXPECT_TRUE(study->GetActionContext()->GetPool()->HasItem(hairpin));
    EXPECT_EQ(hairpin->currentState->name, "pool");
    EXPECT_EQ(study->FindItem("hatch")->currentState->name, "searched");
    EXPECT_EQ(Profile("Main", "LastScene"), "scene:study");
    EXPECT_FALSE(board->picture->GetLevel()->IsStarted());

    // After the win the leave zone is closed.
    EXPECT_FALSE(board->IsInLeaveZone(board->height - 1));
    // 2.0 s later the prize's dialog.
    const auto dialog = [board]() -> Tandry::QstTrashDialog* {
        for (Tandry::Widget* child : board->children)
            if (auto* found = dynamic_cast<Tandry::QstTrashDialog*>(child))
                return found;
        return nullptr;
    };
    board->UpdateBoard(1.5f);
    EXPECT_EQ(dialog(), nullptr);
    board->UpdateBoard(0.5f);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(questScenes.empty());
    // Its close leads 0.1 s later to the study.
    board->leaveRequested = true;
    board->UpdateBoard(0.05f);
    EXPECT_TRUE(questScenes.empty());
    board->UpdateBoard(0.05f);
    EXPECT_EQ(questScenes, std::vector<std::string>{"study"});
}

TEST_F(HogBoardTest, AFrameShowsThePictureTheHudAndTheCountOfOpenRecords)
{
    ISpy* board = StartFromHatch();
    ASSERT_NE(board, nullptr);
    Tandry::MemoryImage frame;
    frame.Create(1024, 768);
    const auto pixel = [&frame](int x, int y) { return frame.GetBits()[y * 1024 + x] & 0xFFFFFFu; };
    // The scene controller's current level stays as it is while the board
    // draws.
    Tandry::QstScene* study = Study();
    ASSERT_EQ(Controller().CurrentOrNull(), study);
    {
        Tandry::Graphics g(&frame);
        board->Draw(&g);
    }
    EXPECT_EQ(Controller().CurrentOrNull(), study);
    // The bottom strip is black; the picture is drawn.
    EXPECT_EQ(pixel(512, 765), 0u);
    EXPECT_NE(pixel(512, 300), 0u);

    const std::filesystem::path review = std::filesystem::path(MOORGLEN_LAYOUT_REVIEW) / "hog";
    std::filesystem::create_directories(review);
    EXPECT_TRUE(Tandry::SavePngToFile((review / "attic-board.png").string(), {1024, 768, frame.GetBits()}));
}

TEST_F(HogBoardTest, TheMenuOpensOnThePressAndEscapeChangesNothing)
{
    ISpy* board = StartFromHatch();
    ASSERT_NE(board, nullptr);
    const auto count = [board]() {
        int menus = 0;
        int backdrops = 0;
        for (Tandry::Widget* child : board->children) {
            menus += dynamic_cast<Tandry::InGameMenu*>(child) != nullptr ? 1 : 0;
            backdrops += dynamic_cast<Tandry::DarkBack*>(child) != nullptr ? 1 : 0;
        }
        return std::pair{menus, backdrops};
    };
    const size_t children = board->children.size();
    board->KeyDown(27);
    EXPECT_EQ(board->children.size(), children);
    // The press alone opens it, over its backdrop, above the HUD.
    board->OnButtonDown(ISpy::kMenuButtonId, 0);
    EXPECT_EQ(count(), (std::pair{1, 1}));
    for (Tandry::Widget* child : board->children) {
        if (dynamic_cast<Tandry::InGameMenu*>(child) != nullptr) {
            EXPECT_EQ(child->zOrder, ISpy::kMenuZOrder);
        }
    }
    // Its options call opens the options panel over a second backdrop.
    board->OpenOptions();
    EXPECT_EQ(count().second, 2);
}

TEST_F(HogBoardTest, TheTipsShowOnceEachAndSetTheirProfileFlags)
{
    Tandry::PlayerInfo& player = Tandry::GetGameControllerCommon().GetPlayerInfo();
    player.showTutorial = true;
    ISpy* board = StartFromHatch();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->tutorial, nullptr);
    ASSERT_NE(board->tutorial->GetShownBox(), nullptr);
    EXPECT_EQ(board->tutorial->GetShownBox()->textId, "tut03");
    EXPECT_TRUE(player.tutorialHogItems);
    EXPECT_FALSE(player.tutorialHogHint);

    // "tut06" once more than half of the records are done.
    const auto& records = board->picture->GetNotepad().GetRecords();
    const auto done = [&records]() {
        int finished = 0;
        for (const auto& record : records)
            finished += record.count == 0 ? 1 : 0;
        return finished;
    };
    while (!player.tutorialHogHint) {
        TPaintElement* element = NextFind(*board);
        ASSERT_NE(element, nullptr);
        EXPECT_LE(done() * 2, static_cast<int>(records.size()));
        int x = 0;
        int y = 0;
        ASSERT_TRUE(ShellTest::AtticRoad::PointFinding(*board, element, x, y));
        board->MouseDown(x, y, 1);
    }
    EXPECT_GT(done() * 2, static_cast<int>(records.size()));
    ASSERT_NE(board->tutorial->GetShownBox(), nullptr);
    EXPECT_EQ(board->tutorial->GetShownBox()->textId, "tut06");
}

TEST_F(HogBoardTest, ASecondEntryShowsNoFirstTip)
{
    Tandry::PlayerInfo& player = Tandry::GetGameControllerCommon().GetPlayerInfo();
    player.showTutorial = true;
    player.tutorialHogItems = true;
    ISpy* board = StartFromHatch();
    ASSERT_NE(board, nullptr);
    // The tutorial is made for the second tip; no box shows yet.
    ASSERT_NE(board->tutorial, nullptr);
    EXPECT_EQ(board->tutorial->GetShownBox(), nullptr);
}

} // namespace
