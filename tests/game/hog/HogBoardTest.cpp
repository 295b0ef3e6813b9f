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
#include "game/controls/TGameButton.h"
#include "game/controls/HintWidget.h"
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
#include "game/quest/actions/QstActionContext.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/guide/QstTrashDialog.h"
#include "game/quest/guide/QstTutorial.h"
#include "game/quest/guide/QstTutorialBox.h"
#include "game/sound/UiSound.h"
#include "graphics/context/Graphics.h"
#include "game/hog/TNotepad.h"
#include "graphics/display/DDImage.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/display/D3DInterface.h"
#include "graphics/display/DDInterface.h"
#include "platform/ddraw/DDrawConstants.h"
#include "platform/ddraw/DDrawInterfaces.h"
#include "particles/Particles.h"
#include "particles/GlobalParticleRef.h"
#include "particles/cGlobalParticles.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "resources/ini/GameIni.h"
#include "resources/images/ImageWriters.h"
#include "resources/ini/IniDocument.h"
#include "resources/ini/LangTable.h"
#include "game/app/GlobalResources.h"
#include "tests/game/support/AtticRoad.h"
#include "tests/game/support/EffectReach.h"
#include "tests/game/support/SampleSceneFixture.h"
#include "tests/game/support/TipPanelPlace.h"
#include "tests/support/BuildPaths.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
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
        started.DropBoard();
        Tandry::FreeAllProcesses();
        Tandry::ResetUiSoundBank();
        Tandry::ResetBoardRegistry();
        Tandry::ResetSceneStarter();
        Tandry::ResetSkipHog();
        Tandry::ResetISpyDrawSettings();
        Tandry::cGlobalParticles::Instance().ResetForTests();
        SampleSceneFixture::TearDown();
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
    // Objects found, one click each, until the second tip is due; the check
    // runs before each find.
    static void FindUntilTheHintTip(ISpy& board, const std::function<void()>& beforeEachFind = {})
    {
        const Tandry::PlayerInfo& player = Tandry::GetGameControllerCommon().GetPlayerInfo();
        while (!player.tutorialHogHint) {
            TPaintElement* element = NextFind(board);
            ASSERT_NE(element, nullptr);
            if (beforeEachFind)
                beforeEachFind();
            int x = 0;
            int y = 0;
            ASSERT_TRUE(ShellTest::AtticRoad::PointFinding(board, element, x, y));
            board.MouseDown(x, y, 1);
        }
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
        int x = 0;
        int y = 0;
        return ShellTest::AtticRoad::NextFindOn(board, x, y);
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
    // Where the widget manager has the mouse.
    void PutMouseAt(int x, int y)
    {
        Tandry::WidgetManager& manager = *started.Game().mWidgetManager;
        manager.mouseX = x;
        manager.mouseY = y;
    }
    static Platform::HeadlessWindowSystem& Windows()
    {
        return dynamic_cast<Platform::HeadlessWindowSystem&>(Platform::GetPlatform().GetWindows());
    }

    // The game's [Game] settings with these keys put in place of its own
    // (an empty value leaves the key out); the board reads them again.
    void UseGameSettings(const std::vector<std::pair<std::string, std::string>>& keys)
    {
        std::string settings = TestSupport::ReadFile(folder.Path() / "res" / "game.ini");
        std::string added;
        for (const auto& [key, value] : keys) {
            const size_t at = settings.find("\n" + key + "=");
            if (at != std::string::npos)
                settings.erase(at + 1, settings.find('\n', at + 1) - at);
            if (!value.empty())
                added += key + "=" + value + "\n";
        }
        settings.replace(settings.find("[Game]\n"), 7, "[Game]\n" + added);
        Tandry::gGameIni.Clear();
        Tandry::gGameIni.LoadText(settings);
        Tandry::ResetISpyDrawSettings();
    }
    static void SetItemsLeftText(const std::wstring& text)
    {
        Tandry::WideIniDocument& table = Tandry::GetLangTable();
        table.FindOrAddKey(table.FindOrAddSection(L"Interface"), L"GameItemsLeft").SetValue(text);
    }
    // One software frame of the board, then whatever the test draws over it.
    static std::vector<uint32_t> Frame(ISpy& board, const std::function<void(Tandry::Graphics&)>& over = {})
    {
        Tandry::MemoryImage frame;
        frame.Create(1024, 768);
        {
            Tandry::Graphics g(&frame);
            board.Draw(&g);
            if (over)
                over(g);
        }
        return std::vector<uint32_t>(frame.GetBits(), frame.GetBits() + 1024 * 768);
    }
    // One frame of the board on the game's 3D display, read back from its
    // target surface: a plain memory image draws glyphs white whatever the
    // colour, the display tints them.
    std::vector<uint32_t> DisplayFrame(ISpy& board)
    {
        Tandry::GameApp& game = started.Game();
        Tandry::Image* screen = game.mWidgetManager->drawImage;
        {
            Tandry::Graphics g(screen);
            board.Draw(&g);
        }
        Tandry::DDInterface* display = game.mDDInterface;
        display->mD3DInterface->Flush();
        std::vector<uint32_t> pixels(static_cast<size_t>(screen->mWidth) * screen->mHeight);
        Platform::DDSURFACEDESC desc{};
        desc.dwSize = sizeof desc;
        if (display->mDrawSurface->Lock(nullptr, &desc, Platform::DDLOCK_WAIT, nullptr) != Platform::DD_OK) {
            ADD_FAILURE() << "the display did not lock";
            return pixels;
        }
        for (int y = 0; y < screen->mHeight; ++y) {
            const auto* row = static_cast<const uint8_t*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch;
            std::memcpy(&pixels[static_cast<size_t>(y) * screen->mWidth], row, static_cast<size_t>(screen->mWidth) * 4);
        }
        display->mDrawSurface->Unlock(nullptr);
        for (uint32_t& pixel : pixels)
            pixel = 0xFF000000u | (pixel & 0xFFFFFFu);
        return pixels;
    }

    // The panel's records fade in as they are drawn: drawn until they stand.
    static void SettleThePanel(ISpy& board)
    {
        for (int draw = 0; draw < 25; ++draw)
            Frame(board);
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

// A level whose picture folder is missing would be a black board with
// nothing to find: the board goes back to the scene at its first update.
TEST_F(HogBoardTest, ALevelNamingAMissingPictureGoesBackToTheScene)
{
    auto& platform = dynamic_cast<Platform::HeadlessPlatform&>(Platform::GetPlatform());
    Tandry::HogRequest request;
    request.returnScene = "study";
    request.hogItem = "hairpin";
    ISpy* board = Tandry::MakeHiddenObjectBoard("cellar", request);
    ASSERT_NE(board->picture, nullptr);
    started.Game().SwitchBoard(board);
    ASSERT_EQ(started.Game().mCurrentBoard, board);
    EXPECT_TRUE(questScenes.empty());
    board->Update();
    EXPECT_EQ(questScenes, std::vector<std::string>{"study"});
    board->Update();
    EXPECT_EQ(questScenes, std::vector<std::string>{"study"});
    const std::vector<std::string> lines = platform.Debug().GetTexts();
    ASSERT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("cellar") != std::string::npos; }),
              1)
        << platform.Debug().GetAll();
    EXPECT_FALSE(board->won);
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
    PutMouseAt(512, 384);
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

