// The lamphouse's tutorial played with scripted input through the
// application's loop: each of its seven steps is completed by the player's
// own click, take or drop (the diary's by the book button's call, and the
// book then holds the door's record), refuses
// what it does not ask, shows its box with its text and writes CurTutor; at
// the end a newly loaded lamphouse has no tutorial. A picture of the scene
// with the first box is written for review.
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/PlayerInfo.h"
#include "game/layouts/GuiLayout.h"
#include "game/layouts/GuiLayoutEntry.h"
#include "game/layouts/SharedLayouts.h"
#include "game/quest/field/QstFieldButton.h"
#include "game/quest/guide/QstBook.h"
#include "game/quest/guide/QstTutorial.h"
#include "game/quest/guide/QstTutorialBox.h"
#include "game/quest/guide/QstTutorialStep.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "graphics/image/MemoryImage.h"
#include "platform/window/VirtualKeys.h"
#include "resources/images/ImageWriters.h"
#include "resources/ini/LangTable.h"
#include "tests/game/quest/scene/ScenePlayFixture.h"
#include "tests/game/support/QuestRoad.h"
#include "tests/game/support/TipPanelPlace.h"
#include "tests/support/BuildPaths.h"
#include "widgets/WidgetFlag.h"
#include "widgets/WidgetFlagState.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

namespace {

using QuestTest::ScenePlayFixture;
using ShellTest::ScriptedInput;
using Tandry::QstTutorial;
using Tandry::QstTutorialBox;

// Inside the main field, on its back picture alone: no item, no box.
constexpr int kEmptyX = 150;
constexpr int kEmptyY = 120;

class QstTutorialPlayTest : public ScenePlayFixture {
protected:
    void SetUp() override
    {
        ScenePlayFixture::SetUp();
        if (HasFatalFailure())
            return;
        Player().showTutorial = true;
        Player().currentTutorial = 0;
    }

    static Tandry::PlayerInfo& Player() { return Tandry::GetGameControllerCommon().GetPlayerInfo(); }
    static std::wstring Text(const char* id)
    {
        return Tandry::GetLangString(id, Tandry::GetLangTable(), L"Tutorial");
    }
    QstTutorial* Tutorial() { return host->scene->GetTutorial(); }
    std::wstring ShownText()
    {
        QstTutorialBox* box = Tutorial() != nullptr ? Tutorial()->GetShownBox() : nullptr;
        return box != nullptr ? box->text : L"(no box)";
    }
    // The step reached, the profile's copy of it and the box shown.
    void ExpectStep(int index, const char* textId)
    {
        EXPECT_EQ(Tutorial()->stepIndex, index);
        EXPECT_EQ(Profile("Main", "CurTutor"), std::to_string(index));
        EXPECT_EQ(ShownText(), Text(textId)) << "at step " << index;
        EXPECT_TRUE(host->scene->HasWidget(Tutorial()->GetShownBox()));
    }
    // Whether the screen point lies on the box's background rectangle.
    static bool OnBox(const QstTutorialBox& box, int x, int y)
    {
        const int left = box.x + box.backAt.x;
        const int top = box.y + box.backAt.y;
        return x >= left && y >= top && x < left + box.backImage->mWidth && y < top + box.backImage->mHeight;
    }
};

TEST_F(QstTutorialPlayTest, ThePlayersOwnActionsLeadThroughTheLamphouseStepsInOrder)
{
    OpenHost("lamphouse");
    ASSERT_NE(host->scene, nullptr);
    ASSERT_NE(Tutorial(), nullptr);
    QstTutorialBox* first = Tutorial()->GetShownBox();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, Text("tut_dresser"));
    Tandry::QstItem* key = host->scene->FindItem("key");
    int mark = 0;
    const auto markNow = [&] { mark = Now(); };
    const auto later = [&](int updates) { return [&, updates] { return Now() >= mark + updates; }; };

