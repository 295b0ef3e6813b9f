// The jigsaw on fixture scenes over the scene host, played through the
// widget manager: joins within the snap range and only along the dropped
// group's own lists, the win after the last join, the least recently taken
// match, the saved board and its damaged forms, and the board kept when the
// scene's pictures are freed and loaded again.
#include "game/minigames/QstFieldPuzzle.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/xml/XmlElement.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/types/Rect.h"
#include "platform/headless/HeadlessDebugOutput.h"
#include "tests/game/minigames/MinigameFixture.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using MinigameTest::FixtureLayer;
using Tandry::Point;
using Tandry::QstFieldPuzzle;
using Group = QstFieldPuzzle::Group;

// Pieces of 60 x 60 on a grid of two columns (or three) from (150, 200); the
// tray at (100, 100), the scatter cloth at (400, 150).
constexpr int kPieceSize = 60;
// Top-left of piece `number`, counted from 1, on its picture grid. For example, piece 3 on two
// columns is (150 + 0, 200 + 60) = (150, 260), and piece 5 on three columns is (150 + 60, 200 +
// 60) = (210, 260).
Point PiecePlace(int number, int columns = 2)
{
    return {150 + kPieceSize * ((number - 1) % columns), 200 + kPieceSize * ((number - 1) / columns)};
}

