// The black fader in the application's widget manager: its two halves of
// 0.4 seconds of updates, the calls at their ends, its drawing, and the
// mouse it never takes.
#include "game/boards/FaderBoard.h"

#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "tests/game/support/ShellAppFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Tandry::BoundCall;
using Tandry::FaderBoard;

// Stands in for the board behind the fader. It records the update number at which each call
// arrives, and the fader's alpha, plus its state for the uncovering call, at that moment; the test
// loop sets update.
struct Board {
    void Covered()
    {
        coveredAt.push_back(update);
        alphaAtCovered = fader->alpha;
    }
    void Uncovered()
    {
        uncoveredAt.push_back(update);
        alphaAtUncovered = fader->alpha;
        stateAtUncovered = fader->state;
    }
    FaderBoard* fader = nullptr;
    int update = 0;
    std::vector<int> coveredAt;
    std::vector<int> uncoveredAt;
    int alphaAtCovered = -1;
    int alphaAtUncovered = -1;
    int stateAtUncovered = -1;
};

// The alpha of update n of a half, from the curve: time sums 0.01 per update
// in float; darkening follows the sine, brightening the cosine.
int ModelAlpha(int n, bool darkening)
{
    // Time is summed in float, one 0.01 per update, so its rounding follows the fader's own time.
    float time = 0.0f;
    for (int i = 0; i < n; ++i)
        time += 0.01f;
    // Angle = pi/2 * time / 0.4. For n = 1: 0.0393 rad, sin 0.0393, 255 * 0.0393 = 10.01, which
    // truncates to 10; n = 2 and 3 give 20 and 29.
    const double angle = 3.14159265358979323846 / 2.0 * static_cast<double>(time) / 0.4;
    // The cast truncates toward zero, and the clamp keeps the result within 0..255.
    return std::clamp(static_cast<int>(255.0 * (darkening ? std::sin(angle) : std::cos(angle))), 0, 255);
}

class FaderBoardTest : public ShellTest::ShellAppFixture {
protected:
    void SetUp() override
    {
        ShellAppFixture::SetUp();
        fader.Resize(0, 0, 1024, 768);
        // The fader covers the whole screen and is added to the manager; the board gets a pointer
        // so its calls can read alpha and state.
        fader.zOrder = 80;
        Manager().AddWidget(&fader);
        board.fader = &fader;
    }
    void TearDown() override
    {
        // The manager holds the member fader's address, so it is taken out before the fixture's
        // teardown.
        Manager().RemoveWidget(&fader);
        ShellAppFixture::TearDown();
    }

    // What starting a fade does.
    void Start()
    {
        // Binds both calls to the board and rewinds time and alpha before darkening starts.
        fader.coveredCall = BoundCall<void()>(&board, &Board::Covered);
        fader.uncoveredCall = BoundCall<void()>(&board, &Board::Uncovered);
        fader.time = 0.0f;
        fader.alpha = 0;
        fader.state = FaderBoard::kDarkening;
    }

    FaderBoard fader;
    Board board;
};

TEST_F(FaderBoardTest, DarkensThenCallsTheBoardWhileBlackThenBrightensAgain)
{
    Start();
    std::vector<int> alphas;
    for (board.update = 1; board.update <= 100; ++board.update) {
        RunUpdate();
        alphas.push_back(fader.alpha);
    }
    EXPECT_EQ(std::vector<int>(alphas.begin(), alphas.begin() + 3), (std::vector<int>{10, 20, 29}));
    // Darkening updates 1..40 sit at indices 0..39 and update 41 covers. Brightening updates
    // 42..81 sit at indices 41..80 and follow the cosine with n = 1..40.
    for (int n = 1; n <= 40; ++n) {
        EXPECT_EQ(alphas[n - 1], ModelAlpha(n, true)) << "darkening update " << n;
        EXPECT_EQ(alphas[41 + n - 1], ModelAlpha(n, false)) << "brightening update " << n;
    }
    // Even the fortieth darkening update stays under full black; alpha 255 comes only with update
    // 41, when the board is called.
    EXPECT_LT(alphas[39], 255);
    EXPECT_EQ(board.coveredAt, std::vector<int>{41});
    EXPECT_EQ(board.alphaAtCovered, 255);
    EXPECT_EQ(board.uncoveredAt, std::vector<int>{82});
    EXPECT_EQ(board.alphaAtUncovered, 0);
    EXPECT_EQ(board.stateAtUncovered, FaderBoard::kIdle);
    EXPECT_EQ(alphas[81], 0);
    // From update 82, where the board is uncovered and the fader goes idle, alpha stays 0: indices
    // 81..99 are 19 zeros.
    EXPECT_EQ(std::count(alphas.begin() + 81, alphas.end(), 0), 100 - 81);
}

