// A close-up that has begun to close is saved as closed: restored from any
// frame of its fade, the scene shows only what stays open. A won game's group
// closes its close-up, and one reopened at the next start would show the game
// afresh over the scene its win has changed.
#include "game/quest/field/QstField.h"
#include "game/quest/scene/QstScene.h"
#include "tests/game/support/SampleSceneFixture.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace {

using Tandry::QstField;
using Tandry::QstScene;

class QstSceneClosingSaveTest : public ShellTest::SampleSceneFixture {
protected:
    static std::string DrawFieldsOf(const std::string& text)
    {
        TiXmlDocument document;
        document.Parse(text.c_str());
        const TiXmlElement* root = document.Error() ? nullptr : document.FirstChildElement("Scene");
        const char* drawn = root != nullptr ? root->Attribute("draw_fields") : nullptr;
        return drawn != nullptr ? drawn : "<none>";
    }
    static std::vector<std::string> DrawnNames(const QstScene& scene)
    {
        std::vector<std::string> names;
        for (const QstField* field : scene.GetDrawnFields())
            names.push_back(field->name);
        return names;
    }
};

TEST_F(QstSceneClosingSaveTest, EveryFrameOfAClosingFadeSavesTheCloseUpClosed)
{
    QstScene* scene = Scene("lamphouse");
    QstField* dresser = scene->OpenField("dresser", true);
    ASSERT_NE(dresser, nullptr);
    for (int update = 0; update < 40; ++update)
        scene->UpdateScene(0.01f);
    EXPECT_EQ(DrawFieldsOf(scene->SaveStateText()), "dresser");

    scene->CloseTopField();
    std::vector<std::string> frames;
    for (int update = 0; update < 100 && !dresser->closed; ++update) {
        frames.push_back(scene->SaveStateText());
        scene->UpdateScene(0.01f);
    }
    ASSERT_TRUE(dresser->closed);
    EXPECT_GT(frames.size(), 30u) << "the fade takes its frames";
    for (size_t frame = 0; frame < frames.size(); ++frame) {
        EXPECT_EQ(DrawFieldsOf(frames[frame]), "<none>") << "frame " << frame << " of the fade";
        scene->LoadStateText(frames[frame]);
        EXPECT_EQ(DrawnNames(*scene), std::vector<std::string>{"main"}) << "frame " << frame << " of the fade";
    }
}

// Closed on top of another close-up, only the one that stays is saved.
TEST_F(QstSceneClosingSaveTest, AClosingCloseUpOverAnotherLeavesTheOtherSaved)
{
    QstScene* scene = Scene("study");
    QstField* desk = scene->OpenField("desk", true);
    QstField* lock = scene->OpenField("lock", true);
    ASSERT_NE(desk, nullptr);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(DrawFieldsOf(scene->SaveStateText()), "desk,lock");
    scene->CloseTopField();
    scene->UpdateScene(0.01f);
    const std::string text = scene->SaveStateText();
    EXPECT_EQ(DrawFieldsOf(text), "desk");

    // Restored from that frame once both have closed, the desk alone opens.
    for (int update = 0; update < 100 && !lock->closed; ++update)
        scene->UpdateScene(0.01f);
    scene->CloseTopField();
    for (int update = 0; update < 100 && !desk->closed; ++update)
        scene->UpdateScene(0.01f);
    ASSERT_EQ(DrawnNames(*scene), std::vector<std::string>{"main"});
    scene->LoadStateText(text);
    EXPECT_EQ(DrawnNames(*scene), (std::vector<std::string>{"main", "desk"}));
}

} // namespace