// Builds the "jighall" scene, opens its jigsaw and plays it by real presses through the host's
// widget manager, so hit testing and the order of groups on screen take part in every drag.
class QstFieldPuzzleTest : public MinigameTest::MinigameFixture {
protected:
    // The scene "jighall" with the pieces 1 .. count and the lists.
    void WriteJigHall(int count, const std::string& lists, const std::string& range = "30", int columns = 2)
    {
        // The `range` text goes straight into the field's attribute, and `lists` goes in raw as
        // the attributes of the Sosedi element. A bubble from the win group is how the tests see
        // that OnWin ran.
        const std::string xml = "<Scene ambient_sounds=\"study\">\n"
                                "  <Field name=\"main\" mask=\"main/\"/>\n"
                                "  <Field name=\"jig\" mask=\"jig/\" type=\"puzzle\" range=\"" +
                                range + "\">\n    <Sosedi " + lists +
                                "/>\n"
                                "    <OnWin><MsgBubble text=\"jig_won\"/></OnWin>\n"
                                "  </Field>\n"
                                "</Scene>\n";
        // Tray "jig/bg" is 600 x 400 at (100, 100); cloth "jig/redy" is 250 x 300 at (400, 150),
        // where loose pieces get scattered.
        std::vector<FixtureLayer> layers = {
            {"main/back", 0, 0, 0, 1024, 768, 0xFF303030u},
            {"jig/bg", 100, 100, 10, 600, 400, 0xFF604020u},
            {"jig/redy", 400, 150, 11, 250, 300, 0xFF506050u},
        };
        for (int number = 1; number <= count; ++number) {
            const Point at = PiecePlace(number, columns);
            layers.push_back({"jig/parts/0" + std::to_string(number), at.x, at.y, 12, kPieceSize, kPieceSize,
                              0xFF000000u | (0x302010u * static_cast<uint32_t>(number))});
        }
        WriteScene("jighall", xml, layers);
    }
    QstFieldPuzzle* Open() { return OpenWithoutTutor<QstFieldPuzzle>("jighall", "jig"); }
    // Finds the group currently holding the named piece. Joins move pieces between groups, so the
    // answer changes after each join. Returns nullptr when no group has it, which callers check.
    static Group* GroupOf(QstFieldPuzzle& jig, int number)
    {
        const std::string pieceName = "parts/0" + std::to_string(number);
        for (Group* group : jig.parts)
            for (const Tandry::ImgPart::Piece& piece : group->pieces)
                if (piece.name == pieceName)
                    return group;
        return nullptr;
    }
    // Where the group stands when its picture origin meets the fixed one's.
    static Point SolvedPlace(QstFieldPuzzle& jig, Group& group)
    {
        // Offsets the group so its picture origin lands on the fixed group's. For example, a group
        // at (300, 250) with origin (10, 20) and a fixed origin of (50, 100) goes to (340, 330).
        // With no fixed group the result is the group's current place; with several, the last one
        // in `parts` is used.
        const Point origin = group.PictureOrigin();
        Point fixedOrigin = origin;
        for (Group* other : jig.parts)
            if (other->fixed)
                fixedOrigin = other->PictureOrigin();
        return {group.x + fixedOrigin.x - origin.x, group.y + fixedOrigin.y - origin.y};
    }
    // The group pressed where no other group covers it, dragged in one step
    // and released.
    void DragTo(Group& group, Point place)
    {
        Tandry::WidgetManager& manager = *started.Game().mWidgetManager;
        const Point at = group.GetAbsPos();
        // The press point must hit this group and not one lying over it. A 3-pixel grid from 2 in
        // is scanned, and `from.x < 0` ends both loops at the first hit.
        Point from{-1, -1};
        for (int py = 2; py < group.height && from.x < 0; py += 3)
            for (int px = 2; px < group.width && from.x < 0; px += 3)
                if (manager.GetWidgetAt(at.x + px, at.y + py, nullptr, nullptr) == &group)
                    from = {at.x + px, at.y + py};
        // This ASSERT returns only from this helper, so the calling test goes on after reporting
        // the failure.
        ASSERT_GE(from.x, 0) << "the group is covered";
        // Keeps the grab offset, so the group's own x and y end at `place`. For example, group.x
        // 300, place.x 340 and a press at 503 give a release at 543.
        const Point to{from.x + place.x - group.x, from.y + place.y - group.y};
        // The move comes before the down so the manager knows the hovered group. One move then
        // carries the group the whole way before the release.
        manager.MouseMove(from.x, from.y);
        manager.MouseDown(from.x, from.y, 1);
        manager.MouseMove(to.x, to.y);
        manager.MouseUp(to.x, to.y, 1);
    }
    // Adds `off` to the solved place, so each test sets exactly how far from the snap point the
    // drop lands.
    void DragToSolvedPlus(QstFieldPuzzle& jig, int number, Point off)
    {
        Group* group = GroupOf(jig, number);
        ASSERT_NE(group, nullptr);
        const Point solved = SolvedPlace(jig, *group);
        DragTo(*group, {solved.x + off.x, solved.y + off.y});
    }
    // The jigsaw's tray as the host's widget tree draws it on the screen.
    struct Tray {
        Tandry::Rect rect;
        std::vector<uint32_t> pixels;
    };
    Tray DrawnTray(QstFieldPuzzle& jig)
    {
        Tandry::MemoryImage screen;
        DrawHost(screen);
        Tray tray;
        const Point at = jig.GetAbsPos();
        // ContentRect is relative to the jigsaw, so it is shifted by the jigsaw's absolute
        // position to read the drawn screen.
        tray.rect = jig.ContentRect();
        tray.rect.x += at.x;
        tray.rect.y += at.y;
        for (int y = tray.rect.y; y < tray.rect.y + tray.rect.height; ++y)
            for (int x = tray.rect.x; x < tray.rect.x + tray.rect.width; ++x)
                tray.pixels.push_back(screen.GetPixel(x, y));
        return tray;
    }
    static void ExpectSameTray(const Tray& seen, const Tray& expected, const char* when)
    {
        // Rectangles and sizes are checked with ASSERT first, so the loop never indexes past the
        // shorter list.
        ASSERT_EQ(seen.rect, expected.rect) << when;
        ASSERT_EQ(seen.pixels.size(), expected.pixels.size()) << when;
        size_t differing = 0;
        size_t first = 0;
        for (size_t i = 0; i < seen.pixels.size(); ++i)
            if (seen.pixels[i] != expected.pixels[i] && differing++ == 0)
                first = i;
        const auto width = static_cast<size_t>(seen.rect.width);
        // The row-major index maps back to the screen. For example, width 600 and index 1205 give
        // (x + 5, y + 2).
        EXPECT_EQ(differing, 0u) << when << ": the first at (" << seen.rect.x + static_cast<int>(first % width)
                                 << ", " << seen.rect.y + static_cast<int>(first / width) << ")";
    }
    static std::vector<std::string> DebugLines()
    {
        // The dynamic_cast to a reference throws std::bad_cast unless the platform's output is the
        // headless one. The texts let a test count the lines a call adds.
        return dynamic_cast<Platform::HeadlessDebugOutput&>(Platform::GetPlatform().GetDebugOutput()).GetTexts();
    }
};

