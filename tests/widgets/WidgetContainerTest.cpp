// The widget tree: z-order, removal and nesting during the update pass, the
// dirty marking, drawing order and the geometry helpers.
#include "widgets/WidgetContainer.h"

#include "widgets/RecordingWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <set>

namespace {

using Tandry::Widget;
using WidgetTest::Log;
using WidgetTest::RecordingWidget;
using WidgetTest::Tree;

// Joins the names of the container's children in their stored order, bottom first. The cast is
// unchecked, so it is only for containers whose children are all RecordingWidgets.
std::string Names(const Tandry::WidgetContainer& container)
{
    std::string names;
    for (const Widget* child : container.children)
        names += static_cast<const RecordingWidget*>(child)->name;
    return names;
}

// Children stay sorted by zOrder, lowest first. Here a (0), b (10) and c (5) give "acb", and d,
// also at 5, goes after c, giving "acdb".
TEST(WidgetContainerZOrder, InsertionKeepsTheOrderAndReorderingLandsWhereAsked)
{
    Tree tree;
    RecordingWidget& root = tree.Add("R", 0, 0, 100, 100);
    RecordingWidget& a = tree.Add("a", 0, 0, 1, 1, &root, 0);
    RecordingWidget& b = tree.Add("b", 0, 0, 1, 1, &root, 10);
    RecordingWidget& c = tree.Add("c", 0, 0, 1, 1, &root, 5);
    EXPECT_EQ(Names(root), "acb");
    RecordingWidget& d = tree.Add("d", 0, 0, 1, 1, &root, 5);
    EXPECT_EQ(Names(root), "acdb") << "an equal order goes above";
    // s is made but never added, so the reordering calls below can be given a widget that is not a
    // child.
    RecordingWidget& stranger = tree.Make("s", 0, 0, 1, 1);
    tree.Take();

    struct Step {
        std::function<void()> call;
        const char* order;
        Log calls;
    };
    // Each step reorders, then checks both the child order and the exact ZOrderChanged log. Only d
    // and c share order 5, so only they can trade places. Given a null reference, InsertAbove puts
    // d at the top of its order group and InsertBelow puts it at the bottom. b and a still log
    // "zorder" even though their place cannot change.
    const Step steps[] = {
        {[&] { root.SendToBack(&d); }, "adcb", {"d zorder"}},
        {[&] { root.InsertAbove(&d, &c); }, "acdb", {"d zorder"}},
        {[&] { root.InsertBelow(&d, &c); }, "adcb", {"d zorder"}},
        {[&] { root.InsertAbove(&d, nullptr); }, "acdb", {"d zorder"}},
        {[&] { root.InsertBelow(&d, nullptr); }, "adcb", {"d zorder"}},
        {[&] { root.BringToFront(&d); }, "acdb", {"d zorder"}},
        // The order wins over the place asked for.
        {[&] { root.InsertBelow(&b, &a); }, "acdb", {"b zorder"}},
        {[&] { root.InsertAbove(&a, &b); }, "acdb", {"a zorder"}},
        {[&] { root.BringToFront(&a); }, "acdb", {"a zorder"}},
        // Strangers are not reordered, nor moved next to.
        {[&] { root.BringToFront(&stranger); }, "acdb", {}},
        {[&] { root.InsertAbove(&a, &stranger); }, "acdb", {}},
    };
    // Take returns the log and also empties it, so each step is compared with its own calls only.
    for (const Step& step : steps) {
        step.call();
        EXPECT_EQ(Names(root), step.order);
        EXPECT_EQ(tree.Take(), step.calls);
    }
    // Adding a child again changes nothing.
    root.AddWidget(&a);
    // AddWidget on a widget that is already a child neither moves it nor adds a second entry.
    EXPECT_EQ(Names(root), "acdb");
}

// Adding a child to a new parent detaches it from the old one. Since both parents are under the
// manager, the child keeps the same manager pointer.
TEST(WidgetContainerZOrder, AWidgetAddedElsewhereLeavesItsOldParent)
{
    Tree tree;
    RecordingWidget& first = tree.Add("F", 0, 0, 10, 10);
    RecordingWidget& second = tree.Add("S", 0, 0, 10, 10);
    RecordingWidget& child = tree.Add("c", 0, 0, 1, 1, &first);
    second.AddWidget(&child);
    EXPECT_FALSE(first.HasWidget(&child));
    EXPECT_TRUE(second.HasWidget(&child));
    EXPECT_EQ(child.parent, &second);
    EXPECT_EQ(child.manager, &tree.manager);
    // Never into its own subtree.
    child.AddWidget(&second);
    // A widget added to itself is refused as well. The checks below show second stayed at the top
    // level and child gained no children.
    child.AddWidget(&child);
    EXPECT_EQ(second.parent, &tree.manager);
    EXPECT_TRUE(child.children.empty());
}

// Walks up the parent chain and reports whether it reaches the manager. The manager counts as
// under itself, and a detached chain ends at null.
bool UnderManager(const Tandry::WidgetManager& manager, const Tandry::WidgetContainer* widget)
{
    for (; widget != nullptr; widget = widget->parent) {
        if (widget == &manager)
            return true;
    }
    return false;
}

// Every widget under the manager has it; no widget elsewhere does, and the
// manager points at none outside its tree.
void ExpectConsistent(const Tree& tree)
{
    const auto inTree = [&](const Tandry::WidgetContainer* widget) { return UnderManager(tree.manager, widget); };
    // Each owned widget's manager pointer must be set exactly when the widget is reachable from
    // the manager.
    for (const auto& widget : tree.widgets)
        EXPECT_EQ(widget->manager == &tree.manager, inTree(widget.get())) << widget->name;
    // The manager's five held widgets (hover, focus, last mouse-down, popup and base modal) must
    // each be null or point into the tree.
    for (const Widget* held : {tree.manager.overWidget, tree.manager.focusWidget, tree.manager.lastDownWidget,
                               tree.manager.popupWidget, tree.manager.baseModalWidget})
        EXPECT_TRUE(held == nullptr || inTree(held));
}

// W leaves P while it or its child c holds the focus. The LostFocus that the removal sets off runs
// the case's reaction, which may move W. The test checks where W ends up and that the manager's
// pointers still agree with the tree.
TEST(WidgetContainerTree, CallbacksDuringARemovalDecideWhereTheWidgetEndsUp)
{
    struct Case {
        const char* what;
        // Whose LostFocus reacts: the leaving widget W, or its first child c.
        bool byChild;
        // What it does, given W, W's parent P, a second top-level widget Q
        // and a detached widget X.
        std::function<void(Widget& w, Widget& p, Widget& q, Widget& x)> react;
        const char* endsIn;
    };
    // endsIn names W's final parent; an empty string means W has no parent.
    const Case cases[] = {
        {"nothing", false, [](Widget&, Widget&, Widget&, Widget&) {}, ""},
        {"placed elsewhere", false, [](Widget& w, Widget&, Widget& q, Widget&) { q.AddWidget(&w); }, "Q"},
        {"taken out and put back", false, [](Widget& w, Widget& p, Widget&, Widget&) {
             p.RemoveWidget(&w);
             p.AddWidget(&w);
         }, "P"},
        {"taken out", false, [](Widget& w, Widget& p, Widget&, Widget&) { p.RemoveWidget(&w); }, ""},
        {"placed outside the tree", false, [](Widget& w, Widget&, Widget&, Widget& x) { x.AddWidget(&w); }, "X"},
        // The children after c go along with W and keep the manager.
        {"placed elsewhere by a child", true, [](Widget& w, Widget&, Widget& q, Widget&) { q.AddWidget(&w); }, "Q"},
        {"taken out and put back by a child", true, [](Widget& w, Widget& p, Widget&, Widget&) {
             p.RemoveWidget(&w);
             p.AddWidget(&w);
         }, "P"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds its own tree, so no reaction or held pointer carries over between
        // cases.
        Tree tree;
        RecordingWidget& p = tree.Add("P", 0, 0, 100, 100);
        RecordingWidget& q = tree.Add("Q", 200, 0, 100, 100);
        RecordingWidget& x = tree.Make("X", 0, 0, 100, 100);
        RecordingWidget& w = tree.Add("W", 0, 0, 10, 10, &p);
        RecordingWidget& child = tree.Add("c", 0, 0, 5, 5, &w);
        tree.Add("d", 5, 5, 5, 5, &w);
        tree.manager.MouseMove(2, 2);
        // Focus starts on c. If W is the reactor, the next SetFocus moves focus to W, so W's own
        // removal is what makes it lose focus. If c is the reactor, c keeps the focus and loses it
        // during the removal.
        tree.manager.SetFocus(&child);
        bool reacted = false;
        RecordingWidget& reactor = c.byChild ? child : w;
        reactor.on["lostfocus"] = [&] {
            // The guard keeps the reaction to its first call. Another LostFocus caused by the move
            // does not run it again.
            if (reacted)
                return;
            reacted = true;
            c.react(w, p, q, x);
        };
        tree.manager.SetFocus(&reactor);
        tree.manager.MouseMove(3, 3);
        p.RemoveWidget(&w);
        EXPECT_TRUE(reacted);
        // Every parent a case can put W in (P, Q or X) is a RecordingWidget, so the cast yields
        // its name.
        const std::string endsIn = w.parent == nullptr ? "" : static_cast<RecordingWidget*>(w.parent)->name;
        EXPECT_EQ(endsIn, c.endsIn);
        ExpectConsistent(tree);
        // Once more, without callbacks, out of whatever tree it is in.
        if (w.parent != nullptr)
            w.parent->RemoveWidget(&w);
        // The second removal runs without the reaction, since reacted stays true. It checks that
        // leaving the new place also keeps the tree consistent.
        ExpectConsistent(tree);
    }
}

// The tree in which the input fuzzer found a widget left under the manager
// without it: the manager holds w0, w1, w2 and w7, w2 holds w3, w3 holds w4
// and w5, w4 holds w6, and w4 has the focus. w2's update takes w3 away, and
// while w3's subtree leaves the manager one callback moves one widget.
class MoveDuringARemoval {
public:
    // Sets how w2's update starts w3's departure: kToTheManager moves w3 to the top level, and
    // kOutOfTheTree removes it from w2 so it leaves the tree entirely.
    enum class Start { kToTheManager, kOutOfTheTree };
    // Which callback moves: the widget, the kind of call and which of its
    // calls of that kind; with handOff w4's lost focus first hands the focus
    // to w5, whose got-focus is then the one that moves.
    struct Reaction {
        const char* what;
        int reactor;
        const char* kind;
        // Counts from 1 and selects which of the reactor's calls of that kind does the move.
        int call;
        bool handOff;
    };
    // The widget moved and where to; kManager for the manager.
    struct Move {
        const char* what;
        int moved;
        int into;
    };
    // A pseudo-index that Place maps to the manager itself.
    static constexpr int kManager = -1;
    static constexpr int kCount = 8;

    MoveDuringARemoval(Start start, const Reaction& reaction, const Move& move)
    {
        // Holds the parent of each widget by index. Top-level widgets are spread by their index,
        // and nested ones sit at (3, 3) inside their parent.
        const int parents[kCount] = {kManager, kManager, kManager, 2, 3, 3, 4, kManager};
        for (int i = 0; i < kCount; ++i) {
            const std::string name = "w" + std::to_string(i);
            mWidgets[i] = parents[i] == kManager ? &tree.Make(name, i * 10, i * 5, 20, 20)
                                                 : &tree.Make(name, 3, 3, 20, 20);
        }
        // Every parent has a lower index than its children, so adding in index order places each
        // parent before its children are attached to it.
        for (int i = 0; i < kCount; ++i)
            Place(parents[i]).AddWidget(mWidgets[i]);
        // Putting focus on w4, inside the subtree that leaves, makes the removal take the focus
        // away and fire the LostFocus reactions.
        tree.manager.SetFocus(mWidgets[4]);

        bool started = false;
        // The guard limits the start to w2's first update, so later or nested updates do not move
        // w3 again.
        At(2).on["update"] = [&] {
            if (started)
                return;
            started = true;
            if (start == Start::kToTheManager)
                tree.manager.AddWidget(&At(3));
            else
                At(2).RemoveWidget(&At(3));
        };
        int calls = 0;
        // For "removed" with call 2: w4 hears RemovedFromManager once when its own subtree
        // detaches and again for w3's, so the move happens on the second of these.
        At(reaction.reactor).on[reaction.kind] = [&] {
            if (++calls != reaction.call)
                return;
            Place(move.into).AddWidget(&At(move.moved));
            reacted = true;
        };
        // With a hand-off, w4's lost focus sets focus on w5, so the move happens inside w5's
        // GotFocus while w3's subtree is still leaving.
        if (reaction.handOff)
            At(4).on["lostfocus"] = [&] { tree.manager.SetFocus(&At(5)); };
        tree.manager.UpdateFrame();
        // The reactions capture this constructor's locals and parameters by reference. Clearing
        // them before it returns keeps later calls from running them.
        for (RecordingWidget* widget : mWidgets)
            widget->on.clear();
    }

    RecordingWidget& At(int index) { return *mWidgets[index]; }
    // Maps kManager to the manager and any other index to that widget, so a Move can name either
    // as its target.
    Tandry::WidgetContainer& Place(int index)
    {
        return index == kManager ? static_cast<Tandry::WidgetContainer&>(tree.manager) : At(index);
    }
    // The manager hovers, captures and focuses the widget when it lies in
    // the tree; then the widget leaves its parent, its children leave it,
    // and it is deleted. ASan sees any later touch of it.
    void HoldAndDelete(int index)
    {
        RecordingWidget& target = At(index);
        for (RecordingWidget* widget : mWidgets)
            widget->hitTest = [widget, &target](int, int) { return widget == &target; };
        target.wantsFocus = true;
        // Absolute position; one pixel in lies within the 20 by 20 widget.
        const Tandry::Point at = target.GetAbsPos();
        tree.manager.MouseMove(at.x + 1, at.y + 1);
        tree.manager.MouseDown(at.x + 1, at.y + 1, 1);
        // A widget moved out of the tree cannot be hovered, pressed or focused, so these checks
        // apply only while it is under the manager.
        if (UnderManager(tree.manager, &target)) {
            EXPECT_EQ(tree.manager.overWidget, &target);
            EXPECT_EQ(tree.manager.lastDownWidget, &target);
            EXPECT_EQ(tree.manager.focusWidget, &target);
        }
        if (target.parent != nullptr)
            target.parent->RemoveWidget(&target);
        // Detaching every child as well leaves nothing in the tree that points back at the target.
        while (!target.children.empty())
            target.RemoveWidget(target.children.front());
        for (const Widget* held : {tree.manager.overWidget, tree.manager.focusWidget, tree.manager.lastDownWidget})
            EXPECT_NE(held, &target);
        const auto owner = std::find_if(tree.widgets.begin(), tree.widgets.end(),
                                        [&](const auto& widget) { return widget.get() == &target; });
        // Erasing the owning unique_ptr deletes the widget. Make put every widget into
        // tree.widgets, so the search finds it.
        tree.widgets.erase(owner);
        // Clearing the slot keeps At and the destructor loop from reaching the deleted widget.
        mWidgets[index] = nullptr;
        // Runs every input path and a full frame, so any pointer still held to the deleted widget
        // gets used while ASan is watching.
        tree.manager.MouseMove(at.x + 2, at.y + 2);
        tree.manager.MouseUp(at.x + 2, at.y + 2, 1);
        tree.manager.KeyDown('A');
        tree.manager.KeyChar(L'a');
        tree.manager.KeyUp('A');
        tree.manager.MouseWheel(120);
        tree.manager.UpdateFrame();
        tree.manager.MouseExit();
    }

    Tree tree;
    bool reacted = false;

private:
    RecordingWidget* mWidgets[kCount] = {};
};

// Covers 2 starts × 4 reactions × 8 moves, which is 64 scenes. Each scene is checked once for
// placement and consistency, then rebuilt 8 times to delete each widget in turn: 576 scenes in
// all.
TEST(WidgetContainerTree, AWidgetMovedByACallbackWhileItsOldParentLeavesIsNotTouchedAgain)
{
    using Start = MoveDuringARemoval::Start;
    using Reaction = MoveDuringARemoval::Reaction;
    using Move = MoveDuringARemoval::Move;
    constexpr int kManager = MoveDuringARemoval::kManager;
    const Reaction reactions[] = {
        {"w4's lost focus", 4, "lostfocus", 1, false},
        {"w5's got focus, handed over by w4", 5, "gotfocus", 1, true},
        {"w4's own removal", 4, "removed", 1, false},
        {"w4's removal with w3's", 4, "removed", 2, false},
    };
    const Move moves[] = {
        {"the sibling w5 to the manager", 5, kManager},
        {"the sibling w5 into w7", 5, 7},
        {"the grandchild w6 to the manager", 6, kManager},
        {"the grandchild w6 into w7", 6, 7},
        {"the parent w3 to the manager", 3, kManager},
        {"the parent w3 into w7", 3, 7},
        {"w1 into the leaving w3", 1, 3},
        {"w1 into the reacting w4", 1, 4},
    };
    for (const Start start : {Start::kToTheManager, Start::kOutOfTheTree}) {
        for (const Reaction& reaction : reactions) {
            for (const Move& move : moves) {
                SCOPED_TRACE(std::string(start == Start::kToTheManager ? "w3 to the manager" : "w3 out of the tree") +
                             ", " + reaction.what + " moves " + move.what);
                {
                    MoveDuringARemoval scene(start, reaction, move);
                    EXPECT_TRUE(scene.reacted);
                    // The moved widget must end exactly where the reaction put it; nothing later
                    // in the removal may move it back.
                    EXPECT_EQ(scene.At(move.moved).parent, &scene.Place(move.into));
                    ExpectConsistent(scene.tree);
                }
                for (int index = 0; index < MoveDuringARemoval::kCount; ++index) {
                    SCOPED_TRACE("w" + std::to_string(index) + " deleted");
                    MoveDuringARemoval scene(start, reaction, move);
                    scene.HoldAndDelete(index);
                    ExpectConsistent(scene.tree);
                }
            }
        }
    }
}

// Four top-level widgets, A to D, all at order 0, so they update in the order they were added.
// Take clears the log left by setup.
class UpdatePassTest : public ::testing::Test {
protected:
    UpdatePassTest()
    {
        for (const char* name : {"A", "B", "C", "D"})
            widgets.push_back(&tree.Add(name, 0, 0, 10, 10));
        tree.Take();
    }
    Tree tree;
    std::vector<RecordingWidget*> widgets;
};

// B removes itself during its own update, but the pass still reaches C and D. The next frame no
// longer includes B.
TEST_F(UpdatePassTest, AChildRemovingItselfDuringItsUpdateSkipsNobody)
{
    RecordingWidget& b = *widgets[1];
    b.on["update"] = [&] { tree.manager.RemoveWidget(&b); };
    tree.manager.UpdateFrame();
    EXPECT_EQ(tree.Take(), (Log{"A update", "B update", "C update", "D update"}));
    tree.manager.UpdateFrame();
    EXPECT_EQ(tree.Take(), (Log{"A update", "C update", "D update"}));
}

// B removes C and A, then moves itself to the front. D still updates once, C does not update after
// its removal, and only D and B remain.
TEST_F(UpdatePassTest, RemovingSiblingsDuringAnUpdateVisitsTheRestOnce)
{
    widgets[1]->on["update"] = [&] {
        tree.manager.RemoveWidget(widgets[2]);
        tree.manager.RemoveWidget(widgets[0]);
        tree.manager.BringToFront(widgets[1]);
    };
    tree.manager.UpdateFrame();
    EXPECT_EQ(tree.Take(), (Log{"A update", "B update", "B zorder", "D update"}));
    EXPECT_EQ(Names(tree.manager), "DB");
}

// A removes C before the pass reaches it, so C is skipped and B and D still update once each.
TEST_F(UpdatePassTest, RemovingALaterSiblingVisitsEveryRemainingChildOnce)
{
    widgets[0]->on["update"] = [&] { tree.manager.RemoveWidget(widgets[2]); };
    tree.manager.UpdateFrame();
    EXPECT_EQ(tree.Take(), (Log{"A update", "B update", "D update"}));
}

// Moving B to the front puts it at the end of the child list, where the pass reaches it again
// without updating it.
TEST_F(UpdatePassTest, ReorderingTheChildBeingUpdatedUpdatesItOnce)
{
    widgets[1]->on["update"] = [&] { tree.manager.BringToFront(widgets[1]); };
    tree.manager.UpdateFrame();
    // Reached again at the top, it does not update twice in one manager update.
    EXPECT_EQ(tree.Take(), (Log{"A update", "B update", "B zorder", "C update", "D update"}));
    EXPECT_EQ(Names(tree.manager), "ACDB");
}

// B's update runs two whole frames, numbered 2 and 3. When control returns to the outer frame 1, C
// and D have already updated in a later frame, so frame 1 ends there. The following frame is
// number 4.
TEST_F(UpdatePassTest, ANestedPassUpdatesEachWidgetOncePerManagerUpdate)
{
    for (RecordingWidget* widget : widgets)
        widget->logUpdateCount = true;
    bool nested = false;
    // A dialog's wait loop: whole update steps from inside an Update.
    widgets[1]->on["update"] = [&] {
        if (nested)
            return;
        nested = true;
        tree.manager.UpdateFrame();
        tree.manager.UpdateFrame();
    };
    tree.manager.UpdateFrame();
    EXPECT_EQ(tree.Take(), (Log{"A update 1", "B update 1", "A update 2", "B update 2", "C update 2", "D update 2",
                                "A update 3", "B update 3", "C update 3", "D update 3"}));
    tree.manager.UpdateFrame();
    EXPECT_EQ(tree.Take(), (Log{"A update 4", "B update 4", "C update 4", "D update 4"}));
}

// As the expected results show, A's flag change makes it skip updates, while B's 0x02 marks B
// dirty on every update. D, lying on B at the same rectangle, is marked as well.
TEST_F(UpdatePassTest, FlagsDecideWhatUpdatesAndWhatIsMarkedDirty)
{
    auto& m = tree.manager;
    widgets[0]->flagChange = {0, 0x01};
    widgets[1]->flagChange = {0x02, 0};
    for (RecordingWidget* widget : widgets)
        widget->dirty = false;
    m.UpdateFrame();
    EXPECT_EQ(tree.Take(), (Log{"B update", "C update", "D update"}));
    EXPECT_TRUE(widgets[1]->dirty) << "0x02 marks it on every update";
    EXPECT_TRUE(widgets[3]->dirty) << "and what lies on it";
    EXPECT_FALSE(widgets[0]->dirty);
    // The cursor widget updates after the tree, given the manager only for the pass.
    RecordingWidget& cursor = tree.Make("K", 0, 0, 1, 1);
    // The cursor widget updates after the tree. Its manager pointer is null again once the pass
    // ends.
    m.cursorWidget = &cursor;
    m.UpdateFrame();
    EXPECT_EQ(tree.Take(), (Log{"B update", "C update", "D update", "K update"}));
    EXPECT_EQ(cursor.manager, nullptr);
    m.cursorWidget = nullptr;
}

// The dirty widgets of a tree, by name.
std::set<std::string> DirtyNames(const Tree& tree)
{
    std::set<std::string> names;
    for (const auto& widget : tree.widgets) {
        if (widget->dirty)
            names.insert(widget->name);
    }
    return names;
}

// Six top-level widgets, with back lowest. low (50 to 150) and high (120 to 220) overlap, both lie
// on cover (0 to 400), hidden sits over low but is invisible, and away (600 to 650) overlaps only
// back.
class DirtyMarkingTest : public ::testing::Test {
protected:
    DirtyMarkingTest()
        : back(tree.Add("back", 0, 0, 1024, 768)),
          cover(tree.Add("cover", 0, 0, 400, 400)),
          low(tree.Add("low", 50, 50, 100, 100)),
          high(tree.Add("high", 120, 120, 100, 100)),
          hidden(tree.Add("hidden", 60, 60, 20, 20)),
          away(tree.Add("away", 600, 600, 50, 50))
    {
        hidden.visible = false;
        Clean();
    }
    // Clears every dirty flag, the manager's included, so each check sees only the marks made
    // after it.
    void Clean()
    {
        tree.manager.dirty = false;
        for (auto& widget : tree.widgets)
            widget->dirty = false;
    }

    Tree tree;
    RecordingWidget& back;
    RecordingWidget& cover;
    RecordingWidget& low;
    RecordingWidget& high;
    RecordingWidget& hidden;
    RecordingWidget& away;
};

TEST_F(DirtyMarkingTest, MarkingMarksTheVisibleOverlappingSiblingsAbove)
{
    // low marks high because high lies above it, overlaps it and is visible. It does not mark
    // cover, which is below, or hidden, which is invisible.
    low.MarkDirty();
    EXPECT_EQ(DirtyNames(tree), (std::set<std::string>{"low", "high"}));
    EXPECT_TRUE(tree.manager.dirty);
    Clean();
    cover.MarkDirty();
    EXPECT_EQ(DirtyNames(tree), (std::set<std::string>{"cover", "low", "high"}));
    Clean();
    away.MarkDirty();
    EXPECT_EQ(DirtyNames(tree), (std::set<std::string>{"away"}));
}

// Hiding high marks what showed beneath it: low, and then cover, which covers all of high's area
// and is opaque, so back stays clean.
TEST_F(DirtyMarkingTest, HidingMarksBelowDownToTheFirstOpaqueCover)
{
    high.SetVisible(false);
    EXPECT_EQ(DirtyNames(tree), (std::set<std::string>{"high", "low", "cover"}));
    Clean();
    // A cover with see-through parts does not stop the walk.
    cover.hasTransparencies = true;
    // Showing high again marks widgets too, so the flags are cleared before the hiding that is
    // being checked.
    high.SetVisible(true);
    Clean();
    high.SetVisible(false);
    // The backdrop is redrawn whole, so everything on it is too.
    EXPECT_EQ(DirtyNames(tree), (std::set<std::string>{"high", "low", "cover", "back", "away"}));
}

TEST_F(DirtyMarkingTest, ATranslucentChildMarksItsArea)
{
    // A translucent widget also marks what lies under it. Here that is back, and redrawing back
    // whole marks everything on it.
    away.hasAlpha = true;
    away.MarkDirty();
    // What shows through it is redrawn: the backdrop, and so all that lies on it.
    EXPECT_EQ(DirtyNames(tree), (std::set<std::string>{"away", "back", "cover", "low", "high"}));
    Clean();
    // An opaque widget over the translucent one's whole area stops the walk down.
    RecordingWidget& patch = tree.Add("patch", 590, 590, 70, 70);
    // patch (590 to 660) covers away (600 to 650) completely and is placed just below it, so the
    // downward walk stops at patch.
    tree.manager.InsertBelow(&patch, &away);
    Clean();
    away.dirty = false;
    away.MarkDirty();
    EXPECT_EQ(DirtyNames(tree), (std::set<std::string>{"away", "patch"}));

}

TEST_F(DirtyMarkingTest, NestedChildrenPassTheMarkingUp)
{
    // inner sits inside low. Its marking passes up to low, and low marks high above it.
    RecordingWidget& inner = tree.Add("inner", 5, 5, 10, 10, &low);
    Clean();
    inner.MarkDirty();
    EXPECT_EQ(DirtyNames(tree), (std::set<std::string>{"inner", "low", "high"}));
}

TEST(WidgetContainerTree, IsBelowFollowsTheDrawingOrder)
{
    Tree tree;
    RecordingWidget& a = tree.Add("A", 0, 0, 10, 10);
    RecordingWidget& a1 = tree.Add("A1", 0, 0, 10, 10, &a);
    RecordingWidget& a2 = tree.Add("A2", 0, 0, 10, 10, &a);
    RecordingWidget& b = tree.Add("B", 0, 0, 10, 10);
    RecordingWidget& stranger = tree.Make("S", 0, 0, 1, 1);
    auto& m = tree.manager;
    // Children are drawn after their parent and before the parent's later siblings. So A1 is below
    // B, and A2 is above A1.
    EXPECT_TRUE(m.IsBelow(&a1, &b));
    EXPECT_FALSE(m.IsBelow(&b, &a2));
    EXPECT_TRUE(m.IsBelow(&a, &a1)) << "a parent is drawn before its children";
    EXPECT_FALSE(m.IsBelow(&a2, &a1));
    // A widget outside the tree counts as above every tree widget, and a null second argument
    // gives false.
    EXPECT_TRUE(m.IsBelow(&a2, &stranger));
    EXPECT_FALSE(m.IsBelow(&stranger, &a2));
    EXPECT_FALSE(m.IsBelow(&stranger, nullptr));
}

TEST(WidgetContainerTree, RemoveAllWidgetsDeletesOnlyWhenAsked)
{
    // Plain heap widgets rather than a Tree, because the second call deletes them and a Tree's
    // owners would delete them a second time.
    Tandry::WidgetManager manager(nullptr);
    auto* outer = new Widget;
    auto* inner = new Widget;
    outer->AddWidget(inner);
    manager.AddWidget(outer);
    // Per the test's name and its "recursive" note, the first argument decides whether widgets are
    // deleted and the second whether nested children are removed too. Here nothing is deleted, but
    // the nesting is cleared.
    manager.RemoveAllWidgets(false, true);
    EXPECT_TRUE(manager.children.empty());
    EXPECT_TRUE(outer->children.empty()) << "recursive";
    EXPECT_EQ(inner->manager, nullptr);
    // The same nesting is rebuilt so that the deleting call has both widgets to delete.
    outer->AddWidget(inner);
    manager.AddWidget(outer);
    // ASan sees both go.
    manager.RemoveAllWidgets(true, true);
    EXPECT_TRUE(manager.children.empty());
}

TEST(WidgetContainerGeometry, RectanglesAndPoints)
{
    // Rectangles are x, y, width, height. Rectangles that only share an edge do not intersect, and
    // a zero-sized one never intersects anything. Each pair is checked in both directions.
    struct Case {
        Tandry::Rect a;
        Tandry::Rect b;
        bool intersects;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 0, 10, 10}, false}, {{0, 0, 10, 10}, {0, 10, 10, 10}, false},
        {{0, 0, 10, 10}, {9, 9, 10, 10}, true},   {{0, 0, 10, 10}, {-5, -5, 6, 6}, true},
        {{0, 0, 10, 10}, {5, 5, 0, 0}, false},    {{0, 0, 10, 10}, {2, 2, 2, 2}, true},
    };
    for (const Case& c : cases) {
        Widget a;
        Widget b;
        a.Resize(c.a);
        b.Resize(c.b);
        EXPECT_EQ(a.Intersects(&b), c.intersects) << c.b.x << "," << c.b.y;
        EXPECT_EQ(b.Intersects(&a), c.intersects);
    }
    Widget w;
    w.Resize(10, 20, 30, 40);
    // Contains treats x from 10 up to 40 and y from 20 up to 60 as inside, the right and bottom
    // edges excluded.
    EXPECT_TRUE(w.Contains(10, 20));
    EXPECT_TRUE(w.Contains(39, 59));
    EXPECT_FALSE(w.Contains(40, 30));
    EXPECT_FALSE(w.Contains(20, 60));
    EXPECT_FALSE(w.Contains(9, 30));
    w.mouseInsets = {1, 2, 3, 4};
    // With insets {1, 2, 3, 4} the rectangle becomes x 10+1=11, y 20+2=22, width 30−1−3=26 and
    // height 40−2−4=34.
    EXPECT_EQ(w.GetInsetRect(), Tandry::Rect(11, 22, 26, 34));
}