// The hint's effect stays by the one object it means, and long enough to be
// seen: nothing of it reaches further from the object's middle than an
// object of the attic is wide, and it shows for four seconds.
TEST_F(HogBoardTest, TheHintsEffectStaysByItsObjectLongEnoughToBeSeen)
{
    ISpy* board = StartFromHatch();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->RequestHint());
    ASSERT_EQ(board->hintSpots.size(), 1u);
    ASSERT_NE(board->hintSpots[0]->effect, nullptr);
    const auto* effect = dynamic_cast<const Tandry::Particles*>(board->hintSpots[0]->effect->effect);
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->GetImage(), nullptr);
    float middle[2] = {0.0f, 0.0f};
    effect->GetPosition(middle);
    const ShellTest::EffectReach seen =
        ShellTest::MeasureEffect(*effect, middle[0], middle[1], 10.0f, [board](float dt) { board->UpdateBoard(dt); });
    EXPECT_LE(seen.reach, 64.0f);
    EXPECT_GE(seen.lastShown, 4.0f);
}

// A player clicks an object where it is seen, its middle too: a thin
// object's middle may lie between its strokes. Every object counts as
// listed, as any of them may be.
TEST_F(HogBoardTest, AClickAtTheMiddleOfWhatIsSeenOfEachObjectFindsIt)
{
    ISpy* board = StartFromHatch();
    ASSERT_NE(board, nullptr);
    const Tandry::Rect& area = board->picture->GetArea();
    for (const std::unique_ptr<TPaintElement>& element : board->picture->GetFindables())
        element->SetInactive(false);
    int objects = 0;
    for (const std::unique_ptr<TPaintElement>& element : board->picture->GetFindables()) {
        if (!element->IsClickable())
            continue;
        SCOPED_TRACE(element->name);
        ++objects;
        const Tandry::Sprite* sprite = element->current;
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(sprite->image, nullptr);
        Tandry::MemoryImage& image = *sprite->image;
        const uint32_t* bits = image.GetBits();
        // What a player sees: the pixels of at least a quarter's cover.
        int left = image.mWidth;
        int top = image.mHeight;
        int right = -1;
        int bottom = -1;
        for (int y = 0; y < image.mHeight; ++y)
            for (int x = 0; x < image.mWidth; ++x)
                if ((bits[static_cast<size_t>(y) * image.mWidth + x] >> 24) >= 64) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, left) << "nothing of it is seen";
        const Tandry::Point place = element->GetPosition();
        const int x = area.x + place.x + (left + right) / 2;
        const int y = area.y + place.y + (top + bottom) / 2;
        ASSERT_FALSE(board->IsInLeaveZone(y));
        const TPaintElement* found = board->picture->FindElementAt(x, y);
        EXPECT_EQ(found, element.get()) << "a click at " << x << "," << y << " finds "
                                        << (found != nullptr ? found->name : std::string("nothing"));
    }
    EXPECT_GT(objects, 0);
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
    // The HUD paints the strip at the screen's foot; the picture is drawn.
    EXPECT_NE(pixel(512, 765), 0u);
    EXPECT_NE(pixel(512, 300), 0u);

    const std::filesystem::path review = std::filesystem::path(BuildPaths::LayoutReview()) / "hog";
    std::filesystem::create_directories(review);
    EXPECT_TRUE(Tandry::SavePngToFile((review / "attic-board.png").string(), {1024, 768, frame.GetBits()}));
}