TEST_F(FaderBoardTest, AFadeWithoutCallsRunsToIdle)
{
    // Without bound calls, the two halves still run, and 82 updates bring the fader to idle at
    // alpha 0.
    fader.state = FaderBoard::kDarkening;
    for (int i = 0; i < 82; ++i)
        RunUpdate();
    EXPECT_EQ(fader.state, FaderBoard::kIdle);
    EXPECT_EQ(fader.alpha, 0);
}

// A widget under the fader that counts the clicks that reach it.
class Target : public Tandry::Widget {
public:
    void MouseDown(int, int, int, int) override { ++clicks; }
    int clicks = 0;
};

TEST_F(FaderBoardTest, NeverTakesTheMouseEvenWhenBlack)
{
    Target below;
    below.Resize(100, 100, 200, 200);
    Manager().AddWidget(&below);
    Start();
    for (int i = 0; i < 41; ++i)
        RunUpdate();
    ASSERT_EQ(fader.alpha, 255);
    int localX = 0;
    int localY = 0;
    // The fader is passed over when the manager looks for a widget: the target answers at (150,
    // 150), and nothing answers at (600, 600) even though the black fader covers it.
    EXPECT_EQ(Manager().GetWidgetAt(150, 150, &localX, &localY), &below);
    EXPECT_EQ(Manager().GetWidgetAt(600, 600, &localX, &localY), nullptr);
    Click(150, 150);
    RunUpdate();
    EXPECT_EQ(below.clicks, 1);
    Manager().RemoveWidget(&below);
}

TEST(FaderBoardDraw, FillsWithBlackOfItsAlphaAndNothingAtZero)
{
    FaderBoard fader;
    fader.Resize(0, 0, 1024, 768);
    for (int alpha : {0, 128, 255}) {
        SCOPED_TRACE(alpha);
        Tandry::MemoryImage drawn;
        Tandry::MemoryImage direct;
        for (Tandry::MemoryImage* image : {&drawn, &direct}) {
            image->Create(1024, 768);
            uint32_t* bits = image->GetBits();
            for (int i = 0; i < 1024 * 768; ++i)
                bits[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
            image->MarkBitsChanged();
        }
        const std::vector<uint32_t> before(drawn.GetBits(), drawn.GetBits() + 1024 * 768);
        fader.alpha = alpha;
        Tandry::Graphics g(&drawn);
        // At alpha 0 the draw must leave every pixel exactly as it was.
        fader.Draw(&g);
        if (alpha == 0) {
            EXPECT_TRUE(std::equal(before.begin(), before.end(), drawn.GetBits()));
            continue;
        }
        // The reference fills the same starting picture with black of that alpha. The fader's draw
        // must match it bit for bit, and must also have changed the picture.
        Tandry::Graphics reference(&direct);
        reference.SetColor(Tandry::Color(0, 0, 0, alpha));
        reference.FillRect(0, 0, 1024, 768);
        EXPECT_TRUE(std::equal(drawn.GetBits(), drawn.GetBits() + 1024 * 768, direct.GetBits()));
        EXPECT_FALSE(std::equal(before.begin(), before.end(), drawn.GetBits()));
    }
}

} // namespace
