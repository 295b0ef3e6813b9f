// Seeded random play of the diary and the tutorial under the sanitizers:
// notebooks of any ids, page counts and spreads opened, leafed, drawn and
// closed; step lists of every kind with any CurTutor, hooks called at random
// and boxes updated and clicked. Nothing may read outside its lists.
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/PlayerInfo.h"
#include "game/quest/guide/QstBook.h"
#include "game/quest/guide/QstTutorial.h"
#include "game/quest/guide/QstTutorialBox.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "tests/game/quest/guide/ChildUpdates.h"
#include "tests/game/support/SampleSceneFixture.h"
#include "widgets/Widget.h"

#include <gtest/gtest.h>

#include <vector>

#include <memory>
#include <random>
#include <string>

namespace {

// Shares the sample scene from its base fixture; each test below drives the widgets under it with
// random input from a fixed seed.
class QstGuidancePropertyTest : public ShellTest::SampleSceneFixture {
protected:
    // The profile is shared by every round, so each round sets again the notebook, CurTutor and
    // showTutorial values it relies on.
    static Tandry::PlayerInfo& Player() { return Tandry::GetGameControllerCommon().GetPlayerInfo(); }
    // One frame: the owner's children update first, then deferred deletes run, so widgets queued
    // for deletion during that update are gone before the next call.
    void Update(Tandry::Widget& owner)
    {
        QuestTest::UpdateChildren(owner);
        started.Game().ProcessDeferredDeletes();
    }
};

TEST_F(QstGuidancePropertyTest, RandomNotebooksOpenLeafDrawAndClose)
{
    // A fixed seed makes every round repeatable, and SCOPED_TRACE names the round that failed.
    std::mt19937 random(20261212u);
    auto target = std::make_unique<Tandry::MemoryImage>();
    target->Create(1024, 768);
    // The ids mix plain numbers with signed, non-numeric, empty, largest-int, leading-zero and
    // exponent forms, so record ids that do not parse cleanly are also exercised.
    const std::string ids[] = {"1", "2", "-4", "99", "x", "", "2147483647", "07", "1e9"};
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        Tandry::NotebookEntry& entry = Player().notebooks["moor"];
        // Assigning an empty entry drops the records, spread and flag left by the previous round.
        entry = {};
        // Zero to five records, so an empty notebook is among the cases.
        const int records = static_cast<int>(random() % 6);
        for (int index = 0; index < records; ++index)
            entry.records.push_back({ids[random() % std::size(ids)], static_cast<int>(random())});
        // The raw 32-bit value cast to int can be negative, odd or huge; the checks that follow
        // require the constructor to bring the spread to an even value in the range 0 to
        // LastSpread.
        entry.spread = static_cast<int>(random());
        entry.newRecord = random() % 2 == 0;
        Tandry::QstBook book("moor", nullptr);
        EXPECT_EQ(book.spread % 2, 0);
        EXPECT_GE(book.spread, 0);
        EXPECT_LE(book.spread, book.LastSpread());
        Tandry::Graphics g(target.get());
        for (int leaf = 0; leaf < 30; ++leaf) {
            // Button ids 0 to 3 are clicked in random order, and the spread must stay even and in
            // range after every click, not only after construction.
            book.OnButtonClick(static_cast<int>(random() % 4), 1);
            ASSERT_EQ(book.spread % 2, 0);
            ASSERT_GE(book.spread, 0);
            ASSERT_LE(book.spread, book.LastSpread());
            // Alpha runs from 0.00 to 1.00 in steps of 0.01, so drawing is also tried fully faded
            // and partly faded.
            book.alpha = static_cast<float>(random() % 101) / 100.0f;
            book.Draw(&g);
        }
        book.StartClose();
    }
}