// The board fills its black only around the picture its backdrop replaces
// unseen: a frame is the same whatever the image held before, as a frame
// on a whole black fill is.
TEST_F(HogBoardTest, AFrameDoesNotDependOnWhatTheImageHeldBefore)
{
    ISpy* board = StartFromHatch();
    ASSERT_NE(board, nullptr);
    SettleThePanel(*board);
    std::vector<uint32_t> frames[2];
    for (int held = 0; held < 2; ++held) {
        Tandry::MemoryImage frame;
        frame.Create(1024, 768);
        uint32_t* bits = frame.GetBits();
        for (size_t i = 0; i < size_t{1024} * 768; ++i)
            bits[i] = held == 0 ? 0xFF000000u : static_cast<uint32_t>(i * 2654435761u) | 0x01010101u;
        frame.MarkBitsChanged();
        {
            Tandry::Graphics g(&frame);
            const Tandry::Rect spared = board->picture->ReplacedArea(g);
            EXPECT_GT(int64_t{spared.width} * spared.height, 1024 * 500) << "the backdrop should spare most of the fill";
            board->Draw(&g);
        }
        frames[held].assign(frame.GetBits(), frame.GetBits() + size_t{1024} * 768);
    }
    EXPECT_TRUE(frames[0] == frames[1]);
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
    FindUntilTheHintTip(*board, [&] { EXPECT_LE(done() * 2, static_cast<int>(records.size())); });
    EXPECT_GT(done() * 2, static_cast<int>(records.size()));
    ASSERT_NE(board->tutorial->GetShownBox(), nullptr);
    EXPECT_EQ(board->tutorial->GetShownBox()->textId, "tut06");
}

