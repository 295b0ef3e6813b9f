// The tutorial on the started sample game with its real profile store and
// language table: when it is over, what its hooks let through, how it moves
// between steps and writes CurTutor, its text boxes (fade, time-out, hit
// test, close button) and the lamphouse's own steps.
#include "game/layouts/GuiLayout.h"
#include "game/layouts/SharedLayouts.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/PlayerInfo.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/guide/QstTutorial.h"
#include "game/quest/guide/QstTutorialBox.h"
#include "game/controls/ScaleButton.h"
#include "graphics/context/Font.h"
#include "graphics/display/DDImage.h"
#include "resources/ini/LangTable.h"
#include "tests/game/quest/guide/ChildUpdates.h"
#include "tests/game/support/SampleSceneFixture.h"
#include "widgets/Widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Tandry::QstTutorial;
using Tandry::QstTutorialBox;
using Tandry::QstTutorialStep;
using Tandry::QstTutorialStepKind;

// Every step gets the same text id "tut_dresser" and box centre (300, 200), so any box built from
// these steps shows that text. Item and state default to empty, and the click test below shows
// that a step with an empty state accepts its item in any state.
QstTutorialStep MakeStep(QstTutorialStepKind kind, const std::string& item = "", const std::string& state = "")
{
    QstTutorialStep step;
    step.kind = kind;
    step.itemName = item;
    step.itemState = state;
    step.textId = "tut_dresser";
    step.boxCenterX = 300;
    step.boxCenterY = 200;
    return step;
}

// Counts the boxes deleted and the calls back.
int gBoxesDeleted = 0;

// Counts its own destruction in gBoxesDeleted, so tests can tell a closed box was really deleted
// and not only hidden. It inherits every constructor of QstTutorialBox.
class CountedBox : public QstTutorialBox {
public:
    using QstTutorialBox::QstTutorialBox;
    ~CountedBox() override { ++gBoxesDeleted; }
};

class QstTutorialTest : public ShellTest::SampleSceneFixture {
protected:
    // The base SetUp runs first because it starts the sample game whose profile is written next.
    // Tutorials are switched on so each test starts with a live tutorial unless it says otherwise.
    void SetUp() override
    {
        SampleSceneFixture::SetUp();
        Player().showTutorial = true;
        gBoxesDeleted = 0;
        owner.Resize(0, 0, 1024, 768);
    }
    void TearDown() override
    {
        // Removes whatever widgets the test left under owner before the base fixture tears the
        // sample game down.
        owner.RemoveAllWidgets(true);
        SampleSceneFixture::TearDown();
    }

    // The profile every QstTutorial reads: tests set showTutorial and currentTutorial here, and
    // the checks below show stepIndex follows currentTutorial.
    static Tandry::PlayerInfo& Player() { return Tandry::GetGameControllerCommon().GetPlayerInfo(); }

    // Click "s:a" in any state, use "s:c" (any state) on "s:b" "on", take
    // "s:c" "pool", close a field, win a mini-game, open the diary.
    void FillSteps(QstTutorial& tutorial)
    {
        tutorial.steps.push_back(MakeStep(QstTutorialStepKind::Click, "s:a"));
        QstTutorialStep use = MakeStep(QstTutorialStepKind::Use, "s:b", "on");
        use.dragName = "s:c";
        // With this flag, BlocksFieldClose answers true while this step is current.
        use.closeFieldDisabled = true;
        tutorial.steps.push_back(std::move(use));
        QstTutorialStep take = MakeStep(QstTutorialStepKind::GetDrag, "s:c", "pool");
        // This flag is what lets StepBack work: from this step (index 2) it returns to step 1,
        // while from steps 0 and 1 it does nothing.
        take.prevTutorialOnReset = true;
        tutorial.steps.push_back(std::move(take));
        tutorial.steps.push_back(MakeStep(QstTutorialStepKind::CloseClick));
        tutorial.steps.push_back(MakeStep(QstTutorialStepKind::WinMinigame));
        tutorial.steps.push_back(MakeStep(QstTutorialStepKind::BookClick));
    }
    // Each pass updates every child of owner once and then runs the game's deferred deletes, so a
    // box that finishes closing during a pass is deleted in that same pass.
    void UpdateOwner(int updates)
    {
        for (int update = 0; update < updates; ++update) {
            QuestTest::UpdateChildren(owner);
            started.Game().ProcessDeferredDeletes();
        }
    }
public:
    // Bound as the boxes' close call; one entry per call lets tests check that each box reports
    // its closing exactly once.
    void OnClosed(QstTutorialBox* box) { closedBoxes.push_back(box); }

