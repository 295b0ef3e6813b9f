// A key given to a scene reaches the scene's parent first, with the
// scene-wide key flag cleared while the parent handles it, and then the
// topmost drawn field: the parent sees the popup still open, and Escape then
// closes the popup, not the base field under it.
#include "game/quest/field/QstField.h"
#include "game/quest/scene/QstSceneGlobals.h"
#include "platform/window/VirtualKeys.h"
#include "tests/game/support/SampleSceneFixture.h"
#include "widgets/Widget.h"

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

} // namespace
