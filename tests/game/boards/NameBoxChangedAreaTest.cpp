// The profile screen's name box over the idle main menu on the sample data:
// the menu's sky and light spots moving under the dimming backdrop, the
// box's caret blinking, the pointer passing over its button, a name typed
// and rubbed out. Each frame drawn only around what changed equals, pixel
// for pixel, the same frame drawn whole, for every form of the box; and a
// still box adds to the menu's frames little more than its caret.
#include "game/controls/TGameButton.h"
#include "platform/window/VirtualKeys.h"
#include "tests/game/support/DrawnScreen.h"
#include "tests/game/support/NameBoxScene.h"
#include "tests/game/support/SampleSceneFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using ShellTest::NameBoxForm;
using ShellTest::NameBoxScene;

constexpr uint32_t kSeed = 20261213;

class NameBoxChangedAreaTest : public ShellTest::SampleSceneFixture,
                               public ::testing::WithParamInterface<NameBoxForm> {
protected:
    void TearDown() override
    {
        scene.reset();
        SampleSceneFixture::TearDown();
    }
    NameBoxScene& Scene()
    {
        if (scene == nullptr)
            scene = std::make_unique<NameBoxScene>(started.Game());
        return *scene;
    }
    std::vector<uint32_t> Screen() { return ShellTest::DrawnScreen(*started.Game().mDDInterface); }

    // Updates, acting first as act says, and checks that each frame drawn
    // in parts equals the whole frame; the frames drawn in parts.
    int EachFrameEqualsTheWholeFrame(int updates, const std::function<void(int)>& act)
    {
        Tandry::WidgetManager& manager = Scene().manager;
        int inParts = 0;
        for (int update = 0; update < updates; ++update) {
            act(update);
            if (Scene().Frame() != std::vector<Tandry::Rect>{NameBoxScene::Whole()})
                ++inParts;
            const std::vector<uint32_t> drawn = Screen();

            manager.MarkAllDirty();
            manager.DrawScreen();
            std::vector<Tandry::Rect> ignored;
            manager.TakeDrawnParts(&ignored);
            const std::vector<uint32_t> whole = Screen();

            size_t differ = 0;
            size_t firstAt = 0;
            for (size_t i = 0; i < whole.size(); ++i) {
                if (drawn[i] != whole[i] && differ++ == 0)
                    firstAt = i;
            }
            EXPECT_EQ(differ, 0u) << "update " << update << ": first at " << firstAt % NameBoxScene::kWidth << ","
                                  << firstAt / NameBoxScene::kWidth << " drawn " << std::hex << drawn[firstAt]
                                  << " whole " << whole[firstAt];
            if (differ != 0)
                break;
        }
        return inParts;
    }

    std::unique_ptr<NameBoxScene> scene;
};

TEST_P(NameBoxChangedAreaTest, EachFrameUnderTheBoxDrawnInPartsEqualsTheWholeFrame)
{
    const NameBoxForm& form = GetParam();
    NameBoxScene& shown = Scene();
    ASSERT_EQ(shown.OpenMenu(kSeed, true, form.screenHidden), "");
    shown.OpenBox(form);
    Tandry::WidgetManager& manager = shown.manager;
    const Tandry::TGameButton& ok = *shown.box->okButton;
    const int okX = shown.box->x + ok.x + ok.width / 2;
    const int okY = shown.box->y + ok.y + ok.height / 2;
    constexpr int kUpdates = 130;
    const int inParts = EachFrameEqualsTheWholeFrame(kUpdates, [&](int update) {
        // The caret blinks alone, the pointer passes over the button and
        // leaves it, then a name is typed and rubbed out to nothing, which
        // takes the button away.
        if (update == 45)
            manager.MouseMove(okX, okY);
        if (update == 70)
            manager.MouseMove(NameBoxScene::kWidth - 2, NameBoxScene::kHeight - 2);
        if (form.editsName && update == 80)
            manager.KeyChar(L'x');
        if (form.editsName && update >= 90 && update < 90 + 12) {
            manager.KeyDown(static_cast<int>(Platform::VK_BACK));
            manager.KeyUp(static_cast<int>(Platform::VK_BACK));
        }
    });
    EXPECT_GT(inParts, kUpdates * 4 / 5) << "the frames under the box were drawn whole";
    if (form.editsName) {
        EXPECT_TRUE(shown.name.empty()) << "the name was not rubbed out";
        EXPECT_FALSE(ok.visible);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, NameBoxChangedAreaTest,
    ::testing::Values(ShellTest::kFirstStartBox,
                      NameBoxForm{"NewName", "ProfDlgCreateOk", "ProfDlgCreateCancel", "ProfDlgCreateText", true, true,
                                  false},
                      NameBoxForm{"Notice", "ProfDlgExistsOk", "", "ProfDlgExistsText", false, false, false},
                      NameBoxForm{"Question", "ProfDlgDeleteYes", "ProfDlgDeleteNo", "ProfDlgDeleteText", false, true,
                                  false}),
    [](const ::testing::TestParamInfo<NameBoxForm>& row) { return std::string(row.param.name); });

class NameBoxIdleAreaTest : public NameBoxChangedAreaTest {};

// The same seeded frames of the menu under its backdrop, once without the
// box and once with it. Once the box has been drawn and its button has
// settled, the box adds nothing to a frame but, when its caret blinks, an
// area within its name field.
TEST_F(NameBoxIdleAreaTest, AStillBoxAddsOnlyItsBlinkingCaretToTheMenusFrames)
{
    constexpr int kUpdates = 300;
    constexpr int kSettleUpdates = 20;
    std::vector<int64_t> menuAreas;
    ASSERT_EQ(Scene().OpenMenu(kSeed, true, true), "");
    for (int update = 0; update < kUpdates; ++update)
        menuAreas.push_back(NameBoxScene::Area(Scene().Frame()));
    scene.reset();

    ASSERT_EQ(Scene().OpenMenu(kSeed, true, true), "");
    Scene().OpenBox(ShellTest::kFirstStartBox);
    const Tandry::EditWidget& field = *Scene().box->editField;
    const int64_t fieldArea = int64_t{field.width} * field.height;
    int64_t menuTotal = 0;
    int64_t boxTotal = 0;
    int blinks = 0;
    for (int update = 0; update < kUpdates; ++update) {
        const bool caretShown = field.showingCursor;
        const int64_t area = NameBoxScene::Area(Scene().Frame());
        if (update < kSettleUpdates)
            continue;
        if (field.showingCursor != caretShown)
            ++blinks;
        menuTotal += menuAreas[static_cast<size_t>(update)];
        boxTotal += area;
    }
    EXPECT_GE(blinks, 5);
    EXPECT_GT(menuTotal, 0);
    EXPECT_LE(boxTotal, menuTotal + blinks * fieldArea)
        << "per frame: the menu " << menuTotal / (kUpdates - kSettleUpdates) << " pixels, with the box "
        << boxTotal / (kUpdates - kSettleUpdates);
}

} // namespace
