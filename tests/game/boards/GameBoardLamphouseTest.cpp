// The game board on the sample's lamphouse, reached through the real board
// switch: what entering it saves, how it wires the scene to its pool and
// HUD, the HUD it builds from the interface layout, what a pause holds
// still, its music, and a frame of it drawn for review.
#include "game/boards/GameBoard.h"

#include "game/controls/Avatar.h"
#include "game/controls/DarkBack.h"
#include "game/controls/FadingTextWidget.h"
#include "game/controls/GameProgress.h"
#include "game/controls/HintWidget.h"
#include "game/controls/MessageBubble.h"
#include "game/controls/TGameButton.h"
#include "game/controls/TImageWidget.h"
#include "game/controls/ToolTip.h"
#include "game/layouts/GuiLayout.h"
#include "game/layouts/GuiLayoutEntry.h"
#include "game/hog/GameControllerISpy.h"
#include "game/hog/TLevel.h"
#include "game/profiles/HintState.h"
#include "game/quest/guide/QstBookButton.h"
#include "game/quest/field/QstField.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/pool/QstPoolWidget.h"
#include "game/quest/scene/QstScene.h"
#include "graphics/display/DDImage.h"
#include "resources/images/ImageWriters.h"
#include "tests/game/support/GameBoardFixture.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using Tandry::GameBoard;

class GameBoardLamphouseTest : public ShellTest::GameBoardFixture {
protected:
    // Every profile file of the data folder, whole.
    std::string ProfileFiles() const
    {
        std::string all;
        for (const auto& file : std::filesystem::directory_iterator(data.Path() / "profiles")) {
            if (file.path().filename() == "settings.ini")
                continue;
            std::ifstream in(file.path(), std::ios::binary);
            all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return all;
    }

    template <class Kind>
    static std::vector<Kind*> HudOf(GameBoard& board)
    {
        std::vector<Kind*> found;
        for (Tandry::Widget* widget : board.hudWidgets)
            if (auto* kind = dynamic_cast<Kind*>(widget))
                found.push_back(kind);
        return found;
    }
};

TEST_F(GameBoardLamphouseTest, EnteringSavesTheSceneAsTheLastPlaceWithoutALoadingScreen)
{
    StartFromMenu();
    Game().SwitchBoard(new GameBoard("lamphouse"));
    EXPECT_FALSE(Game().mNextBoard->wantsLoadingScreen);
    EXPECT_EQ(Game().mLoadingScreen, nullptr);
    EXPECT_EQ(Profile("Main", "LastScene"), "scene:lamphouse");
    // Written to disk, not only into the profile's document.
    EXPECT_NE(ProfileFiles().find("LastScene=scene:lamphouse"), std::string::npos);
    FinishSwitch();
    EXPECT_EQ(Game().mLoadingScreen, nullptr);
    ASSERT_NE(CurrentGameBoard(), nullptr);
}

TEST_F(GameBoardLamphouseTest, SavingStoresAStartedHiddenObjectLevelIntoTheProfileFile)
{
    Tandry::GameControllerISpy& levels = Tandry::GetGameControllerISpy();
    levels.SetCurrentName("attic");
    Tandry::TLevel* level = levels.GetCurrentLevel();
    ASSERT_NE(level, nullptr);
    level->SetStarted(true);
    ASSERT_EQ(ProfileFiles().find("[attic]"), std::string::npos);
    GameBoard::StoreAllLevelsAndSave();
    const std::string saved = ProfileFiles();
    const size_t section = saved.find("[attic]");
    ASSERT_NE(section, std::string::npos);
    EXPECT_NE(saved.find("HintsStay=5", section), std::string::npos);
}

TEST_F(GameBoardLamphouseTest, TheSceneIsWiredToThePoolAndTheHud)
{
    GameBoard& board = OpenFromMenu("lamphouse");
    Tandry::QstScene* scene = board.scene;
    ASSERT_EQ(scene, Scene("lamphouse"));
    EXPECT_EQ(scene->parent, &board);
    EXPECT_EQ(scene->width, 1024);
    EXPECT_EQ(scene->height, 768);

    Tandry::QstPoolData* pool = Controller().GetPool("moor");
    EXPECT_EQ(scene->GetPool(), pool);
    EXPECT_EQ(board.poolWidget->GetPool(), pool);
    EXPECT_EQ(scene->GetPortrait(), board.avatar);

    scene->ShowBubble(L"A line of the scene", -1.0f);
    EXPECT_EQ(board.bubble->text, L"A line of the scene");

    ASSERT_FALSE(board.bookButton->isNew);
    scene->NotifyBookRecord();
    EXPECT_TRUE(board.bookButton->isNew);

    // The backdrop of a popup carries the board's shared list as its tag.
    Tandry::QstField* popup = nullptr;
    for (const auto& [name, field] : scene->GetFields())
        if (name != "main")
            popup = scene->OpenField(name, true);
    ASSERT_NE(popup, nullptr);
    const Tandry::DarkBack* backdrop = nullptr;
    for (Tandry::Widget* child : scene->children)
        if (auto* dark = dynamic_cast<Tandry::DarkBack*>(child))
            backdrop = dark;
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->tag, reinterpret_cast<std::intptr_t>(board.sharedWidgets.get()));

