// Leaving one quest scene for another: OpenGameBoard switches to a new game
// board on which the scene before fades out under the new one for a second
// of updates; the compass's charge lives in the player data and goes on
// where the first board left it, and never reaches the profile file. While
// both scenes are updated, a running action still takes its own time.
#include "game/app/OpenGameBoard.h"
#include "game/boards/GameBoard.h"

#include "game/controls/HintWidget.h"
#include "game/profiles/HintState.h"
#include "game/quest/scene/QstScene.h"
#include "platform/Platform.h"
#include "tests/game/quest/actions/ActionGroupLoader.h"
#include "tests/game/support/GameBoardFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Tandry::GameBoard;

constexpr float kStep = 0.01f;

class GameBoardCrossFadeTest : public ShellTest::GameBoardFixture {
protected:
    // The scene area above the HUD, as drawn. Millrace's sign (a text layer
    // left of x 450) stays out: text in a fully transparent colour is still
    // drawn by the text path, a fault of the drawing layer noted apart.
    static std::vector<uint32_t> SceneArea(Tandry::WidgetContainer& board)
    {
        Tandry::MemoryImage screen;
        DrawFrame(board, screen);
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 480; y += 3)
            for (int x = 450; x < 880; x += 3)
                pixels.push_back(screen.GetPixel(x, y));
        return pixels;
    }
    // Equal but for the drawing layer's rounding of a fully transparent draw.
    static bool Near(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(static_cast<int>((a[i] >> shift) & 255) - static_cast<int>((b[i] >> shift) & 255)) > 3)
                    return false;
        return true;
    }
    static int TintAlpha(const Tandry::QstScene* scene) { return scene->GetSceneColor().alpha; }
};

TEST_F(GameBoardCrossFadeTest, TheSceneBeforeFadesOutUnderTheNewOneDuringOneSecond)
{
    GameBoard& first = OpenFromMenu("lamphouse");
    Tandry::QstScene* lamphouse = first.scene;
    const std::vector<uint32_t> lamphouseAlone = SceneArea(first);

    Tandry::OpenGameBoard("millrace");
    auto* board = dynamic_cast<GameBoard*>(Game().mNextBoard);
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board, &first);
    EXPECT_EQ(board->scene, Scene("millrace"));
    EXPECT_EQ(board->outgoingScene, lamphouse);
    EXPECT_EQ(board->sceneFade, 0.0f);
    EXPECT_EQ(TintAlpha(board->scene), 0);
    EXPECT_EQ(TintAlpha(lamphouse), 255);
    board->scene->visible = false;
    EXPECT_EQ(SceneArea(*board), lamphouseAlone) << "the outgoing scene draws as it did on its own board";
    board->scene->visible = true;
    EXPECT_TRUE(Near(SceneArea(*board), lamphouseAlone)) << "lamphouse drawn under an invisible millrace";


    std::vector<uint32_t> halfway;
    int updates = 0;
    while (board->outgoingScene != nullptr && updates < 200) {
        board->UpdateBoard(kStep);
        ++updates;
        ASSERT_NEAR(board->sceneFade, std::min(1.0f, updates * kStep), 1e-4f) << updates;
        ASSERT_EQ(TintAlpha(board->scene), static_cast<int>(std::trunc(board->sceneFade * 255.0f))) << updates;
        if (updates == 50)
            halfway = SceneArea(*board);
    }
    EXPECT_NEAR(updates * kStep, 1.0f, 2 * kStep);
    EXPECT_EQ(board->sceneFade, 1.0f);
    EXPECT_EQ(TintAlpha(board->scene), 255);
    const std::vector<uint32_t> millraceAlone = SceneArea(*board);
    EXPECT_FALSE(Near(millraceAlone, lamphouseAlone));
    EXPECT_FALSE(Near(halfway, lamphouseAlone));
    EXPECT_FALSE(Near(halfway, millraceAlone));

    FinishSwitch();
    EXPECT_EQ(CurrentGameBoard(), board);
    EXPECT_EQ(lamphouse->parent, nullptr) << "the old board let go of its scene";
    EXPECT_EQ(lamphouse->GetPortrait(), nullptr) << "and of the portrait it lent";
}

