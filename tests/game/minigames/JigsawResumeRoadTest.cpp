// The workshop's jigsaw left half done and resumed, on the whole game
// started on a profile that stands in the workshop: the player joins
// pieces, leaves, and starts again. The tray shows what it showed when the
// player left, and the groups joined after the restart take in the whole
// of their pieces.
#include "game/minigames/ImgPart.h"
#include "game/minigames/MinigameImage.h"
#include "game/minigames/QstFieldPuzzle.h"
#include "graphics/context/GraphicsTrunc.h"
#include "graphics/image/Image.h"
#include "graphics/types/Point.h"
#include "graphics/types/Rect.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessPresenter.h"
#include "tests/game/support/QuestRoad.h"
#include "tests/game/support/StandingRoadTest.h"
#include "tests/game/support/WorkshopRoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using ShellTest::ScriptedInput;
using Tandry::Point;
using Tandry::QstFieldPuzzle;
using Tandry::Rect;

// One group as the player sees it: its pieces, its place and size, and the
// rectangle its pieces cover, from their pictures and offsets.
struct SeenGroup {
    std::vector<std::string> pieces;
    Rect rect;
    Rect covered;
};

std::string Describe(const std::vector<SeenGroup>& board)
{
    std::string text;
    for (const SeenGroup& group : board) {
        text += "[";
        for (const std::string& piece : group.pieces)
            text += piece + " ";
        text += "at " + std::to_string(group.rect.x) + "," + std::to_string(group.rect.y) + " size " +
                std::to_string(group.rect.width) + "x" + std::to_string(group.rect.height) + "] ";
    }
    return text;
}

class JigsawResumeRoadTest : public ShellTest::StandingRoadTest {
protected:
    JigsawResumeRoadTest() { mRoad.onAdvance = [this] { watch.Sample(); }; }

    QstFieldPuzzle* Jigsaw() const { return workshop.Jigsaw(); }
    std::vector<SeenGroup> Board() const
    {
        std::vector<SeenGroup> board;
        QstFieldPuzzle* jig = Jigsaw();
        if (jig == nullptr)
            return board;
        for (const QstFieldPuzzle::Group* group : jig->parts) {
            SeenGroup seen;
            seen.rect = group->GetRect();
            int left = INT32_MAX;
            int top = INT32_MAX;
            int right = INT32_MIN;
            int bottom = INT32_MIN;
            for (const Tandry::ImgPart::Piece& piece : group->pieces) {
                seen.pieces.push_back(piece.name);
                const int px = group->x + Tandry::TruncToInt(piece.image->x);
                const int py = group->y + Tandry::TruncToInt(piece.image->y);
                left = std::min(left, px);
                top = std::min(top, py);
                right = std::max(right, px + piece.image->image->mWidth);
                bottom = std::max(bottom, py + piece.image->image->mHeight);
            }
            seen.covered = Rect(left, top, right - left, bottom - top);
            board.push_back(seen);
        }
        return board;
    }
    // Where the pieces lie on the screen.
    Rect PiecesArea() const
    {
        const std::vector<SeenGroup> board = Board();
        if (board.empty())
            return {};
        Rect area = board.front().covered;
        for (const SeenGroup& group : board)
            area = Rect::Union(area, group.covered);
        const Point at = Jigsaw()->GetAbsPos();
        area.x += at.x;
        area.y += at.y;
        return area;
    }
    // The last frame's pixels inside the screen rectangle.
    std::vector<uint32_t> Shown(const Rect& area) const
    {
        const Platform::HeadlessPresenter::Frame frame = mRoad.platform->Presenter().GetLastFrame();
        std::vector<uint32_t> pixels;
        for (int y = area.y; y < area.y + area.height; ++y)
            for (int x = area.x; x < area.x + area.width; ++x)
                pixels.push_back(frame.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) & 0xFFFFFFu);
        return pixels;
    }
    // The pointer away from the tray, and a second for the frame to settle.
    void Settle(ScriptedInput& in)
    {
        in.MoveTo(4, 4).Run([this] { mSettleFrom = Now(); }).When([this] { return Now() - mSettleFrom >= 1000; });
    }
    static uint32_t Now() { return Platform::GetPlatform().GetClock().TimeGetTime(); }

    ShellTest::WorkshopRoad workshop{[] { return ShellTest::RoadScene(); }};
    uint32_t mSettleFrom = 0;
};

TEST_F(JigsawResumeRoadTest, AHalfDoneJigsawComesBackAsItWasShownAndJoinsWhole)
{
    StandIn("workshop", {}, {});
    std::vector<SeenGroup> atLeaving;
    Rect area;
    std::vector<uint32_t> shownAtLeaving;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("workshop"); });
        workshop.Shared().OpenField(in, "main/frame", "jig");
        workshop.Shared().CloseTutorDialog(in);
        // Two joins that leave the fixed group over two rows and two columns.
        workshop.JoinNextGroup(in, "parts/02");
        workshop.JoinNextGroup(in, "parts/04");
        Settle(in);
        in.Run([&] {
            atLeaving = Board();
            area = PiecesArea();
            shownAtLeaving = Shown(area);
        });
        in.CloseWindow();
    });
    ASSERT_EQ(atLeaving.size(), 4u) << "six pieces, two joins";

    std::vector<SeenGroup> resumed;
    std::vector<uint32_t> shownResumed;
    std::vector<SeenGroup> afterTheNextJoin;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([this] { return workshop.TopFieldIs("jig"); });
        workshop.Shared().CloseTutorDialog(in);
        Settle(in);
        in.Run([&] {
            resumed = Board();
            shownResumed = Shown(area);
        });
        workshop.JoinNextGroup(in, "parts/03");
        Settle(in);
        in.Run([&] { afterTheNextJoin = Board(); });
        in.CloseWindow();
    });
    EXPECT_EQ(Describe(resumed), Describe(atLeaving));
    // The same pixels where the pieces lie.
    ASSERT_EQ(shownResumed.size(), shownAtLeaving.size());
    size_t differing = 0;
    size_t first = 0;
    for (size_t i = 0; i < shownResumed.size(); ++i)
        if (shownResumed[i] != shownAtLeaving[i] && differing++ == 0)
            first = i;
    const auto width = static_cast<size_t>(std::max(area.width, 1));
    EXPECT_EQ(differing, 0u) << "of " << shownResumed.size() << ", the first at "
                             << area.x + static_cast<int>(first % width) << ","
                             << area.y + static_cast<int>(first / width);
    ASSERT_EQ(afterTheNextJoin.size(), 3u) << Describe(afterTheNextJoin);
    for (const SeenGroup& group : afterTheNextJoin)
        EXPECT_EQ(group.rect, group.covered) << Describe(afterTheNextJoin);
}

} // namespace
