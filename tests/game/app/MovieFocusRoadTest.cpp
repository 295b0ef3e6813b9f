// A cut-scene on the whole game, headless, whose window loses the focus for
// ten seconds as a player clicks into another window: the pause overlay
// shows over the intro, its line stays on screen with the reading time it
// had left, and after the focus is back and a click has taken the overlay
// off, the line shows for just that time before the movie goes on.
#include "game/app/GameApp.h"
#include "game/boards/Movie.h"
#include "game/controls/PauseWidget.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/game/support/QuestRoad.h"
#include "tests/game/support/StandingRoadTest.h"
#include "widgets/FlashWidget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using ShellTest::ScriptedInput;

uint32_t Ticks()
{
    return ShellTest::CurrentRoad()->platform->Clock().GetTickCount();
}

Tandry::Movie* ShownIntro()
{
    Tandry::Movie* intro = ShellTest::RoadMovieNamed("intro");
    return intro != nullptr && !Tandry::gGameApp->IsSwitching() ? intro : nullptr;
}

bool MovieHeld(const Tandry::Movie& movie)
{
    return movie.flashWidget != nullptr && movie.flashWidget->pauseCount > 0;
}

void InjectFocus(Platform::InputEventKind kind)
{
    ShellTest::Inject(kind, 0, 0);
}

using MovieFocusRoadTest = ShellTest::StandingRoadTest;

TEST_F(MovieFocusRoadTest, TheIntroHeldForTenSecondsByTheFocusGoesOnFromTheLineItShowed)
{
    MakeProfile(L"Tester");
    // The movie as the focus went: its line and the seconds it had left.
    int heldLine = 0;
    float heldTimeLeft = 0.0f;
    uint32_t heldAt = 0;
    uint32_t goneOnAt = 0;
    uint32_t nextLineAt = 0;
    bool overlayShown = false;
    // Updates of the hold in which the line or its time left had changed.
    int changedWhileHeld = 0;
    mRoad.onAdvance = [&] {
        watch.Sample();
        Tandry::Movie* intro = ShownIntro();
        if (intro == nullptr)
            return;
        const bool held = MovieHeld(*intro);
        if (held && heldAt == 0) {
            heldAt = Ticks();
            heldLine = intro->subtitleNumber;
            heldTimeLeft = intro->subtitleTimeLeft;
        } else if (held) {
            if (intro->subtitleNumber != heldLine || intro->subtitleTimeLeft != heldTimeLeft)
                ++changedWhileHeld;
            overlayShown = overlayShown || (intro->pauseWidget != nullptr && intro->pauseWidget->visible &&
                                            intro->pauseWidget->level > 0.9f);
        } else if (heldAt != 0 && goneOnAt == 0) {
            goneOnAt = Ticks();
        }
        if (goneOnAt != 0 && nextLineAt == 0 && intro->subtitleNumber != heldLine)
            nextLineAt = Ticks();
    };
    uint32_t lostAt = 0;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] {
              Tandry::Movie* intro = ShownIntro();
              return intro != nullptr && intro->subtitleNumber == 1 && intro->subtitleTimeLeft < 4.0f;
          })
            .Run([&] {
                lostAt = Ticks();
                InjectFocus(Platform::InputEventKind::FocusLost);
            })
            .When([&] { return Ticks() >= lostAt + 10000; })
            .Run([] { InjectFocus(Platform::InputEventKind::FocusGained); })
            .When([&] { return goneOnAt != 0; })
            .ClickAt(512, 300)
            .When([&] { return nextLineAt != 0; })
            .CloseWindow();
    });

    ASSERT_NE(heldAt, 0u) << "the movie was never held";
    EXPECT_EQ(heldLine, 1);
    EXPECT_GT(heldTimeLeft, 0.0f);
    EXPECT_TRUE(overlayShown);
    EXPECT_EQ(changedWhileHeld, 0) << "the line left the screen or its time ran on under the overlay";
    EXPECT_NEAR(static_cast<double>(goneOnAt - heldAt), 10000.0, 50.0);
    // The rest of the line's reading time, at the normal pace, then the next.
    EXPECT_NEAR(static_cast<double>(nextLineAt - goneOnAt), heldTimeLeft * 1000.0, 50.0);
    EXPECT_TRUE(watch.InOrder({"board Movie intro", "subtitle intro 1", "subtitle intro 2"})) << Seen();
}

} // namespace