TEST_F(GameBoardCrossFadeTest, AWaitStartedJustBeforeAChangeEndsAfterOneSecondOfUpdates)
{
    QuestTest::TestKindsInstalled kinds;
    OpenFromMenu("lamphouse");
    for (const char* scene : {"lamphouse", "millrace"})
        QuestTest::LoadActionGroups(*Scene(scene),
                                    "<S><g_Wait><Wait time='1.0'><Instant name='ended'/></Wait></g_Wait></S>");
    Platform::Clock& clock = Platform::GetPlatform().GetClock();
    // No change; another scene, with the page turn between the boards and
    // the fade between the scenes; the scene shown now on a board of its
    // own. The last two update a scene from two boards in one pass.
    for (const char* next : {"", "millrace", "millrace"}) {
        SCOPED_TRACE(next);
        QuestTest::ActionLog::Get().started.clear();
        ASSERT_NE(CurrentGameBoard()->scene->RunActionsGroup(nullptr, "g_Wait", true, true), nullptr);
        if (*next != '\0')
            Tandry::OpenGameBoard(next);
        const uint32_t start = clock.TimeGetTime();
        for (int pass = 0; pass < 300 && QuestTest::ActionLog::Get().started.empty(); ++pass)
            ShellTest::RunUpdatePass(Game());
        ASSERT_EQ(QuestTest::ActionLog::Get().started, std::vector<std::string>{"ended@0"});
        // The boards step by an average of their last frames, which lags a
        // little behind the clock and starts again on a new board.
        EXPECT_NEAR(static_cast<double>(clock.TimeGetTime() - start), 1000.0, 60.0) << "ms of updates";
        FinishSwitch();
    }
}

TEST_F(GameBoardCrossFadeTest, OpeningTheSceneShownNowSwitchesWithoutACrossFade)
{
    GameBoard& first = OpenFromMenu("lamphouse");
    Tandry::QstScene* lamphouse = first.scene;
    Tandry::OpenGameBoard("lamphouse");
    auto* board = dynamic_cast<GameBoard*>(Game().mNextBoard);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->outgoingScene, nullptr);
    EXPECT_EQ(board->sceneFade, 1.0f);
    EXPECT_EQ(board->scene, lamphouse);
    EXPECT_EQ(lamphouse->parent, board);
    FinishSwitch();
    EXPECT_EQ(lamphouse->GetPortrait(), board->avatar) << "the old board leaves the new one's wiring";
}

TEST_F(GameBoardCrossFadeTest, ASecondBoardFindsTheChargeWhereTheFirstLeftIt)
{
    GameBoard& first = OpenFromMenu("lamphouse");
    Tandry::HintState* state = first.hintWidget->state;
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->rechargeTime, 20.0f) << "the sample's HintTime";
    state->charge = 0.0f;
    for (int update = 0; update < 500; ++update)
        first.UpdateBoard(kStep);
    const float charge = state->charge;
    EXPECT_NEAR(charge, 5.0f, 0.01f);

    Tandry::OpenGameBoard("millrace");
    auto* board = dynamic_cast<GameBoard*>(Game().mNextBoard);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->hintWidget->state, state);
    EXPECT_EQ(state->charge, charge);
    FinishSwitch();
    EXPECT_GE(state->charge, charge);
    EXPECT_EQ(state->onReadyOwner, board->hintWidget) << "the old compass left the ready call to the new one";

    Tandry::GetProfileManager().SaveCurrentProfile();
    std::string profiles;
    for (const auto& file : std::filesystem::directory_iterator(data.Path() / "profiles")) {
        std::ifstream in(file.path(), std::ios::binary);
        profiles.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_NE(profiles.find("LastScene=scene:millrace"), std::string::npos);
    // The tutorial's "TutorialHogHint" is the only key that speaks of hints.
    std::string lower;
    for (char c : profiles)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t hints = 0;
    for (size_t at = lower.find("hint"); at != std::string::npos; at = lower.find("hint", at + 1))
        ++hints;
    size_t tutorialHints = 0;
    for (size_t at = lower.find("tutorialhoghint"); at != std::string::npos;
         at = lower.find("tutorialhoghint", at + 1))
        ++tutorialHints;
    EXPECT_EQ(hints, tutorialHints);
    EXPECT_EQ(lower.find("charge"), std::string::npos);
}

} // namespace