    // The compass's use is the scene's hint: with the dresser to open, there is one.
    ASSERT_NE(board.hintWidget, nullptr);
    EXPECT_TRUE(board.hintWidget->onUse());
}

TEST_F(GameBoardLamphouseTest, TheHudIsBuiltFromTheInterfaceLayout)
{
    Tandry::GetGameControllerCommon().GetPlayerInfo().notebooks["moor"].newRecord = true;
    GameBoard& board = OpenFromMenu("lamphouse");
    // The places and sizes as the layout gives them, read afresh.
    Tandry::GuiLayout layout("data/gui/interface/", true);
    auto rectOf = [&layout](const std::string& name) { return layout.GetEntryRect(name, false); };

    std::vector<Tandry::TGameButton*> menuButtons;
    for (Tandry::TGameButton* button : HudOf<Tandry::TGameButton>(board))
        if (button->id == GameBoard::kMenuButtonId)
            menuButtons.push_back(button);
    ASSERT_EQ(menuButtons.size(), 1u);
    EXPECT_EQ(menuButtons[0]->GetRect(), rectOf("menu/menu_in"));

    ASSERT_EQ(HudOf<Tandry::GameProgress>(board).size(), 1u);
    const auto frames = HudOf<Tandry::TImageWidget>(board);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->GetRect(), rectOf("interface"));
    EXPECT_TRUE(frames[0]->mouseVisible);

    const Tandry::Rect bar = rectOf("inventory/inventory");
    EXPECT_EQ(board.poolWidget->GetRect(), Tandry::Rect(bar.x, bar.y, bar.width, 768 - bar.y));

    ASSERT_NE(board.hintWidget, nullptr);
    EXPECT_EQ(board.hintWidget->effectName, "clock_big");
    EXPECT_EQ(board.hintWidget->GetRect(), rectOf("compass/back"));
    EXPECT_EQ(board.hintWidget->state, Tandry::GetHintState(Tandry::GetGameControllerCommon().GetPlayerInfo()));

    // The union of the moor portrait's pictures.
    Tandry::Rect portrait = rectOf("animated_faces/moor/face_neutral");
    for (const char* name : {"animated_faces/moor/face_happy", "animated_faces/moor/face_mad",
                             "animated_faces/moor/face_surprise", "animated_faces/moor/_back_01",
                             "animated_faces/moor/ab", "animated_faces/_glass_02"})
        portrait = Tandry::Rect::Union(portrait, rectOf(name));
    EXPECT_EQ(board.avatar->GetRect(), portrait);
    EXPECT_EQ(board.avatar->parent, &board);
    EXPECT_NE(board.avatar->faces[0], nullptr);
    EXPECT_EQ(board.avatar->facePos[0].x, rectOf("animated_faces/moor/face_neutral").x - portrait.x);

    ASSERT_NE(board.bookButton, nullptr);
    EXPECT_EQ(board.bookButton->id, GameBoard::kBookButtonId);
    EXPECT_EQ(board.bookButton->GetRect(), rectOf("book/book_in"));
    EXPECT_TRUE(board.bookButton->isNew) << "the moor notebook's new flag";
    EXPECT_GT(board.bookButton->scale, 0.85f) << "resting large, pulsing";

    // The menu button and the progress bar lie on the frame, not under it.
    auto drawnAfter = [&board](const Tandry::Widget* upper, const Tandry::Widget* lower) {
        return board.IsBelow(lower, upper);
    };
    EXPECT_TRUE(drawnAfter(menuButtons[0], frames[0]));
    EXPECT_TRUE(drawnAfter(HudOf<Tandry::GameProgress>(board)[0], frames[0]));
    EXPECT_TRUE(drawnAfter(board.bookButton, frames[0]));
    // The inventory bar is no HUD widget: it lies under the frame, seen
    // through its opening, and under the pause overlay.
    EXPECT_TRUE(drawnAfter(frames[0], board.poolWidget));
    EXPECT_EQ(std::find(board.hudWidgets.begin(), board.hudWidgets.end(), board.poolWidget), board.hudWidgets.end());

    // The tooltip last, above the rest of the HUD.
    ASSERT_FALSE(board.hudWidgets.empty());
    EXPECT_EQ(board.hudWidgets.back(), board.tooltip);
    EXPECT_NE(std::find(board.hudWidgets.begin(), board.hudWidgets.end(), board.bubble), board.hudWidgets.end());
}