TEST_F(QstFieldPuzzleTest, PieceOneIsFixedInPlaceAndTheRestAreScatteredOnTheCloth)
{
    // Only piece 2 lists a neighbour, so none of the checks here depend on a join.
    WriteJigHall(4, "s02=\"1\"");
    QstFieldPuzzle* jig = Open();
    ASSERT_NE(jig, nullptr);
    EXPECT_TRUE(jig->Playable());
    EXPECT_TRUE(jig->skipShown);
    EXPECT_TRUE(jig->ClaimsHint());
    ASSERT_EQ(jig->parts.size(), 4u);
    Group* first = jig->parts.front();
    EXPECT_TRUE(first->fixed);
    // The fixed group is disabled, so it can't be dragged off its place.
    EXPECT_FALSE(first->enabled);
    // Group x and y are relative to the jigsaw, so the jigsaw's position is added to compare with
    // scene places.
    EXPECT_EQ(Point(first->x + jig->x, first->y + jig->y), PiecePlace(1)) << "on its picture place";
    for (Group* group : jig->parts) {
        EXPECT_EQ(group->width, kPieceSize);
        if (group->fixed)
            continue;
        // The cloth less 20 on each side, in the scene's coordinates.
        EXPECT_GE(group->x + jig->x, 420);
        EXPECT_LE(group->x + jig->x + group->width, 630);
        EXPECT_GE(group->y + jig->y, 170);
        EXPECT_LE(group->y + jig->y + group->height, 430);
    }
}

TEST_F(QstFieldPuzzleTest, ADropInsideTheRangeJoinsAndWinsInALaterStepAtTheRangeNothing)
{
    WriteJigHall(2, "s02=\"1\"");
    QstFieldPuzzle* jig = Open();
    ASSERT_NE(jig, nullptr);
    // 18 and 24 away: exactly 30, the range.
    DragToSolvedPlus(*jig, 2, {18, 24});
    EXPECT_EQ(Played(), std::vector<std::string>{"take_pic"});
    EXPECT_EQ(jig->parts.size(), 2u);
    // 17 and 24 give sqrt(865), about 29.4, which is inside the range: the press sounds "take_pic"
    // and the join "right_pic".
    DragToSolvedPlus(*jig, 2, {17, 24});
    EXPECT_EQ(Played(), (std::vector<std::string>{"take_pic", "right_pic"}));
    ASSERT_EQ(jig->parts.size(), 1u);
    Group* joined = jig->parts.front();
    EXPECT_TRUE(joined->fixed);
    EXPECT_FALSE(joined->enabled);
    EXPECT_TRUE(jig->won);
    // The win flag is set at the join, but the OnWin group runs only on a later update, so Run(2)
    // is needed before its bubble shows.
    EXPECT_TRUE(host->bubbles.empty()) << "the win group waits for a later step";
    Run(2);
    EXPECT_EQ(host->bubbles.size(), 1u) << "the win group's bubble";
    // Both pieces at their picture places, the group the size of both.
    EXPECT_EQ(Point(joined->x + jig->x, joined->y + jig->y), PiecePlace(1));
    // The joined group spans both pieces side by side: 1 at 150 and 2 at 210 make a width of 120
    // from piece 1's corner.
    EXPECT_EQ(joined->width, 2 * kPieceSize);
    EXPECT_EQ(joined->children.size(), 0u);
    ASSERT_EQ(joined->pieces.size(), 2u);
    EXPECT_EQ(joined->pieces[0].name, "parts/02") << "the dropped group's pieces first";
    // Piece 2 sits 60 right of the group's origin inside the joined group.
    EXPECT_EQ(Point(static_cast<int>(joined->pieces[0].image->x), static_cast<int>(joined->pieces[0].image->y)),
              Point(kPieceSize, 0));
}

TEST_F(QstFieldPuzzleTest, OnlyTheDroppedGroupsListsAreRead)
{
    // The list sits on piece 1, the fixed one, not on the dropped piece 2. So even a drop exactly
    // on the solved place neither joins nor wins.
    WriteJigHall(2, "s01=\"2\"");
    QstFieldPuzzle* jig = Open();
    ASSERT_NE(jig, nullptr);
    DragToSolvedPlus(*jig, 2, {0, 0});
    EXPECT_EQ(jig->parts.size(), 2u);
    EXPECT_EQ(Played(), std::vector<std::string>{"take_pic"});
    Run(2);
    EXPECT_FALSE(jig->won);
}