// The boards' tips stand while the player searches: neither a tip's box nor
// its arrow may hide a thing the list can ask for (the list is drawn anew
// each time, so every findable thing counts), nor the list on its panel; and
// each panel lies on the screen with its text inside its inner line.
TEST_F(HogBoardTest, EachTipKeepsOffEveryThingTheListCanAskForAndOffTheList)
{
    Tandry::PlayerInfo& player = Tandry::GetGameControllerCommon().GetPlayerInfo();
    player.showTutorial = true;
    ISpy* board = StartFromHatch();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->tutorial, nullptr);
    const Tandry::Rect& area = board->picture->GetArea();
    std::vector<std::pair<std::string, Tandry::Rect>> things;
    for (const std::unique_ptr<TPaintElement>& element : board->picture->GetFindables()) {
        const bool listable = std::any_of(element->itemNames.begin(), element->itemNames.end(),
                                          [](const std::string& item) { return !item.empty(); });
        if (!listable || element->current == nullptr)
            continue;
        const Tandry::Point place = element->GetPosition();
        const Tandry::Rect& source = element->current->sourceRect;
        things.emplace_back(element->name,
                            Tandry::Rect(area.x + place.x, area.y + place.y, source.width, source.height));
    }
    ASSERT_GE(things.size(), 6u);
    const Tandry::TNotepad& panel = board->picture->GetNotepad();
    things.emplace_back("the list", Tandry::Rect(panel.x, panel.y, panel.width, panel.height));

    const auto expectClear = [&things, board](Tandry::QstTutorialBox& box) {
        SCOPED_TRACE(box.textId);
        ShellTest::ExpectTipPanelPlaced(box, board->width, board->height);
        ASSERT_NE(box.backImage, nullptr);
        ASSERT_NE(box.arrowImage, nullptr);
        const Tandry::Rect back(box.x + box.backAt.x, box.y + box.backAt.y, box.backImage->mWidth,
                                box.backImage->mHeight);
        const Tandry::Rect arrow(box.x + box.arrowAt.x, box.y + box.arrowAt.y, box.arrowImage->mWidth,
                                 box.arrowImage->mHeight);
        for (const auto& [name, place] : things) {
            EXPECT_TRUE(Tandry::Rect::Intersection(back, place).width <= 0 ||
                        Tandry::Rect::Intersection(back, place).height <= 0)
                << "the box covers " << name;
            EXPECT_TRUE(Tandry::Rect::Intersection(arrow, place).width <= 0 ||
                        Tandry::Rect::Intersection(arrow, place).height <= 0)
                << "the arrow covers " << name;
        }
    };
    ASSERT_NE(board->tutorial->GetShownBox(), nullptr);
    expectClear(*board->tutorial->GetShownBox());
    FindUntilTheHintTip(*board);
    ASSERT_NE(board->tutorial->GetShownBox(), nullptr);
    EXPECT_EQ(board->tutorial->GetShownBox()->textId, "tut06");
    expectClear(*board->tutorial->GetShownBox());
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

