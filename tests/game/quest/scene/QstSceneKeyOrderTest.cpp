// A key given to a scene reaches the scene's parent first, with the
// scene-wide key flag cleared while the parent handles it, and then the
// topmost drawn field: the parent sees the popup still open, and Escape then
// closes the popup, not the base field under it. A panel over the popup,
// in the scene (a rules box) or over the scene, keeps the key from it.
#include "game/controls/DarkBack.h"
#include "game/quest/field/QstField.h"
#include "game/quest/scene/QstSceneGlobals.h"
#include "platform/window/VirtualKeys.h"
#include "tests/game/support/SampleSceneFixture.h"
#include "widgets/Widget.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// What the parent saw of the key, the flag and the popup.
struct Heard {
    int key;
    bool keyFlag;
    float popupFadeTarget;
    bool operator==(const Heard&) const = default;
};

class PopupWatcher : public Tandry::Widget {
public:
    void KeyDown(int key) override { heard.push_back({key, Tandry::gQstSceneKeyFlag, popup->fadeTarget}); }
    Tandry::QstField* popup = nullptr;
    std::vector<Heard> heard;
};

using QstSceneKeyOrderTest = ShellTest::SampleSceneFixture;

TEST_F(QstSceneKeyOrderTest, TheParentHearsTheKeyWithTheFlagClearedBeforeTheTopField)
{
    Tandry::QstScene* scene = Scene("lamphouse");
    Tandry::QstField* main = scene->FindField("main");
    PopupWatcher parent;
    parent.popup = scene->OpenField("dresser", true);
    ASSERT_NE(parent.popup, nullptr);
    ASSERT_EQ(parent.popup->fadeTarget, 1.0f);
    parent.AddWidget(scene);
    Tandry::gQstSceneKeyFlag = true;

    scene->KeyDown(Platform::VK_ESCAPE);

    EXPECT_EQ(parent.heard, (std::vector<Heard>{{static_cast<int>(Platform::VK_ESCAPE), false, 1.0f}}));
    EXPECT_TRUE(Tandry::gQstSceneKeyFlag);
    EXPECT_EQ(parent.popup->fadeTarget, 0.0f);
    EXPECT_EQ(main->fadeTarget, 1.0f);
    parent.RemoveWidget(scene);
}

// Where a backdrop lies when Escape reaches the scene, and whether the popup
// closes.
struct BackdropRow {
    const char* name;
    // In the scene above the popup, as a rules box's; in the parent above
    // the scene, as the in-game menu's; or none beyond the popup's own.
    bool inScene;
    bool inParent;
    bool closes;
};

void PrintTo(const BackdropRow& row, std::ostream* out)
{
    *out << row.name;
}

class QstSceneKeyUnderPanelTest : public ShellTest::SampleSceneFixture,
                                  public ::testing::WithParamInterface<BackdropRow> {};

TEST_P(QstSceneKeyUnderPanelTest, EscapeClosesThePopupOnlyWhenNoPanelLiesOverIt)
{
    const BackdropRow& row = GetParam();
    Tandry::QstScene* scene = Scene("lamphouse");
    PopupWatcher parent;
    parent.popup = scene->OpenField("dresser", true);
    ASSERT_NE(parent.popup, nullptr);
    parent.AddWidget(scene);
    std::unique_ptr<Tandry::DarkBack> sceneBack;
    std::unique_ptr<Tandry::DarkBack> parentBack;
    if (row.inScene) {
        sceneBack = std::make_unique<Tandry::DarkBack>(nullptr, 0);
        scene->AddWidget(sceneBack.get());
    }
    if (row.inParent) {
        parentBack = std::make_unique<Tandry::DarkBack>(nullptr, 0);
        parent.AddWidget(parentBack.get());
    }

    scene->KeyDown(Platform::VK_ESCAPE);

    EXPECT_EQ(parent.popup->fadeTarget, row.closes ? 0.0f : 1.0f);
    EXPECT_EQ(scene->FindField("main")->fadeTarget, 1.0f);
    if (sceneBack != nullptr)
        scene->RemoveWidget(sceneBack.get());
    if (parentBack != nullptr)
        parent.RemoveWidget(parentBack.get());
    parent.RemoveWidget(scene);
}

INSTANTIATE_TEST_SUITE_P(Backdrops, QstSceneKeyUnderPanelTest,
                         ::testing::Values(BackdropRow{"OnlyThePopupsOwn", false, false, true},
                                           BackdropRow{"ARulesBoxInTheScene", true, false, false},
                                           BackdropRow{"AMenuOverTheScene", false, true, false},
                                           BackdropRow{"Both", true, true, false}),
                         [](const ::testing::TestParamInfo<BackdropRow>& where) {
                             return std::string(where.param.name);
                         });

} // namespace