TEST_F(QstFieldPuzzleTest, ADropMatchingTwoGroupsJoinsTheOneTakenLeastRecently)
{
    struct OrderCase {
        int firstTaken;
        int secondTaken;
        int joined;
    };
    // For each order of taking 2 and 4, `joined` names the piece that piece 3 should end up with.
    for (const OrderCase c : {OrderCase{2, 4, 2}, OrderCase{4, 2, 4}}) {
        SCOPED_TRACE(c.joined);
        // 2 and 4 list nothing, so they lie at their places unjoined; 3
        // lists both.
        WriteJigHall(4, "s03=\"2,4\"");
        QstFieldPuzzle* jig = Open();
        ASSERT_NE(jig, nullptr);
        DragToSolvedPlus(*jig, c.firstTaken, {0, 0});
        DragToSolvedPlus(*jig, c.secondTaken, {0, 0});
        // Unlisted pieces dropped on their places stay four separate groups, which shows a
        // matching place alone is not enough to join.
        ASSERT_EQ(jig->parts.size(), 4u);
        // Dropped 1 right and 1 down from its place, piece 3 lies within range of both 2 and 4,
        // since its list holds both.
        DragToSolvedPlus(*jig, 3, {1, 1});
        ASSERT_EQ(jig->parts.size(), 3u);
        Group* joined = GroupOf(*jig, 3);
        ASSERT_NE(joined, nullptr);
        ASSERT_EQ(joined->pieces.size(), 2u);
        // The dropped piece comes first, so the second entry is the group it joined.
        EXPECT_EQ(joined->pieces[1].name, "parts/0" + std::to_string(c.joined));
        // None of 2, 3 and 4 links to piece 1, so this pair stays loose.
        EXPECT_FALSE(joined->fixed);
        // Clears the scenes so the next case opens a fresh board.
        ForgetScenes();
    }
}

TEST_F(QstFieldPuzzleTest, TwoLooseGroupsJoinWithoutAWinAndTheirGroupThenWins)
{
    WriteJigHall(3, "s02=\"1,3\" s03=\"2\"");
    QstFieldPuzzle* jig = Open();
    ASSERT_NE(jig, nullptr);
    // 3 beside 2 where it belongs, away from the solved place.
    Group* two = GroupOf(*jig, 2);
    Group* three = GroupOf(*jig, 3);
    ASSERT_NE(two, nullptr);
    ASSERT_NE(three, nullptr);
    // Piece 3 belongs 60 left of and 60 below piece 2. Here it is placed 3 right and 2 up from
    // that, about 3.6 away, so it joins 2 wherever 2 lies.
    DragTo(*three, {two->x - kPieceSize + 3, two->y + kPieceSize - 2});
    EXPECT_EQ(Played(), (std::vector<std::string>{"take_pic", "right_pic"}));
    ASSERT_EQ(jig->parts.size(), 2u);
    EXPECT_FALSE(GroupOf(*jig, 3)->fixed);
    Run(2);
    EXPECT_FALSE(jig->won);
    DragToSolvedPlus(*jig, 2, {-2, 3});
    // The same two sounds as before: the press and the join of the pair to the fixed piece.
    EXPECT_EQ(Played(), (std::vector<std::string>{"take_pic", "right_pic"}));
    ASSERT_EQ(jig->parts.size(), 1u);
    EXPECT_EQ(jig->parts.front()->pieces.size(), 3u);
    Run(2);
    EXPECT_TRUE(jig->won);
    EXPECT_EQ(host->bubbles.size(), 1u) << "the win group's bubble";
}