TEST_F(QstGuidancePropertyTest, RandomStepsAndHooksKeepTheTutorialInItsSteps)
{
    // Item and state sets include the empty string, so steps and hook calls sometimes match and
    // sometimes miss.
    std::mt19937 random(70u);
    const std::string items[] = {"s:a", "s:b", ""};
    const std::string states[] = {"", "on", "pool"};
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        // A fresh owner each round; the inner scope below destroys the tutorial before the owner
        // is cleared.
        Tandry::Widget owner;
        owner.Resize(0, 0, 1024, 768);
        {
            Tandry::QstTutorial tutorial(&owner);
            // Zero to four steps, so an empty step list is covered.
            const int count = static_cast<int>(random() % 5);
            for (int index = 0; index < count; ++index) {
                Tandry::QstTutorialStep step;
                step.kind = static_cast<Tandry::QstTutorialStepKind>(random() % 6);
                step.itemName = items[random() % 3];
                step.itemState = states[random() % 3];
                step.dragName = items[random() % 3];
                // Either a real text id or a 300-character one, so the box is also built from an
                // id with no text behind it.
                step.textId = random() % 2 == 0 ? "tut_door" : std::string(300, 'k');
                // Centres from -500 to 1499 on a 1024 by 768 owner, so boxes can be asked to sit
                // partly or wholly off screen.
                step.boxCenterX = static_cast<int>(random() % 2000) - 500;
                step.boxCenterY = static_cast<int>(random() % 2000) - 500;
                // Time-outs of 0, 0.05 or 0.1.
                step.timeOut = static_cast<float>(random() % 3) * 0.05f;
                step.hideByClick = random() % 2 == 0;
                step.nextOnWinHog = random() % 4 == 0;
                step.closeFieldDisabled = random() % 2 == 0;
                step.prevTutorialOnReset = random() % 2 == 0;
                step.noBox = random() % 5 == 0;
                tutorial.steps.push_back(std::move(step));
            }
            // CurTutor runs from -5 to 6, below zero and past the end of any list built here,
            // which holds at most four steps.
            Player().currentTutorial = static_cast<int>(random() % 12) - 5;
            // About one round in six starts with tutorials switched off.
            Player().showTutorial = random() % 6 != 0;
            tutorial.ShowCurrentStep();
            for (int call = 0; call < 40; ++call) {
                const std::string& item = items[random() % 3];
                const std::string& state = states[random() % 3];
                // The return values of AllowsItem and BlocksFieldClose are discarded; only the
                // index bounds and sanitizer checks matter here.
                switch (random() % 10) {
                case 0: tutorial.OnItemClicked(item, state); break;
                case 1: tutorial.AllowsItem(item, state); break;
                case 2: tutorial.MatchAndAdvance(item, state, items[random() % 3], state); break;
                case 3: tutorial.OnItemTaken(item, state); break;
                case 4: tutorial.StepBack(); break;
                case 5: tutorial.OnFieldClosed(); break;
                case 6: tutorial.OnMinigameWon(); break;
                case 7: tutorial.OnBookClicked(); break;
                case 8: tutorial.OnHogWon(); break;
                default: tutorial.BlocksFieldClose(); break;
                }
                // The step index is only bounded while the tutorial is running; once it is over,
                // it may lie past the last step.
                if (!tutorial.IsOver()) {
                    ASSERT_GE(tutorial.stepIndex, 0);
                    ASSERT_LT(tutorial.stepIndex, static_cast<int>(tutorial.steps.size()));
                }
                // About a third of the time a shown box gets a click somewhere in a 400 by 200
                // area from its origin, which may or may not hit its close button.
                if (Tandry::QstTutorialBox* box = tutorial.GetShownBox(); box != nullptr && random() % 3 == 0)
                    box->MouseDown(static_cast<int>(random() % 400), static_cast<int>(random() % 200), 1, 1);
                Update(owner);
            }
            // Sixty more frames let fades and time-outs started by the calls above run to their
            // end.
            for (int update = 0; update < 60; ++update)
                Update(owner);
        }
        // The tutorial is gone; boxes still in the owner go with it, uncalled.
        owner.RemoveAllWidgets(true);
    }
}

} // namespace