    // Step 1: the door is refused, the dresser advances.
    script->When([&] { return first->alpha == 1.0f; })
        .Run([&] {
            int doorX = 0;
            int doorY = 0;
            ASSERT_TRUE(Layer("main/door_shut").find(doorX, doorY));
            EXPECT_FALSE(OnBox(*first, doorX, doorY)) << "the click would close the box instead";
        })
        .ClickAt(Layer("main/door_shut"))
        .Run(markNow)
        .When(later(10))
        .Run([&] {
            EXPECT_EQ(Tutorial()->stepIndex, 0);
            EXPECT_EQ(Tutorial()->GetShownBox(), first);
            EXPECT_FALSE(first->closing);
            EXPECT_NE(Profile("Main", "CurTutor"), "1");
            EXPECT_EQ(host->scene->GetDrawnFields().size(), 1u);
        })
        .ClickAt(Layer("main/dresser"))
        .AtUpdate(0)
        .Run([&] {
            ExpectStep(1, "tut_latch");
            EXPECT_TRUE(first->closing);
        })
        // Step 2: the close-up stays open until the latch is pulled.
        .When([&] { return TopFieldIs("dresser"); })
        .PressKey(Platform::VK_ESCAPE)
        .Run(markNow)
        .When(later(40))
        .Run([&] {
            EXPECT_TRUE(TopFieldIs("dresser")) << "closed during the latch step";
            EXPECT_EQ(Tutorial()->stepIndex, 1);
        })
        .ClickAt(Layer("dresser/latch"))
        .AtUpdate(0)
        .Run([&] { ExpectStep(2, "tut_key"); })
        // Step 3: still kept open; the key is clicked into the bar.
        .When([&] { return StateOf("key") == "normal" && LayerOf("dresser/key")->alpha == 1.0f; })
        .PressKey(Platform::VK_ESCAPE)
        .Run(markNow)
        .When(later(40))
        .Run([&] {
            EXPECT_TRUE(TopFieldIs("dresser")) << "closed during the key step";
            EXPECT_EQ(Tutorial()->stepIndex, 2);
        })
        .ClickAt(Layer("dresser/key"))
        .AtUpdate(0)
        .Run([&] { ExpectStep(3, "tut_close"); })
        // Step 4: closing the close-up completes it.
        .When([&] { return InBar("key"); })
        .PressKey(Platform::VK_ESCAPE)
        .AtUpdate(0)
        .Run([&] { ExpectStep(4, "tut_pool"); })
        .When([&] { return host->scene->GetDrawnFields().size() == 1u; });
    // Step 5: the take from the bar completes it, and is not refused.
    RaiseBarOver(0);
    script->ClickAt(ScriptedInput::PoolSlot(ThePool(), 0))
        .When([&] { return host->pool->GetDraggedItem() == key; })
        .Run([&] { ExpectStep(5, "tut_door"); })
        // Step 6: a drop where no item is gives the key back and returns to
        // the take, with its box again.
        .MoveTo(kEmptyX, kEmptyY)
        .ClickAt(kEmptyX, kEmptyY)
        .When([&] { return host->pool->GetDraggedItem() == nullptr; })
        .Run([&] {
            ExpectStep(4, "tut_pool");
            EXPECT_TRUE(host->pool->HasItem(key));
            EXPECT_EQ(StateOf("door"), "shut");
        });
    RaiseBarOver(0);
    script->ClickAt(ScriptedInput::PoolSlot(ThePool(), 0))
        .When([&] { return host->pool->GetDraggedItem() == key; })
        .Run([&] { ExpectStep(5, "tut_door"); })
        .MoveTo(Layer("main/door_shut"))
        .ClickAt(Layer("main/door_shut"))
        .When([&] { return StateOf("door") == "open"; })
        .Run([&] { ExpectStep(6, "tut_book"); })
        // Step 7: the diary button's call; the book it opens holds the
        // door's record with its picture.
        .Run([&] {
            Tutorial()->OnBookClicked();
            Tandry::QstBook book(host->scene->GetClusterName(), nullptr);
            EXPECT_EQ(book.cluster, "moor");
            ASSERT_EQ(book.pages.size(), 1u);
            EXPECT_EQ(book.pages[0].head, Tandry::GetLangString("head01", Tandry::GetLangTable(), L"book_new"));
            const Tandry::GuiLayoutEntry* note = book.Layout()->FindEntry("book_new/records/note_01");
            ASSERT_NE(note, nullptr);
            EXPECT_EQ(book.pages[0].picture, note->image);
        });
    Play();