TEST_F(QstFieldPuzzleTest, GroupsLaidInPlaceEarlierJoinTheGroupThatReachesThemAndThePictureWins)
{
    // Three columns over two rows, every piece listing the pieces it
    // touches: 1 2 3 over 4 5 6.
    struct Order {
        const char* name;
        std::vector<int> drops;
    };
    const Order orders[] = {
        {"neighbour by neighbour", {2, 3, 4, 5, 6}},
        {"the right column first, then the middle", {3, 6, 2, 5, 4}},
        {"three loose pieces reached by the middle top", {3, 6, 5, 2, 4}},
        {"a loose pair carried to the fixed group", {3, 4, 2, 5, 6}},
    };
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        // Each list holds exactly the grid neighbours of its piece, for example 5 lists 2, 4 and
        // 6.
        WriteJigHall(6, "s01=\"2,4\" s02=\"1,3,5\" s03=\"2,6\" s04=\"1,5\" s05=\"2,4,6\" s06=\"3,5\"", "30", 3);
        QstFieldPuzzle* jig = Open();
        ASSERT_NE(jig, nullptr);
        for (int number : order.drops) {
            // An offset of (2, -1) is about 2.2 away, well inside the range of 30.
            DragToSolvedPlus(*jig, number, {2, -1});
            // The updates between drops let joined groups be deleted and the win group run.
            Run(2);
        }
        ASSERT_EQ(jig->parts.size(), 1u);
        const Group& whole = *jig->parts.front();
        EXPECT_EQ(whole.pieces.size(), 6u);
        EXPECT_TRUE(whole.fixed);
        EXPECT_TRUE(jig->won);
        // Every piece on its own picture place: the fixed piece never moved.
        for (const Tandry::ImgPart::Piece& piece : whole.pieces) {
            // The last two characters of the name give the number, for example "parts/05" gives 5.
            const int number = std::stoi(piece.name.substr(piece.name.size() - 2));
            EXPECT_EQ(Point(whole.x + jig->x + static_cast<int>(piece.image->x),
                            whole.y + jig->y + static_cast<int>(piece.image->y)),
                      PiecePlace(number, 3))
                << piece.name;
        }
        ForgetScenes();
    }
}

TEST_F(QstFieldPuzzleTest, AJoinsGroupsLeaveTheTreeAtOnceAndAreDeletedAfterTheUpdate)
{
    WriteJigHall(3, "s02=\"1\"");
    QstFieldPuzzle* jig = Open();
    ASSERT_NE(jig, nullptr);
    Group* two = GroupOf(*jig, 2);
    Group* first = jig->parts.front();
    DragToSolvedPlus(*jig, 2, {1, 0});
    // `two` and `first` are only compared as pointers after the join, because both groups are
    // deleted after the next update.
    EXPECT_EQ(std::count(jig->children.begin(), jig->children.end(), two), 0);
    EXPECT_EQ(std::count(jig->children.begin(), jig->children.end(), first), 0);
    const auto joined = std::find(jig->children.begin(), jig->children.end(), jig->parts.back());
    const auto loose = std::find(jig->children.begin(), jig->children.end(), GroupOf(*jig, 3));
    // The joined fixed group stands before the loose piece 3 in `children`, so it lies beneath it
    // on screen.
    EXPECT_TRUE(std::distance(jig->children.begin(), joined) < std::distance(jig->children.begin(), loose))
        << "the fixed group at the back";
    // The deferred deletion runs after the update; ASan checks the rest.
    Run(1);
    Group* three = GroupOf(*jig, 3);
    DragTo(*three, {three->x + 5, three->y});
    // The last child is the one on top, so pressing a group moves it to the end.
    EXPECT_EQ(jig->children.back(), three) << "a pressed group is raised to the top";
}