// The box counts a hundredth of a second per frame.
TEST_F(HogBoardTest, EachTipClosesItselfAfterFiveSeconds)
{
    Tandry::PlayerInfo& player = Tandry::GetGameControllerCommon().GetPlayerInfo();
    player.showTutorial = true;
    ISpy* board = StartFromHatch();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->tutorial, nullptr);
    const auto waitOut = [board](const std::string& textId) {
        Tandry::QstTutorialBox* box = board->tutorial->GetShownBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->textId, textId);
        for (int frame = 0; frame < 495; ++frame)
            box->Update();
        EXPECT_FALSE(box->closing);
        for (int frame = 0; frame < 10; ++frame)
            box->Update();
        EXPECT_TRUE(box->closing);
        // Then it fades out and goes.
        for (int frame = 0; frame < 60 && board->tutorial->GetShownBox() == box; ++frame)
            box->Update();
        EXPECT_EQ(board->tutorial->GetShownBox(), nullptr);
    };
    waitOut("tut03");
    FindUntilTheHintTip(*board);
    waitOut("tut06");
}

// The text's pixels: those that differ from the frame without it; each
// lies between what was under it and the text's colour, and the glyphs'
// cores show the colour itself.
TEST_F(HogBoardTest, TheItemsLeftTextTakesTheNotepadColourWithAnAlphaOfZeroReadAsOpaque)
{
    ISpy* board = StartFromHatch();
    ASSERT_NE(board, nullptr);
    SettleThePanel(*board);
    started.Game().Set3DAcceleration(true, true);
    if (!started.Game().mDDInterface->mIs3D)
        GTEST_SKIP() << "no 3D display";
    struct Case {
        std::string setting;
        uint32_t colour;
    };
    for (const Case& c : {Case{"FF00FF00", 0xFF00FF00u}, Case{"0000FF00", 0xFF00FF00u}, Case{"", 0xFF000000u},
                          Case{"FF2040C0", 0xFF2040C0u}}) {
        SCOPED_TRACE(c.setting);
        // Over the picture, where the text shows against something.
        UseGameSettings({{"Notepad", c.setting}, {"GameItemsLeftPos", "400,300"}});
        SetItemsLeftText(L"");
        const std::vector<uint32_t> bare = DisplayFrame(*board);
        SetItemsLeftText(L"Left: %d");
        const std::vector<uint32_t> shown = DisplayFrame(*board);
        int changed = 0;
        int cores = 0;
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] == bare[i])
                continue;
            ++changed;
            cores += shown[i] == c.colour ? 1 : 0;
            const int x = static_cast<int>(i % 1024);
            const int y = static_cast<int>(i / 1024);
            // The box is 120 wide; the glyphs stand on and around its top.
            EXPECT_TRUE(x >= 400 && x < 520 && y >= 260 && y < 340) << x << "," << y;
            for (const int shift : {0, 8, 16}) {
                const int under = static_cast<int>((bare[i] >> shift) & 0xFFu);
                const int ink = static_cast<int>((c.colour >> shift) & 0xFFu);
                const int got = static_cast<int>((shown[i] >> shift) & 0xFFu);
                EXPECT_GE(got, std::min(under, ink) - 1) << x << "," << y << " channel " << shift;
                EXPECT_LE(got, std::max(under, ink) + 1) << x << "," << y << " channel " << shift;
            }
        }
        EXPECT_GT(changed, 20);
        EXPECT_GT(cores, 0);
    }
}

TEST_F(HogBoardTest, APlaceOfOneNumberPutsTheItemsLeftTextAtTheCorner)
{
    ISpy* board = StartFromHatch();
    ASSERT_NE(board, nullptr);
    SettleThePanel(*board);
    SetItemsLeftText(L"Left: %d");
    UseGameSettings({{"GameItemsLeftPos", "0,0"}});
    const std::vector<uint32_t> corner = Frame(*board);
    UseGameSettings({{"GameItemsLeftPos", "5"}});
    EXPECT_TRUE(Frame(*board) == corner);
    UseGameSettings({{"GameItemsLeftPos", "400,300"}});
    EXPECT_FALSE(Frame(*board) == corner);
}

