// The sample burner's feed pipe, a thin bent stroke, taken by the player's
// hand on the real workshop: on the pipe itself, and inside its bends, where
// a player reaches for a bent pipe, but not beyond its ends.
#include "game/minigames/MinigameImage.h"
#include "game/minigames/QstFieldGorelka.h"
#include "game/quest/scene/QstScene.h"
#include "graphics/context/GraphicsTrunc.h"
#include "graphics/types/Point.h"
#include "tests/game/minigames/MinigameFixture.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tandry::Point;
using Tandry::QstFieldGorelka;

// A point of the pipe's picture (130 x 80; its centre line runs from
// (12, 70) up to (12, 40), across to (110, 40) and up to (110, 12), drawn
// 12 pixels wide), and whether the hand takes the pipe there.
struct PipeGripCase {
    const char* where;
    Point inPicture;
    bool taken;
};

const std::vector<PipeGripCase> kPipeGripCases = {
    {"on the bar", {60, 40}, true},
    {"on the lower leg", {12, 60}, true},
    {"17 px above the bar, inside the upper bend", {60, 17}, true},
    {"17 px above the bar, by the upper leg", {95, 17}, true},
    {"17 px below the bar, inside the lower bend", {60, 63}, true},
    {"17 px below the bar, by the lower leg", {30, 63}, true},
    {"beyond the upper leg's foot", {125, 72}, false},
    {"beyond the lower leg's top", {2, 6}, false},
};

class BurnerPipeGripTest : public MinigameTest::MinigameFixture {
protected:
    QstFieldGorelka::Part* OpenThePipe()
    {
        QstFieldGorelka* burner = OpenWithoutTutor<QstFieldGorelka>("workshop", "burner");
        if (burner == nullptr)
            return nullptr;
        for (QstFieldGorelka::Part* part : burner->parts)
            if (part->index == 2)
                return part;
        return nullptr;
    }
    static Point OnScreen(QstFieldGorelka::Part& pipe, Point inPicture)
    {
        const Point corner = pipe.GetAbsPos();
        return {corner.x + Tandry::TruncToInt(pipe.main->x) + inPicture.x,
                corner.y + Tandry::TruncToInt(pipe.main->y) + inPicture.y};
    }
};

TEST_F(BurnerPipeGripTest, ThePipeIsTakenOnItselfAndInsideItsBendsButNotBeyondItsEnds)
{
    QstFieldGorelka::Part* pipe = OpenThePipe();
    ASSERT_NE(pipe, nullptr);
    ASSERT_NE(pipe->main->image, nullptr);
    ASSERT_NE(pipe->hitMask, nullptr) << "the pipe has a picture of where it is taken";
    Tandry::WidgetManager& manager = *started.Game().mWidgetManager;
    const Point home{pipe->x, pipe->y};
    for (const PipeGripCase& grip : kPipeGripCases) {
        SCOPED_TRACE(grip.where);
        const Point at = OnScreen(*pipe, grip.inPicture);
        EXPECT_EQ(manager.GetWidgetAt(at.x, at.y, nullptr, nullptr) == pipe, grip.taken);
        if (!grip.taken)
            continue;
        // Taken by the hand: pressed there and moved, the pipe follows.
        manager.MouseMove(at.x, at.y);
        manager.MouseDown(at.x, at.y, 1);
        manager.MouseMove(at.x + 30, at.y + 20);
        EXPECT_EQ(Point(pipe->x, pipe->y), Point(home.x + 30, home.y + 20));
        manager.MouseUp(at.x + 30, at.y + 20, 1);
        EXPECT_EQ(Played(), (std::vector<std::string>{"take_item", "wrong_item"}));
        for (int update = 0; update < 200 && (pipe->returning || pipe->x != home.x || pipe->y != home.y); ++update)
            Run(1);
        ASSERT_EQ(Point(pipe->x, pipe->y), home);
        ASSERT_FALSE(pipe->returning);
    }
}

} // namespace