TEST(WidgetContainerGeometry, CountDigits)
{
    Widget w;
    // The cases cover the 9-to-10-digit boundary and INT_MAX, plus the negatives -5 and INT_MIN,
    // which both give 1.
    const std::pair<int, int> cases[] = {{0, 1},          {9, 1},           {10, 2},         {-5, 1},
                                         {99, 2},         {100, 3},         {999999999, 9},  {1000000000, 10},
                                         {INT_MAX, 10},   {INT_MIN, 1}};
    for (const auto& [number, digits] : cases)
        EXPECT_EQ(w.CountDigits(number), digits) << number;
}

TEST(WidgetContainerGeometry, ColoursGrowWithOpaqueBlackAndLookupsPastTheEndFallBack)
{
    Widget w;
    // Setting index 2 grows the list to three entries, and the new entries are opaque black.
    w.SetColor(2, Tandry::Color(1, 2, 3, 4));
    ASSERT_EQ(w.colors.size(), 3u);
    EXPECT_EQ(w.colors[0], Tandry::Color(0, 0, 0, 255));
    EXPECT_EQ(w.GetColor(2), Tandry::Color(1, 2, 3, 4));
    // An index past the end, or a negative one, returns the fallback argument, which defaults to
    // opaque black.
    EXPECT_EQ(w.GetColor(7), Tandry::Color(0, 0, 0, 255));
    EXPECT_EQ(w.GetColor(7, Tandry::Color(9, 9, 9, 9)), Tandry::Color(9, 9, 9, 9));
    EXPECT_EQ(w.GetColor(-1, Tandry::Color(9, 9, 9, 9)), Tandry::Color(9, 9, 9, 9));
    const int rows[][3] = {{10, 20, 30}, {40, 50, 60}};
    // SetColors replaces the whole list with one entry per RGB row, each with alpha 255.
    w.SetColors(rows, 2);
    ASSERT_EQ(w.colors.size(), 2u);
    EXPECT_EQ(w.GetColor(1), Tandry::Color(40, 50, 60, 255));
}

} // namespace