// Drawn as the game would draw the expected text itself at that place.
TEST_F(HogBoardTest, TheItemsLeftTextFormatsOnlyASingleIntegerConversion)
{
    ISpy* board = StartFromHatch();
    ASSERT_NE(board, nullptr);
    SettleThePanel(*board);
    UseGameSettings({{"Notepad", "FFFFFFFF"}, {"GameItemsLeftPos", "400,300"}});
    const int open = board->picture->GetLevel()->CountOpenRecords();
    ASSERT_GT(open, 1);
    struct Case {
        std::wstring text;
        std::wstring drawn;
    };
    for (const Case& c : {Case{L"Left: %d", L"Left: " + std::to_wstring(open)}, Case{L"%s %d", L"%s %d"},
                          Case{L"%d of %d", L"%d of %d"}, Case{L"100%% %i", L"100% " + std::to_wstring(open)}}) {
        SCOPED_TRACE(Tandry::WideToNarrow(c.text));
        SetItemsLeftText(c.text);
        const std::vector<uint32_t> shown = Frame(*board);
        SetItemsLeftText(L"");
        const std::vector<uint32_t> expected = Frame(*board, [&c](Tandry::Graphics& g) {
            g.SetColor(Tandry::Color(255, 255, 255, 255));
            g.SetFont(Tandry::FONT_CORBEL);
            g.DrawStringJustified(c.drawn, 400, 300, 120, 0);
        });
        EXPECT_TRUE(shown == expected);
    }
}

// A record of two cups stays 1 in the count until both are found.
TEST_F(HogBoardTest, TheItemsLeftCountCountsRecordsNotObjects)
{
    ISpy* board = StartFromHatch();
    ASSERT_NE(board, nullptr);
    Tandry::TLevel* level = board->picture->GetLevel();
    const auto& records = board->picture->GetNotepad().GetRecords();
    const auto open = [&records]() {
        int count = 0;
        for (const auto& record : records)
            count += record.count != 0 ? 1 : 0;
        return count;
    };
    EXPECT_EQ(level->CountOpenRecords(), open());
    // A record of more than one object, when the level listed one.
    const Tandry::TNotepad::TRecord* several = nullptr;
    for (const auto& record : records)
        if (record.count > 1)
            several = &record;
    if (several == nullptr)
        GTEST_SKIP() << "no record of several objects in this draw";
    const std::wstring text = several->itemText;
    const int before = level->CountOpenRecords();
    while (several->count > 0) {
        TPaintElement* element = nullptr;
        for (TPaintElement* candidate : board->picture->GetElements())
            if (candidate->itemText == text && !candidate->inactive)
                element = candidate;
        ASSERT_NE(element, nullptr);
        int x = 0;
        int y = 0;
        ASSERT_TRUE(ShellTest::AtticRoad::PointFinding(*board, element, x, y));
        board->MouseDown(x, y, 1);
        EXPECT_EQ(level->CountOpenRecords(), several->count > 0 ? before : before - 1);
    }
}

// The hint's particles show only inside the picture, whatever the element.
TEST_F(HogBoardTest, AHintEffectNeverDrawsOutsideThePicture)
{
    ISpy* board = StartFromHatch();
    ASSERT_NE(board, nullptr);
    SettleThePanel(*board);
    const Tandry::Rect area = board->picture->GetArea();
    TPaintElement* target = NextFind(*board);
    ASSERT_NE(target, nullptr);
    Tandry::MessageParam param(target);
    Tandry::BroadcastMessage(nullptr, Tandry::kHogShowHintOn, &param);
    ASSERT_EQ(board->hintSpots.size(), 1u);
    ASSERT_NE(board->hintSpots[0]->effect, nullptr);
    // As for an object on the picture's bottom edge.
    const float edge[2] = {512.0f, static_cast<float>(area.y + area.height - 2)};
    board->hintSpots[0]->effect->SetPosition(edge);
    int inside = 0;
    for (int step = 0; step < 40; ++step) {
        board->UpdateBoard(0.05f);
        ASSERT_EQ(board->hintSpots.size(), 1u);
        // The same frame without the spot's effect.
        std::unique_ptr<Tandry::HintSpot> spot = std::move(board->hintSpots[0]);
        board->hintSpots.clear();
        const std::vector<uint32_t> without = Frame(*board);
        board->hintSpots.push_back(std::move(spot));
        const std::vector<uint32_t> with = Frame(*board);
        for (size_t i = 0; i < with.size(); ++i) {
            if (with[i] == without[i])
                continue;
            const int x = static_cast<int>(i % 1024);
            const int y = static_cast<int>(i / 1024);
            const bool inPicture = x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
            ASSERT_TRUE(inPicture) << x << "," << y << " at step " << step;
            inside += y >= area.y + area.height - 4 ? 1 : 0;
        }
    }
    // The effect did draw, up to the edge.
    EXPECT_GT(inside, 0);
}