TEST_F(QstFieldPuzzleTest, TheSavedBoardComesBackGroupForGroup)
{
    // Piece 2 joins the fixed 1. Piece 3 lists 4, so both rows end as two-piece groups.
    WriteJigHall(4, "s02=\"1\" s03=\"4\"");
    QstFieldPuzzle* jig = Open();
    ASSERT_NE(jig, nullptr);
    DragToSolvedPlus(*jig, 2, {1, 2});
    Group* three = GroupOf(*jig, 3);
    Group* four = GroupOf(*jig, 4);
    // Piece 3 belongs 60 left of 4; this drop is 1 up from that, so it joins.
    DragTo(*three, {four->x - kPieceSize, four->y - 1});
    ASSERT_EQ(jig->parts.size(), 2u);
    struct Seen {
        Point at;
        bool fixed;
        std::vector<std::string> names;
        std::vector<Point> offsets;
        // Defaulted comparison, so boards compare place, fixedness, piece names and piece offsets
        // all together.
        bool operator==(const Seen&) const = default;
    };
    const auto board = [](QstFieldPuzzle& game) {
        std::vector<Seen> seen;
        for (Group* group : game.parts) {
            Seen entry{{group->x, group->y}, group->fixed, {}, {}};
            for (const Tandry::ImgPart::Piece& piece : group->pieces) {
                entry.names.push_back(piece.name);
                entry.offsets.push_back({static_cast<int>(piece.image->x), static_cast<int>(piece.image->y)});
            }
            seen.push_back(entry);
        }
        return seen;
    };
    const std::vector<Seen> before = board(*jig);
    host->scene->SaveState();
    const std::string saved = Profile("Scenes", "jighall");
    // The saved text is printed on failure, to show what was written in its place.
    EXPECT_NE(saved.find("<Parts>"), std::string::npos) << saved;

    // A fresh scene restored from the profile's text.
    ForgetScenes();
    OpenHost("jighall");
    // The text is loaded into a fresh host's scene, just as a saved profile is read back.
    host->scene->LoadStateText(saved);
    auto* restored = dynamic_cast<QstFieldPuzzle*>(host->scene->FindField("jig"));
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->stateRestored);
    EXPECT_EQ(board(*restored), before);
    for (Group* group : restored->parts) {
        EXPECT_EQ(group->width, 2 * kPieceSize);
        // A restored fixed group stays disabled, like one assembled in play.
        EXPECT_EQ(group->enabled, !group->fixed) << "a complete group cannot be dragged";
    }
}

// A game starts by loading every scene's saved state before any of its
// pictures: a group over two rows and three columns must still come back
// whole, as it was drawn, and the next join must take in all of it.
TEST_F(QstFieldPuzzleTest, ABoardRestoredBeforeItsPicturesIsDrawnAsItWasAndJoinsWhole)
{
    // 1 2 3 over 4 5 6: 2, 3 and 4 join the fixed 1, then 5 joins them.
    WriteJigHall(6, "s02=\"1\" s03=\"2\" s04=\"1\" s05=\"2,4\"", "30", 3);
    QstFieldPuzzle* jig = Open();
    ASSERT_NE(jig, nullptr);
    DragToSolvedPlus(*jig, 2, {1, 2});
    DragToSolvedPlus(*jig, 3, {-2, 1});
    DragToSolvedPlus(*jig, 4, {0, -2});
    Run(2);
    ASSERT_EQ(jig->parts.size(), 3u);
    const Tray beforeLeaving = DrawnTray(*jig);
    host->scene->SaveState();
    const std::string saved = Profile("Scenes", "jighall");
    DragToSolvedPlus(*jig, 5, {-1, 1});
    Run(2);
    ASSERT_EQ(jig->parts.size(), 2u);
    const Tray afterTheJoin = DrawnTray(*jig);

    ForgetScenes();
    Controller().SetCurrentName("jighall");
    jig = dynamic_cast<QstFieldPuzzle*>(Scene("jighall")->FindField("jig"));
    ASSERT_NE(jig, nullptr);
    // The field comes from the scene before it is shown, so its pictures are still unloaded when
    // the saved state is read.
    ASSERT_EQ(jig->parts.front()->pieces.front().image->image, nullptr) << "no picture loaded yet";
    // Cleared before the restore, as in the other restore test, so opening the jigsaw on restore
    // is not held up.
    jig->tutorDialog = false;
    Scene("jighall")->LoadStateText(saved);
    ASSERT_TRUE(jig->stateRestored);
    OpenHost("jighall");
    Run(40);
    ASSERT_EQ(host->scene->GetTopField(), jig);
    ASSERT_EQ(jig->parts.size(), 3u);
    // Pieces 1 to 4 cover three columns and two rows, so the group is 180 x 120 even with 5 and 6
    // absent.
    EXPECT_EQ(Point(GroupOf(*jig, 1)->width, GroupOf(*jig, 1)->height), Point(3 * kPieceSize, 2 * kPieceSize));
    ExpectSameTray(DrawnTray(*jig), beforeLeaving, "resumed");
    DragToSolvedPlus(*jig, 5, {-1, 1});
    Run(2);
    ASSERT_EQ(jig->parts.size(), 2u);
    // Piece 5 falls inside that box, so the join keeps its size.
    EXPECT_EQ(Point(GroupOf(*jig, 1)->width, GroupOf(*jig, 1)->height), Point(3 * kPieceSize, 2 * kPieceSize));
    ExpectSameTray(DrawnTray(*jig), afterTheJoin, "after the next join");
}