    Tandry::Widget owner;
    std::vector<QstTutorialBox*> closedBoxes;
};

// Checks when the tutorial counts as over and that an over tutorial neither blocks nor moves. The
// six steps from FillSteps set the end: CurTutor 6 equals the step count, so it is over, and so is
// 40. A negative CurTutor is not over and starts at index 0.
TEST_F(QstTutorialTest, WhenOverEveryHookLetsPlayThroughAndNoBoxShows)
{
    struct Case {
        const char* name;
        bool showTutorial;
        int curTutor;
        bool over;
        int index;
    };
    const Case cases[] = {
        {"tutorials off", false, 0, true, 0},
        {"at the last step's end", true, 6, true, 6},
        {"far past the steps", true, 40, true, 40},
        {"a damaged negative CurTutor starts at the first step", true, -3, false, 0},
        {"a step in the middle", true, 2, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player().showTutorial = c.showTutorial;
        Player().currentTutorial = c.curTutor;
        // Each case builds a fresh tutorial, so it reads this case's profile values.
        QstTutorial tutorial(&owner);
        FillSteps(tutorial);
        EXPECT_EQ(tutorial.IsOver(), c.over);
        EXPECT_EQ(tutorial.stepIndex, c.index);
        // Only over tutorials are driven through the hooks; the others are checked for their index
        // alone.
        if (!c.over)
            continue;
        // Each hook lets any item through and no call raises a box.
        EXPECT_TRUE(tutorial.OnItemClicked("s:z", "any"));
        EXPECT_TRUE(tutorial.AllowsItem("s:z", "any"));
        EXPECT_TRUE(tutorial.MatchAndAdvance("s:z", "x", "s:y", "y"));
        EXPECT_TRUE(tutorial.OnItemTaken("s:z", "x"));
        EXPECT_FALSE(tutorial.BlocksFieldClose());
        tutorial.OnFieldClosed();
        tutorial.OnMinigameWon();
        tutorial.OnBookClicked();
        tutorial.OnHogWon();
        tutorial.StepBack();
        tutorial.ShowCurrentStep();
        EXPECT_EQ(tutorial.GetShownBox(), nullptr);
        // Not even StepBack or ShowCurrentStep writes the profile while over.
        EXPECT_EQ(Player().currentTutorial, c.curTutor);
    }
    // No case added a box to owner, since ShowCurrentStep runs only for over tutorials.
    EXPECT_TRUE(owner.children.empty());
}

TEST_F(QstTutorialTest, EachStepRefusesWhatItDoesNotAskAndAdvancesOnWhatItAsks)
{
    QstTutorial tutorial(&owner);
    FillSteps(tutorial);
    tutorial.ShowCurrentStep();
    QstTutorialBox* first = tutorial.GetShownBox();
    ASSERT_NE(first, nullptr);

    // A click step without state: another item is refused, its item in any state passes.
    EXPECT_FALSE(tutorial.OnItemClicked("s:b", "on"));
    EXPECT_FALSE(tutorial.AllowsItem("s:b", "on"));
    EXPECT_TRUE(tutorial.AllowsItem("s:a", "whatever"));
    EXPECT_FALSE(tutorial.BlocksFieldClose());
    // The asked click advances to index 1, writes "1" to Main/CurTutor, starts closing the old box
    // and shows a new one.
    EXPECT_TRUE(tutorial.OnItemClicked("s:a", "whatever"));
    EXPECT_EQ(tutorial.stepIndex, 1);
    EXPECT_EQ(Profile("Main", "CurTutor"), "1");
    EXPECT_TRUE(first->closing);
    ASSERT_NE(tutorial.GetShownBox(), first);

    // The use step: only its pair, and it keeps the field open meanwhile.
    EXPECT_TRUE(tutorial.BlocksFieldClose());
    // A use step refuses a plain click even on its own target; it advances only through
    // MatchAndAdvance.
    EXPECT_FALSE(tutorial.OnItemClicked("s:b", "on"));
    EXPECT_TRUE(tutorial.AllowsItem("s:b", "on"));
    EXPECT_FALSE(tutorial.AllowsItem("s:b", "off"));
    // MatchAndAdvance takes the target, its state, the dragged item and its state. A wrong drag or
    // a wrong target state is refused; the drag's state "x" passes because the step names none.
    EXPECT_FALSE(tutorial.MatchAndAdvance("s:b", "on", "s:a", "x"));
    EXPECT_FALSE(tutorial.MatchAndAdvance("s:b", "off", "s:c", "x"));
    EXPECT_TRUE(tutorial.MatchAndAdvance("s:b", "on", "s:c", "x"));
    EXPECT_EQ(tutorial.stepIndex, 2);

    // A take is never refused; only the step's item in its state advances.
    EXPECT_TRUE(tutorial.OnItemTaken("s:a", "pool"));
    // A take of the right item in a state other than "pool" returns true but does not advance.
    EXPECT_TRUE(tutorial.OnItemTaken("s:c", "normal"));
    EXPECT_EQ(tutorial.stepIndex, 2);
    // The take step's own item is not allowed as a click or use; only OnItemTaken passes this
    // step.
    EXPECT_FALSE(tutorial.AllowsItem("s:c", "pool"));
    EXPECT_TRUE(tutorial.OnItemTaken("s:c", "pool"));
    EXPECT_EQ(tutorial.stepIndex, 3);

    // The three steps of other actions, each only by its own action.
    struct Hook {
        void (QstTutorial::*call)();
        int stepFor;
    };
    const Hook hooks[] = {{&QstTutorial::OnFieldClosed, 3}, {&QstTutorial::OnMinigameWon, 4},
                          {&QstTutorial::OnBookClicked, 5}};
    // Before its own hook, every other hook is called and must leave the index alone. The hooks
    // come in step order 3, 4, 5, so each one is current when it is tested.
    for (const Hook& hook : hooks) {
        for (const Hook& other : hooks)
            if (other.stepFor != hook.stepFor)
                (tutorial.*other.call)();
        EXPECT_EQ(tutorial.stepIndex, hook.stepFor);
        (tutorial.*hook.call)();
        EXPECT_EQ(tutorial.stepIndex, hook.stepFor + 1);
    }
    // Index 6 equals the step count, so the tutorial is over and CurTutor holds "6".
    EXPECT_TRUE(tutorial.IsOver());
    EXPECT_EQ(Profile("Main", "CurTutor"), "6");
}

TEST_F(QstTutorialTest, AStepOnAHiddenObjectWinIsCompletedByNothingElse)
{
    QstTutorial tutorial(&owner);
    QstTutorialStep click = MakeStep(QstTutorialStepKind::Click, "s:a");
    // With this flag the click on "s:a" is let through (true) but leaves the index at 0; only
    // OnHogWon moves on.
    click.nextOnWinHog = true;
    tutorial.steps.push_back(std::move(click));
    tutorial.steps.push_back(MakeStep(QstTutorialStepKind::BookClick));

    EXPECT_TRUE(tutorial.OnItemClicked("s:a", "x"));
    EXPECT_EQ(tutorial.stepIndex, 0);
    tutorial.OnHogWon();
    EXPECT_EQ(tutorial.stepIndex, 1);
    // And a hidden-object win completes no ordinary step.
    tutorial.OnHogWon();
    EXPECT_EQ(tutorial.stepIndex, 1);
}

TEST_F(QstTutorialTest, ADragEndingWithoutDropReturnsToTheStepBefore)
{
    QstTutorial tutorial(&owner);
    FillSteps(tutorial);
    tutorial.StepBack();
    EXPECT_EQ(tutorial.stepIndex, 0);
    // Writing the profile directly moves the tutorial; the next call reads the step from it.
    Player().currentTutorial = 1;
    tutorial.StepBack();
    EXPECT_EQ(tutorial.stepIndex, 1) << "the use step does not step back";

    Player().currentTutorial = 2;
    tutorial.ShowCurrentStep();
    QstTutorialBox* shown = tutorial.GetShownBox();
    // From the take step StepBack goes to 1, writes "1", closes the shown box and shows a new one
    // for step 1.
    tutorial.StepBack();
    EXPECT_EQ(tutorial.stepIndex, 1);
    EXPECT_EQ(Profile("Main", "CurTutor"), "1");
    EXPECT_TRUE(shown->closing);
    ASSERT_NE(tutorial.GetShownBox(), nullptr);
    EXPECT_NE(tutorial.GetShownBox(), shown);
}

TEST_F(QstTutorialTest, ABoxFadesInOverFiftyUpdatesAndTimesOutAfterFiveHundred)
{
    QstTutorialStep step = MakeStep(QstTutorialStepKind::Click, "s:a");
    step.timeOut = 5.0f;
    // owner takes the box; it is deleted through the deferred deletes that UpdateOwner runs.
    auto* box = new CountedBox(Tandry::GetTutorialFrameLayout(), step,
                               Tandry::BoundCall<void(QstTutorialBox*)>(this, &QstTutorialTest::OnClosed));
    owner.AddWidget(box);
    EXPECT_EQ(box->zOrder, 100);
    EXPECT_EQ(box->text, Tandry::GetLangString("tut_dresser", Tandry::GetLangTable(), L"Tutorial"));
    int updates = 0;
    // Alpha reaches 1 after about 50 updates, so each update adds about a fiftieth. The caps of
    // 100 and 1000 keep the loops finite if the box never fades in or never closes.
    while (box->alpha < 1.0f && updates < 100) {
        UpdateOwner(1);
        ++updates;
    }
    EXPECT_NEAR(updates, 50, 1);
    // The time-out of 5.0 starts closing at about 500 updates counted from creation, fade
    // included, so each update counts as a hundredth of a second.
    while (!box->closing && updates < 1000) {
        UpdateOwner(1);
        ++updates;
    }
    EXPECT_NEAR(updates, 500, 1);
    // Sixty more updates let the fade-out end and the deferred delete run: one close call and one
    // deletion.
    UpdateOwner(60);
    EXPECT_EQ(closedBoxes, std::vector<QstTutorialBox*>{box});
    EXPECT_EQ(gBoxesDeleted, 1);
}

// The hit test reads the alpha in the top byte of the background pixel. In this 4×1 image, 0x0A
// (10) is refused, 0x0B (11) and 0xFF pass, and 0x00 is refused. Points left of or right of the
// image miss, and with no background image nothing hits.
TEST_F(QstTutorialTest, TheBackgroundTakesClicksFromAlphaElevenAndClosesTheBoxWhenAllowed)
{
    QstTutorialStep step = MakeStep(QstTutorialStepKind::Click, "s:a");
    step.hideByClick = true;
    // An empty close call is given because this box is never closed through a tutorial.
    QstTutorialBox box(Tandry::GetTutorialFrameLayout(), step, {});
    ASSERT_NE(box.backImage, nullptr);
    Tandry::DDImage back;
    back.Create(4, 1);
    back.GetBits()[0] = 0x0A102030u;
    back.GetBits()[1] = 0x0B102030u;
    back.GetBits()[2] = 0xFF102030u;
    back.GetBits()[3] = 0x00FFFFFFu;
    box.backImage = &back;
    const int bx = box.backAt.x;
    const int by = box.backAt.y;
    EXPECT_FALSE(box.HitTestPoint(bx + 0, by));
    EXPECT_TRUE(box.HitTestPoint(bx + 1, by));
    EXPECT_TRUE(box.HitTestPoint(bx + 2, by));
    EXPECT_FALSE(box.HitTestPoint(bx + 3, by));
    EXPECT_FALSE(box.HitTestPoint(bx + 4, by));
    EXPECT_FALSE(box.HitTestPoint(bx - 1, by));
    box.backImage = nullptr;
    EXPECT_FALSE(box.HitTestPoint(bx + 1, by));

    // backImage is null here, yet MouseDown still closes a hideByClick box.
    box.MouseDown(bx + 1, by, 1, 1);
    EXPECT_TRUE(box.closing);
    step.hideByClick = false;
    // A box built without hideByClick still has its layout's background, so the click lands on it
    // and the box stays open.
    QstTutorialBox kept(Tandry::GetTutorialFrameLayout(), step, {});
    kept.MouseDown(kept.backAt.x + 1, kept.backAt.y + 1, 1, 1);
    EXPECT_FALSE(kept.closing);
}

TEST_F(QstTutorialTest, TheCloseButtonSwitchesTutorialsOffAndSeveralBoxesFadeTogether)
{
    QstTutorial tutorial(&owner);
    FillSteps(tutorial);
    // The three boxes share this step, which lives as long as the tutorial.
    const QstTutorialStep& step = tutorial.StepAt(0);
    std::vector<CountedBox*> boxes;
    for (int index = 0; index < 3; ++index) {
        boxes.push_back(new CountedBox(Tandry::GetTutorialFrameLayout(), step,
                                       Tandry::BoundCall<void(QstTutorialBox*)>(this, &QstTutorialTest::OnClosed)));
        owner.AddWidget(boxes.back());
    }
    UpdateOwner(20);
    ASSERT_NE(boxes[0]->closeButton, nullptr);
    EXPECT_EQ(boxes[0]->closeButton->label, Tandry::GetLangString("CloseButton", Tandry::GetLangTable(), L"Tutorial"));
    EXPECT_FALSE(tutorial.IsOver());
    // The close button writes IsShowTutorial "0" to the profile, and the tutorial, reading the
    // same profile, is over at once.
    boxes[0]->OnButtonClick(0, 0);
    EXPECT_EQ(Profile("Main", "IsShowTutorial"), "0");
    EXPECT_TRUE(tutorial.IsOver());
    // The other boxes see the switch on their next update.
    UpdateOwner(1);
    for (CountedBox* box : boxes)
        EXPECT_TRUE(box->closing);
    // Thirty updates finish every fade-out: each box reports once, all three are deleted and owner
    // is empty.
    UpdateOwner(30);
    EXPECT_EQ(closedBoxes.size(), 3u);
    for (CountedBox* box : boxes)
        EXPECT_EQ(std::count(closedBoxes.begin(), closedBoxes.end(), box), 1);
    EXPECT_EQ(gBoxesDeleted, 3);
    EXPECT_TRUE(owner.children.empty());
}

TEST_F(QstTutorialTest, TheLamphouseLeadsSevenStepsWhoseBoxesLeaveTheirItemAndTheHudFree)
{
    Player().currentTutorial = 0;
    Tandry::QstScene* scene = Scene("lamphouse");
    QstTutorial* tutorial = scene->GetTutorial();
    ASSERT_NE(tutorial, nullptr);
    const std::vector<QstTutorialStepKind> kinds = {
        QstTutorialStepKind::Click,   QstTutorialStepKind::Click, QstTutorialStepKind::Click,
        QstTutorialStepKind::CloseClick, QstTutorialStepKind::GetDrag, QstTutorialStepKind::Use,
        QstTutorialStepKind::BookClick};
    ASSERT_EQ(tutorial->steps.size(), kinds.size());
    for (size_t index = 0; index < kinds.size(); ++index) {
        SCOPED_TRACE(index);
        const QstTutorialStep& step = tutorial->StepAt(static_cast<int>(index));
        EXPECT_EQ(step.kind, kinds[index]);
        EXPECT_NE(step.arrowImage, nullptr);
        EXPECT_NE(Tandry::GetLangString(step.textId, Tandry::GetLangTable(), L"Tutorial"), L"???");
        QstTutorialBox box(Tandry::GetTutorialFrameLayout(), step, {});
        // The bottom of the box's background, in owner coordinates, must stay at or above y 648.
        EXPECT_LE(box.y + box.backAt.y + box.backImage->mHeight, 648);
        if (step.itemName.empty())
            continue;
        Tandry::QstItem* item = Tandry::QstScene::FindItemByPath(step.itemName, scene);
        ASSERT_NE(item, nullptr);
        const Tandry::QstItemState* state = item->FindState(step.itemState);
        ASSERT_NE(state, nullptr);
        // States without layers, and take steps, are not checked for overlap.
        if (state->layers.empty() || step.kind == QstTutorialStepKind::GetDrag)
            continue;
        // GetBounds is not const, hence the cast. The rectangles are apart when one lies wholly to
        // one side; touching edges count as apart. For example, an item at x 100 with width 50 and
        // a background at left 150 gives 150 <= 150, so they are apart.
        const Tandry::FloatRect bounds = const_cast<Tandry::QstItemState*>(state)->GetBounds();
        const int left = box.x + box.backAt.x;
        const int top = box.y + box.backAt.y;
        const bool apart = bounds.x >= left + box.backImage->mWidth || bounds.x + bounds.width <= left ||
                           bounds.y >= top + box.backImage->mHeight || bounds.y + bounds.height <= top;
        EXPECT_TRUE(apart) << step.itemName;
    }
    // With CurTutor 0 the scene shows the first step's box.
    ASSERT_NE(tutorial->GetShownBox(), nullptr);
    EXPECT_EQ(tutorial->GetShownBox()->text,
              Tandry::GetLangString("tut_dresser", Tandry::GetLangTable(), L"Tutorial"));

    // A changed language table reaches the shown box.
    Tandry::WideIniDocument& table = Tandry::GetLangTable();
    // The live table is changed in place, and ReloadTexts carries the new text into the box
    // already shown.
    table.FindOrAddKey(table.FindOrAddSection(L"Tutorial"), L"tut_dresser").SetValue(L"Look in the dresser.");
    scene->ReloadTexts();
    EXPECT_EQ(tutorial->GetShownBox()->text, L"Look in the dresser.");
}

// Lamphouse has seven steps, so CurTutor 6 (its last step) keeps the tutorial and 7 or more drops
// it. A negative value is kept like a fresh start, and tutorials off drops it at any CurTutor.
TEST_F(QstTutorialTest, ASceneDropsItsTutorialWhenThePlayerIsPastItsSteps)
{
    struct Case {
        int curTutor;
        bool showTutorial;
        bool kept;
    };
    for (const Case& c : {Case{7, true, false}, Case{12, true, false}, Case{0, false, false}, Case{6, true, true},
                          Case{-3, true, true}}) {
        SCOPED_TRACE(c.curTutor);
        Player().currentTutorial = c.curTutor;
        Player().showTutorial = c.showTutorial;
        Tandry::QstScene scene("lamphouse");
        ASSERT_TRUE(scene.LoadSceneFile());
        EXPECT_EQ(scene.GetTutorial() != nullptr, c.kept);
        // A kept tutorial shows its step's box in the scene.
        EXPECT_EQ(!scene.children.empty() && scene.GetTutorial() != nullptr && scene.GetTutorial()->GetShownBox() != nullptr, c.kept);
    }
}

} // namespace
