// Scripted input reaching the profile-name dialog's modal wait, which the
// test does not drive: the script feeds the window system at every pump. A
// drag put together from its parts reaches a slider as a hand's would.
#include "game/boards/TPsdEditDialog.h"
#include "game/controls/TGameButton.h"
#include "game/layouts/GuiLayout.h"
#include "tests/game/support/GameWidgetFixture.h"
#include "tests/game/support/ScriptedInput.h"
#include "widgets/Slider.h"
#include "widgets/SliderListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using ShellTest::ScriptedInput;
using Tandry::Dialog;
using Tandry::TPsdEditDialog;

constexpr uint32_t kEnterKey = 0x0D;
constexpr uint32_t kEscapeKey = 0x1B;
// The wait ended by the application's shutdown gives no button's answer.
bool AnOkOrCancel(int result)
{
    return result == Dialog::kYesButtonId || result == Dialog::kNoButtonId;
}

// Small, so that a script that goes wrong ends soon.
constexpr int kPumpLimit = 20000;

class ScriptedInputTest : public GameWidgetTest::GameWidgetFixture {
protected:
    void SetUp() override
    {
        GameWidgetFixture::SetUp();
        using GameWidgetTest::LayoutPicture;
        using GameWidgetTest::SolidPixels;
        // The dialog at (20, 10); in its coordinates OK at x 100, cancel at
        // x 300, both 80 x 30 at y 150.
        WriteLayout("dialog", {
                                  LayoutPicture{"back", 20, 10, 0, SolidPixels(400, 200, 0xFF203040u)},
                                  LayoutPicture{"dialog", 40, 30, 1, SolidPixels(360, 40, 0xFF000000u)},
                                  LayoutPicture{"left_button", 120, 160, 1, SolidPixels(80, 30, 0xFF404040u)},
                                  LayoutPicture{"right_button", 320, 160, 1, SolidPixels(80, 30, 0xFF404040u)},
                                  LayoutPicture{"buttons/ok/ok_in", 120, 160, 2, SolidPixels(80, 30, 0xFF808080u)},
                                  LayoutPicture{"buttons/close/close_in", 320, 160, 2,
                                                SolidPixels(80, 30, 0xFF808080u)},
                                  LayoutPicture{"profile_name", 70, 105, 2, SolidPixels(280, 20, 0xFF000000u)},
                              });
        script = std::make_unique<ScriptedInput>(*app, mPlatform->Windows(), kPumpLimit);
    }

    void TearDown() override
    {
        script.reset();
        GameWidgetFixture::TearDown();
    }

    // Shows the dialog as the profile screen does and waits for its answer.
    int Ask(std::wstring* name, bool twoButtons)
    {
        app->AddDialog(new TPsdEditDialog("Ok", "Cancel", "Text", name, twoButtons));
        Dialog* dialog = app->mDialogMap.at(0);
        return dialog->WaitForResult(true);
    }

    std::function<TPsdEditDialog*()> TheDialog()
    {
        return [this] { return ScriptedInput::DialogAs<TPsdEditDialog>(*app, 0); };
    }

    std::unique_ptr<ScriptedInput> script;
};

TEST_F(ScriptedInputTest, ANameTypedAndEnterPressedAnswerOk)
{
    script->WhenDialogOpen(0).Type("Bob").PressKey(kEnterKey);
    std::wstring name;
    EXPECT_EQ(Ask(&name, true), Dialog::kYesButtonId);
    EXPECT_EQ(name, L"Bob");
    EXPECT_TRUE(script->Done());
    EXPECT_FALSE(script->TimedOut());
    // The wait closed the dialog.
    EXPECT_FALSE(ScriptedInput::DialogOpen(*app, 0));
}

TEST_F(ScriptedInputTest, EscapeCancelsTheTwoButtonForm)
{
    script->WhenDialogOpen(0).PressKey(kEscapeKey);
    std::wstring name = L"Ann";
    EXPECT_EQ(Ask(&name, true), Dialog::kNoButtonId);
}