// Play sends the assembled group to the back, so a loose piece laid on the
// assembled area before the last join stays above it; the saved list has
// the assembled group after that piece, and a restore must not lift it.
TEST_F(QstFieldPuzzleTest, ALoosePieceOverTheAssembledAreaTakesThePressAfterARestore)
{
    WriteJigHall(4, "s02=\"1\"");
    QstFieldPuzzle* jig = Open();
    ASSERT_NE(jig, nullptr);
    const Group* first = jig->parts.front();
    // Piece 3 is laid over the fixed piece before piece 2 joins it, so the new fixed group ends up
    // beneath 3.
    DragTo(*GroupOf(*jig, 3), {first->x + 10, first->y + 10});
    DragToSolvedPlus(*jig, 2, {0, 0});
    ASSERT_EQ(jig->parts.size(), 3u);
    // The joined group is last in `parts`, so it comes after piece 3 in the saved list.
    ASSERT_TRUE(jig->parts.back()->fixed) << "the join is the last group of the list";
    Tandry::WidgetManager& manager = *started.Game().mWidgetManager;
    const auto pieceThreeCentre = [&jig] {
        const Point at = GroupOf(*jig, 3)->GetAbsPos();
        return Point(at.x + kPieceSize / 2, at.y + kPieceSize / 2);
    };
    const Point played = pieceThreeCentre();
    // The hit test at piece 3's centre finds piece 3, not the assembled group under it.
    ASSERT_EQ(manager.GetWidgetAt(played.x, played.y, nullptr, nullptr), GroupOf(*jig, 3)) << "as play leaves it";
    host->scene->SaveState();
    const std::string saved = Profile("Scenes", "jighall");

    ForgetScenes();
    OpenHost("jighall");
    jig = dynamic_cast<QstFieldPuzzle*>(host->scene->FindField("jig"));
    ASSERT_NE(jig, nullptr);
    jig->tutorDialog = false;
    // The restore opens the jigsaw again, as it was on screen.
    host->scene->LoadStateText(saved);
    Run(40);
    ASSERT_EQ(host->scene->GetTopField(), jig);
    ASSERT_TRUE(jig->stateRestored);
    const Point restored = pieceThreeCentre();
    ASSERT_EQ(restored, played);
    EXPECT_EQ(manager.GetWidgetAt(restored.x, restored.y, nullptr, nullptr), GroupOf(*jig, 3));

    // The press takes the piece away from the assembled area.
    Group* three = GroupOf(*jig, 3);
    DragTo(*three, {three->x + 200, three->y});
    // `played.x` is the centre, so the new left edge is the old left edge (centre minus 30) plus
    // the 200 moved.
    EXPECT_EQ(GroupOf(*jig, 3)->GetAbsPos().x, played.x - kPieceSize / 2 + 200);
}