    QstTutorial* tutorial = Tutorial();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->stepIndex, 7);
    EXPECT_EQ(Profile("Main", "CurTutor"), "7");
    EXPECT_TRUE(tutorial->IsOver());
    EXPECT_FALSE(host->pool->HasItem(key)) << "the key was spent on the door";

    // Every box fades out and goes; none is left behind.
    for (int update = 0; update < 60; ++update)
        started.Game().RunUntilUpdated();
    for (Tandry::Widget* child : host->scene->children)
        EXPECT_EQ(dynamic_cast<QstTutorialBox*>(child), nullptr);

    Tandry::QstScene again("lamphouse");
    ASSERT_TRUE(again.LoadSceneFile());
    EXPECT_EQ(again.GetTutorial(), nullptr);
}

// With the close-ups' frame and buttons, which the Close button needs.
class QstTutorialCloseButtonTest : public QstTutorialPlayTest {
protected:
    void SetUp() override
    {
        QstTutorialPlayTest::SetUp();
        if (HasFatalFailure())
            return;
        Tandry::LoadSharedLayouts();
    }
    void TearDown() override
    {
        CloseHost();
        Tandry::FreeSharedLayouts();
        QstTutorialPlayTest::TearDown();
    }
};

// The latch and key steps hold the dresser open: its Close button, which
// would do nothing there, is not shown, and a click where it stands leaves
// the close-up open. It comes back for the step that asks for the close,
// and closing by it completes that step.
TEST_F(QstTutorialCloseButtonTest, IsHiddenWhileAStepHoldsTheCloseUpOpen)
{
    OpenHost("lamphouse");
    ASSERT_NE(Tutorial(), nullptr);
    Tandry::QstField* dresser = host->scene->FindField("dresser");
    ASSERT_NE(dresser, nullptr);
    const Tandry::QstFieldButton* close = dresser->buttons[0];
    int mark = 0;
    const auto markNow = [&] { mark = Now(); };
    const auto later = [&](int updates) { return [&, updates] { return Now() >= mark + updates; }; };
    // Hidden from the pop-in on, and a click on its place does nothing.
    const auto expectHeld = [&](int step) {
        script->Run([&, step] {
                  EXPECT_EQ(Tutorial()->stepIndex, step);
                  EXPECT_FALSE(close->shown) << "at step " << step;
                  EXPECT_EQ(close->alpha, 0.0f) << "at step " << step;
              })
            .ClickAt(ShellTest::TopFieldClose(TheScene()))
            .Run(markNow)
            .When(later(40))
            .Run([&, step] {
                EXPECT_TRUE(TopFieldIs("dresser")) << "closed at step " << step;
                EXPECT_EQ(close->alpha, 0.0f) << "at step " << step;
            });
    };

    script->When([&] { return Tutorial()->GetShownBox()->alpha == 1.0f; })
        .ClickAt(Layer("main/dresser"))
        .When([&] { return TopFieldIs("dresser"); });
    expectHeld(1);
    script->ClickAt(Layer("dresser/latch"))
        .When([&] { return StateOf("key") == "normal" && LayerOf("dresser/key")->alpha == 1.0f; });
    expectHeld(2);
    script->ClickAt(Layer("dresser/key"))
        .AtUpdate(0)
        .Run([&] { ExpectStep(3, "tut_close"); })
        .When([&] { return close->shown && close->alpha == 1.0f; })
        .ClickAt(ShellTest::TopFieldClose(TheScene()))
        .When([&] { return host->scene->GetDrawnFields().size() == 1u; })
        .Run([&] { ExpectStep(4, "tut_pool"); });
    Play();
}