// The frame picture lies over the HUD's controls: where the compass and the
// menu button show, a click must reach them and not the frame.
TEST_F(HogBoardTest, TheCompassAndTheMenuButtonTakeTheClicksOnThemOverTheFrame)
{
    ISpy* board = StartFromHatch();
    ASSERT_NE(board, nullptr);
    Tandry::Widget* menu = nullptr;
    for (Tandry::Widget* child : board->children)
        if (dynamic_cast<Tandry::TGameButton*>(child) != nullptr)
            menu = child;
    for (Tandry::Widget* control : {static_cast<Tandry::Widget*>(board->hintWidget), menu}) {
        ASSERT_NE(control, nullptr);
        const Tandry::Point at = control->GetAbsPos();
        // Every point of its middle third that the control's own picture takes.
        int taken = 0;
        for (int y = control->height / 3; y < control->height * 2 / 3; ++y)
            for (int x = control->width / 3; x < control->width * 2 / 3; ++x) {
                if (!control->HitTestPoint(x, y))
                    continue;
                ++taken;
                int localX = 0;
                int localY = 0;
                EXPECT_EQ(started.Game().mWidgetManager->GetWidgetAt(at.x + x, at.y + y, &localX, &localY), control)
                    << at.x + x << "," << at.y + y;
            }
        EXPECT_GT(taken, 0);
    }
}

// The push moves the pointer by steps from where it is: a move of the
// player's own half way is kept at the end.
TEST_F(HogBoardTest, APlayersMoveDuringThePushIsKept)
{
    ISpy* board = StartFromHatch();
    ASSERT_NE(board, nullptr);
    PutMouseAt(512, 384);
    Tandry::BroadcastCode(nullptr, Tandry::kHogTooManyMisses);
    ASSERT_TRUE(board->pushRunning);
    const Tandry::Point start = board->pushStart;
    const Tandry::Point target = board->pushTarget;
    Platform::WinPoint at;
    ASSERT_TRUE(Windows().GetCursorPos(at));
    const Platform::WinPoint from = at;
    int update = 0;
    for (; update < 150 && board->pushRunning; ++update)
        board->UpdateBoard(0.01f);
    ASSERT_TRUE(board->pushRunning);
    // The player's hand: 40 right and 25 up.
    ASSERT_TRUE(Windows().GetCursorPos(at));
    at.x += 40;
    at.y -= 25;
    Windows().SetCursorPos(at);
    for (; update < 400 && board->pushRunning; ++update)
        board->UpdateBoard(0.01f);
    EXPECT_FALSE(board->pushRunning);
    ASSERT_TRUE(Windows().GetCursorPos(at));
    const double dx = target.x - start.x;
    const double dy = target.y - start.y;
    const double length = std::hypot(dx, dy);
    EXPECT_NEAR(at.x - from.x, dx + 100.0 * dx / length + 40.0, 2.0);
    EXPECT_NEAR(at.y - from.y, dy + 100.0 * dy / length - 25.0, 2.0);
}

} // namespace