TEST_F(ScriptedInputTest, EscapeDoesNothingInTheOneButtonForm)
{
    // Two steps: the second finds the dialog still open after the Escape.
    script->WhenDialogOpen(0).PressKey(kEscapeKey).WhenDialogOpen(0).PressKey(kEnterKey);
    std::wstring name = L"Ann";
    EXPECT_EQ(Ask(&name, false), Dialog::kYesButtonId);
    EXPECT_TRUE(script->Done());
    EXPECT_FALSE(script->TimedOut());
}

TEST_F(ScriptedInputTest, ClicksLandOnLayoutEntriesInTheDialogsCoordinates)
{
    script->WhenDialogOpen(0).ClickEntryOf(TheDialog(), "right_button");
    std::wstring name = L"Ann";
    EXPECT_EQ(Ask(&name, true), Dialog::kNoButtonId);

    // The one-button form has moved OK and its backing picture to x 200.
    script->WhenDialogOpen(0).ClickEntryOf(TheDialog(), "left_button");
    EXPECT_EQ(Ask(&name, false), Dialog::kYesButtonId);
    EXPECT_TRUE(script->Misses().empty());
}

TEST_F(ScriptedInputTest, ClicksAtAWidgetsCentreAndAtAPoint)
{
    script->WhenDialogOpen(0).ClickWidget([this]() -> Tandry::Widget* {
        TPsdEditDialog* dialog = TheDialog()();
        return dialog != nullptr ? dialog->cancelButton : nullptr;
    });
    EXPECT_EQ(Ask(nullptr, true), Dialog::kNoButtonId);

    // OK's place on the screen: (20 + 100 + 40, 10 + 150 + 15).
    script->WhenDialogOpen(0).ClickAt(160, 175);
    EXPECT_EQ(Ask(nullptr, true), Dialog::kYesButtonId);
}

TEST_F(ScriptedInputTest, AStepWaitsUntilTheInputBeforeItHasClosedWhatItAnswered)
{
    // Both steps wait for a dialog of id 0; the second must not take the
    // first dialog, still registered while its Enter is being read.
    script->WhenDialogOpen(0).Type("Ann").PressKey(kEnterKey).WhenDialogOpen(0).Type("x").PressKey(kEscapeKey);
    std::wstring first;
    EXPECT_EQ(Ask(&first, true), Dialog::kYesButtonId);
    EXPECT_EQ(first, L"Ann");
    std::wstring second = L"Zed";
    EXPECT_EQ(Ask(&second, true), Dialog::kNoButtonId);
    EXPECT_EQ(second, L"Zedx");
}

TEST_F(ScriptedInputTest, StepsDueAtAnUpdateCountOrOnAPredicateRunInOrder)
{
    const int start = app->mUpdateCount;
    std::vector<std::string> ran;
    bool open = false;
    script->AtUpdate(start + 3)
        .Run([&] { ran.push_back("update " + std::to_string(app->mUpdateCount - start)); })
        .When([&] { return open; })
        .Run([&] { ran.push_back("open"); });
    for (int i = 0; i < 6; ++i)
        RunUpdate();
    EXPECT_EQ(ran, std::vector<std::string>{"update 3"});
    EXPECT_EQ(script->Pending(), 1u);
    open = true;
    RunUpdate();
    EXPECT_EQ(ran, (std::vector<std::string>{"update 3", "open"}));
    EXPECT_TRUE(script->Done());
}

TEST_F(ScriptedInputTest, AScriptWhoseStepNeverComesDueEndsTheWaitByClosingTheWindow)
{
    script->When([] { return false; }).PressKey(kEnterKey);
    std::wstring name = L"Ann";
    EXPECT_FALSE(AnOkOrCancel(Ask(&name, true)));
    EXPECT_TRUE(script->TimedOut());
    EXPECT_EQ(script->Pending(), 1u);
}

TEST_F(ScriptedInputTest, AWaitThatOutlastsTheLastStepAlsoEnds)
{
    // A dialog without a name field takes no keys: the Enter is lost.
    script->WhenDialogOpen(0).PressKey(kEnterKey);
    EXPECT_FALSE(AnOkOrCancel(Ask(nullptr, true)));
    EXPECT_TRUE(script->Done());
    EXPECT_TRUE(script->TimedOut());
}