TEST_F(GameBoardLamphouseTest, WhilePausedNothingOfTheSceneOrTheHudAdvances)
{
    GameBoard& board = OpenFromMenu("lamphouse");
    Tandry::HintState* hint = board.hintWidget->state;
    board.tooltip->Show(L"tooltip", 5.0f);
    board.avatar->requestedFace = 1;
    board.SetPaused(true);
    ASSERT_TRUE(board.paused);

    struct Snapshot {
        int poolUpdates;
        float charge;
        float tooltipFade;
        int shownFace;
        float sparkle;
        bool operator==(const Snapshot&) const = default;
    };
    auto take = [&] {
        return Snapshot{Tandry::QstPoolUpdateCount(), hint->charge, board.tooltip->fade, board.avatar->shownFace,
                        board.scene->GetSparkleCountdown()};
    };
    const Snapshot before = take();
    for (int update = 0; update < 50; ++update)
        board.UpdateBoard(0.01f);
    EXPECT_EQ(take(), before);

    board.SetPaused(false);
    ASSERT_FALSE(board.paused) << board.applicationInactive;
    for (int update = 0; update < 50; ++update)
        board.UpdateBoard(0.01f);
    const Snapshot after = take();
    EXPECT_NE(after.poolUpdates, before.poolUpdates);
    EXPECT_GT(after.charge, before.charge);
    EXPECT_GT(after.tooltipFade, before.tooltipFade);
    EXPECT_EQ(after.shownFace, 1);
    EXPECT_NE(after.sparkle, before.sparkle);
}

TEST_F(GameBoardLamphouseTest, ItsMusicIsTheMoorPlaylist)
{
    GameBoard& board = OpenFromMenu("lamphouse");
    EXPECT_EQ(board.GetName(), "Game");
    EXPECT_EQ(board.GetMusicKey(), "moor");
    Tandry::MusicPlaylist& music = *Game().mMusicPlaylist;
    EXPECT_EQ(music.GetCurrentKey(), "moor");
    const std::vector<int>& tracks = music.GetPlaylist("moor").tracks;
    ASSERT_FALSE(tracks.empty());
    EXPECT_NE(std::find(tracks.begin(), tracks.end(), music.GetCurrentMusicId()), tracks.end());
}

TEST_F(GameBoardLamphouseTest, AFrameOfTheBoardShowsTheSceneUnderItsHud)
{
    GameBoard& board = OpenFromMenu("lamphouse");
    // The compass half charged, as a player sees it a while after a hint.
    Tandry::HintState* hint = board.hintWidget->state;
    hint->charge = hint->rechargeTime * 0.5f;
    for (int update = 0; update < 100; ++update)
        board.UpdateBoard(0.01f);
    Tandry::MemoryImage screen;
    DrawFrame(board, screen);
    const std::filesystem::path review = std::filesystem::path(BuildPaths::LayoutReview());
    std::filesystem::create_directories(review);
    EXPECT_TRUE(Tandry::SavePngToFile((review / "game_board_lamphouse.png").string(), {1024, 768, screen.GetBits()}));

    // The interface picture covers the bottom edge, the compass its corner,
    // and the scene the top: nothing of the black clear shows there.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{512, 760}, {20, 20}, {1000, 20}, {512, 300}})
        EXPECT_NE(screen.GetPixel(x, y) & 0xFFFFFFu, 0u) << x << "," << y;
    const Tandry::Rect compass = board.hintWidget->GetRect();
    EXPECT_NE(screen.GetPixel(compass.x + compass.width / 2, compass.y + compass.height / 2) & 0xFFFFFFu, 0u);
}

// The scene's back picture fills the window: its first and last columns
// reach the window's edges, where nothing else of the scene or the HUD
// stands. Where the picture's edge pixel equals its neighbour, the window
// shows the two alike, instead of the clear under an unpainted edge.
TEST_F(GameBoardLamphouseTest, TheScenePaintsTheWindowToBothEdges)
{
    GameBoard& board = OpenFromMenu("lamphouse");
    for (int update = 0; update < 100; ++update)
        board.UpdateBoard(0.01f);
    Tandry::MemoryImage screen;
    DrawFrame(board, screen);
    Tandry::GuiLayout layout("data\\scenes\\lamphouse\\", true);
    const Tandry::GuiLayoutEntry* back = layout.FindEntry("main/back");
    ASSERT_TRUE(back != nullptr && back->image != nullptr);
    ASSERT_EQ(back->image->mWidth, 1024);
    int compared = 0;
    int wrong = 0;
    // Down to the top of the HUD's strip.
    for (int y = 0; y < 648; ++y)
        for (const auto& [edge, inner] : {std::pair{0, 1}, std::pair{1023, 1022}}) {
            if (back->image->GetPixel(edge, y) != back->image->GetPixel(inner, y))
                continue;
            ++compared;
            if (screen.GetPixel(edge, y) != screen.GetPixel(inner, y) && ++wrong <= 5)
                ADD_FAILURE() << edge << "," << y << ": " << std::hex << screen.GetPixel(edge, y) << " beside "
                              << screen.GetPixel(inner, y);
        }
    EXPECT_GT(compared, 600);
    EXPECT_EQ(wrong, 0);
}

} // namespace