// Tutorials switched off with the box's close button while the dresser is
// held open: nothing holds it any more, and its Close button comes back and
// closes it, as Escape does.
TEST_F(QstTutorialCloseButtonTest, ComesBackWhenTutorialsAreSwitchedOffWhileHeld)
{
    OpenHost("lamphouse");
    ASSERT_NE(Tutorial(), nullptr);
    Tandry::QstField* dresser = host->scene->FindField("dresser");
    ASSERT_NE(dresser, nullptr);
    const Tandry::QstFieldButton* close = dresser->buttons[0];
    const auto latchBox = [this]() -> QstTutorialBox* {
        QstTutorialBox* box = Tutorial()->GetShownBox();
        return box != nullptr && box->alpha == 1.0f && box->textId == "tut_latch" ? box : nullptr;
    };
    script->When([&] { return Tutorial()->GetShownBox()->alpha == 1.0f; })
        .ClickAt(Layer("main/dresser"))
        .When([&] { return TopFieldIs("dresser") && latchBox() != nullptr; })
        .Run([&] { EXPECT_EQ(close->alpha, 0.0f); })
        // What the box's own close button does when clicked (this host's
        // window never has the focus that a button's click asks for).
        .Run([&] { latchBox()->OnButtonClick(0, 0); })
        .When([&] { return close->shown && close->alpha == 1.0f; })
        .Run([&] {
            EXPECT_FALSE(Player().showTutorial);
            EXPECT_TRUE(TopFieldIs("dresser"));
        })
        .ClickAt(ShellTest::TopFieldClose(TheScene()))
        .When([&] { return host->scene->GetDrawnFields().size() == 1u; });
    Play();
}

TEST_F(QstTutorialPlayTest, EveryStepsPanelLiesOnTheScreenWithItsTextInsideItsInnerLine)
{
    OpenHost("lamphouse");
    ASSERT_NE(Tutorial(), nullptr);
    ASSERT_EQ(Tutorial()->steps.size(), 7u);
    for (const Tandry::QstTutorialStep& step : Tutorial()->steps) {
        QstTutorialBox box(Tandry::GetTutorialFrameLayout(), step, {});
        ShellTest::ExpectTipPanelPlaced(box, 1024, 768);
    }
}

// Drawn for review: the lamphouse on the host with its first box faded in.
TEST_F(QstTutorialPlayTest, TheFirstBoxIsDrawnOverTheLamphouseForReview)
{
    OpenHost("lamphouse");
    ASSERT_NE(Tutorial(), nullptr);
    QstTutorialBox* box = Tutorial()->GetShownBox();
    ASSERT_NE(box, nullptr);
    for (int update = 0; update < 60; ++update)
        started.Game().RunUntilUpdated();
    ASSERT_EQ(box->alpha, 1.0f);

    Tandry::MemoryImage screen;
    screen.Create(1024, 768);
    Tandry::Graphics g(&screen);
    Tandry::WidgetFlagState flags;
    flags.flags = Tandry::WIDGETFLAGS_DRAW | Tandry::WIDGETFLAGS_CLIP;
    host->DrawAll(&flags, &g);
    const std::filesystem::path review = std::filesystem::path(BuildPaths::LayoutReview()) / "tutorial";
    std::filesystem::create_directories(review);
    EXPECT_TRUE(Tandry::SavePngToFile((review / "lamphouse-first-box.png").string(), {1024, 768, screen.GetBits()}));

    // The pale text shows inside its rectangle, over the dark panel.
    int textPixels = 0;
    const int left = box->x + box->textRect.x;
    const int top = box->y + box->textRect.y;
    uint32_t brightest = 0;
    for (int y = top; y < top + box->textRect.height; ++y)
        for (int x = left; x < left + box->textRect.width; ++x) {
            const uint32_t pixel = screen.GetPixel(x, y);
            brightest = std::max(brightest, pixel & 0xFFFFFFu);
            if (((pixel >> 16) & 0xFF) > 0xE0 && ((pixel >> 8) & 0xFF) > 0xD0)
                ++textPixels;
        }
    EXPECT_GT(textPixels, 100) << "brightest " << std::hex << brightest;
}

} // namespace