TEST_F(ScriptedInputTest, CloseWindowEndsTheWait)
{
    script->WhenDialogOpen(0).CloseWindow();
    std::wstring name = L"Ann";
    EXPECT_FALSE(AnOkOrCancel(Ask(&name, true)));
    EXPECT_FALSE(script->TimedOut());
}

TEST_F(ScriptedInputTest, AMissingEntryOrWidgetIsReportedAndNotClicked)
{
    script->WhenDialogOpen(0)
        .ClickEntryOf(TheDialog(), "no_such_entry")
        .ClickWidget([]() -> Tandry::Widget* { return nullptr; })
        .WhenDialogOpen(0)
        .PressKey(kEscapeKey);
    std::wstring name = L"Ann";
    EXPECT_EQ(Ask(&name, true), Dialog::kNoButtonId);
    EXPECT_EQ(script->Misses(), (std::vector<std::string>{"no_such_entry", "a widget"}));
}

TEST_F(ScriptedInputTest, ADestroyedScriptNoLongerRuns)
{
    bool ran = false;
    script->Run([&] { ran = true; });
    script.reset();
    RunUpdate();
    EXPECT_FALSE(ran);
}

// What a slider reported, with whether its thumb was still held and in
// which update.
struct Heard {
    double value;
    bool held;
    int update;
};

class HeardSlider : public Tandry::SliderListener {
public:
    HeardSlider(const Tandry::TandryAppBase& app, const Tandry::Slider*& slider) : mApp(app), mSlider(slider) {}
    void SliderValueChanged(int /*id*/, double value) override
    {
        heard.push_back({value, mSlider->dragging, mApp.mUpdateCount});
    }

    std::vector<Heard> heard;

private:
    const Tandry::TandryAppBase& mApp;
    const Tandry::Slider*& mSlider;
};

TEST_F(ScriptedInputTest, ADragsPressMovesAndReleaseReachTheWidgetInUpdatesOfTheirOwn)
{
    using GameWidgetTest::LayoutPicture;
    using GameWidgetTest::SolidPixels;
    const std::unique_ptr<Tandry::GuiLayout> pictures =
        WriteLayout("slider", {LayoutPicture{"track", 0, 0, 0, SolidPixels(30, 10, 0xFF404040u)},
                               LayoutPicture{"thumb", 0, 0, 0, SolidPixels(10, 10, 0xFFC0C0C0u)}});
    const Tandry::Slider* watched = nullptr;
    HeardSlider listener(*app, watched);
    Tandry::Slider slider(pictures->FindEntry("track")->image, pictures->FindEntry("thumb")->image, 7, &listener);
    watched = &slider;
    // 110 wide with a 10-pixel thumb: 100 pixels of travel, from x 100.
    slider.Resize(100, 200, 110, 10);
    Manager().AddWidget(&slider);

    // The thumb (at 0) taken 5 pixels into it, moved by 20 twice, let go 20 further on.
    script->PressAt(105, 205).When([] { return true; }).MoveTo(125, 205).When([] { return true; }).MoveTo(145, 205);
    script->When([] { return true; }).ReleaseAt(165, 205);
    for (int i = 0; i < 20 && !script->Done(); ++i)
        RunUpdate();
    RunUpdate();
    RunUpdate();
    Manager().RemoveWidget(&slider);

    ASSERT_TRUE(script->Done());
    // The press alone reports nothing; each move is a drag step in an update
    // of its own; the release's move drags, then the release reports last.
    ASSERT_EQ(listener.heard.size(), 4u);
    const std::vector<double> values = {0.2, 0.4, 0.6, 0.6};
    const std::vector<bool> held = {true, true, true, false};
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_DOUBLE_EQ(listener.heard[i].value, values[i]) << i;
        EXPECT_EQ(listener.heard[i].held, held[i]) << i;
    }
    EXPECT_LT(listener.heard[0].update, listener.heard[1].update);
    EXPECT_LT(listener.heard[1].update, listener.heard[2].update);
    EXPECT_EQ(listener.heard[2].update, listener.heard[3].update);
    EXPECT_FALSE(slider.dragging);
}

} // namespace