TEST_F(QstFieldPuzzleTest, ADamagedSavedBoardIsIgnoredForAFreshOne)
{
    // Pieces 1 and 2 of a two-piece board; each tree breaks one rule.
    const std::string piece1 = "<P name=\"parts/01\" start_x=\"150\" start_y=\"200\" x=\"0\" y=\"0\"/>";
    const std::string piece2 = "<P name=\"parts/02\" start_x=\"210\" start_y=\"200\" x=\"0\" y=\"0\"/>";
    const std::string part = "<Part x=\"70\" y=\"100\" is_complete=\"1\">";
    const char* const cases[] = {
        "unknown piece",
        "empty group",
        "named twice",
        "left out",
        "no position",
    };
    const std::string trees[] = {
        part + piece1 + "</Part>" + part + "<P name=\"parts/09\" start_x=\"1\" start_y=\"1\" x=\"0\" y=\"0\"/></Part>",
        part + piece1 + piece2 + "</Part><Part x=\"1\" y=\"1\" is_complete=\"0\"/>",
        part + piece1 + piece2 + "</Part>" + part + piece2 + "</Part>",
        part + piece1 + "</Part>",
        "<Part y=\"100\" is_complete=\"1\">" + piece1 + piece2 + "</Part>",
    };
    for (size_t i = 0; i < std::size(trees); ++i) {
        SCOPED_TRACE(cases[i]);
        WriteJigHall(2, "s02=\"1\"");
        OpenHost("jighall");
        auto* jig = dynamic_cast<QstFieldPuzzle*>(host->scene->FindField("jig"));
        ASSERT_NE(jig, nullptr);
        // The group pointers are copied before the load, so "ignored" can be checked as the very
        // same objects left in place.
        const std::vector<Group*> fresh(jig->parts.begin(), jig->parts.end());
        const Point loose{fresh.back()->x, fresh.back()->y};
        TiXmlDocument document;
        document.Parse(("<Field skip_time=\"0\"><Parts>" + trees[i] + "</Parts></Field>").c_str());
        Tandry::XmlElement element = Tandry::XmlElement::MakeRoot({nullptr, &QuietReport}, document.RootElement());
        const size_t linesBefore = DebugLines().size();
        bool gameStarted = false;
        // Reading the damaged board still returns true, but it writes exactly one debug line and
        // leaves `stateRestored` false.
        EXPECT_TRUE(jig->LoadMinigameState(element, &gameStarted));
        EXPECT_EQ(DebugLines().size(), linesBefore + 1);
        EXPECT_FALSE(jig->stateRestored);
        EXPECT_EQ(std::vector<Group*>(jig->parts.begin(), jig->parts.end()), fresh) << "the same groups";
        // The loose group has not moved, so no part of the damaged tree was applied.
        EXPECT_EQ(Point(fresh.back()->x, fresh.back()->y), loose);
        EXPECT_TRUE(fresh.front()->fixed);
        ForgetScenes();
    }
}

TEST_F(QstFieldPuzzleTest, TheBoardStaysWhenTheScenesPicturesComeBack)
{
    WriteJigHall(4, "s02=\"1\"");
    QstFieldPuzzle* jig = Open();
    ASSERT_NE(jig, nullptr);
    DragToSolvedPlus(*jig, 2, {0, 1});
    Group* three = GroupOf(*jig, 3);
    // Piece 3 is nudged (-7, +5) so its place differs from the scatter and any reset would show.
    DragTo(*three, {three->x - 7, three->y + 5});
    std::vector<Point> before;
    for (Group* group : jig->parts)
        before.push_back({group->x, group->y});
    const Point solved{jig->parts.front()->x, jig->parts.front()->y};

    // Two other scenes in turn free the hall's pictures.
    OpenHost("study");
    OpenHost("millrace");
    // Opening two other scenes in turn drops the hall's pictures; this checks that before
    // reopening it.
    ASSERT_EQ(jig->parts.front()->pieces.front().image->image, nullptr) << "freed";
    OpenHost("jighall");
    ASSERT_NE(jig->parts.front()->pieces.front().image->image, nullptr);
    std::vector<Point> after;
    for (Group* group : jig->parts)
        after.push_back({group->x, group->y});
    EXPECT_EQ(after, before);
    Group* fixed = nullptr;
    for (Group* group : jig->parts)
        if (group->fixed)
            fixed = group;
    ASSERT_NE(fixed, nullptr);
    // The fixed group is found by its flag, not by its place in the list, which a join can change.
    EXPECT_EQ(Point(fixed->x + jig->x, fixed->y + jig->y), PiecePlace(1));
}

TEST_F(QstFieldPuzzleTest, ARangeOfZeroOrBelowNeverJoins)
{
    for (const char* range : {"0", "-40"}) {
        SCOPED_TRACE(range);
        // The list also names 7, which this two-piece board lacks.
        WriteJigHall(2, "s02=\"1,7\"", range);
        QstFieldPuzzle* jig = Open();
        ASSERT_NE(jig, nullptr);
        // The drop is exactly on the solved place, 0 away. That is still not inside a range of 0,
        // and at -40 no distance can be.
        DragToSolvedPlus(*jig, 2, {0, 0});
        EXPECT_EQ(jig->parts.size(), 2u);
        ForgetScenes();
    }
}

} // namespace
