// Two popups stacked over the base field: only the upper takes input, and
// the update in which the upper finishes closing enables the lower one, so
// no frame passes in which no field takes input.
#include "game/quest/field/QstField.h"
#include "tests/game/support/SampleSceneFixture.h"

#include <string>
#include <vector>

namespace {

using QstScenePopupStackTest = ShellTest::SampleSceneFixture;

TEST_F(QstScenePopupStackTest, ClosingTheUpperPopupEnablesTheLowerInTheSameUpdate)
{
    TestSupport::WriteFile(folder.Path() / "data" / "scenes" / "cellar.xml",
                           "<Scene ambient_sounds=\"moor\"><Field name=\"main\" mask=\"main/\"/>"
                           "<Field name=\"chest\" mask=\"chest/\"/><Field name=\"letter\" mask=\"letter/\"/></Scene>");
    Tandry::QstScene* scene = Scene("cellar");
    Tandry::QstField* main = scene->FindField("main");
    Tandry::QstField* chest = scene->OpenField("chest", true);
    Tandry::QstField* letter = scene->OpenField("letter", true);
    ASSERT_NE(chest, nullptr);
    ASSERT_NE(letter, nullptr);
    const auto enabled = [&] {
        return std::vector<bool>{!main->disabled, !chest->disabled, !letter->disabled};
    };
    for (int update = 0; update < 1000 && letter->fade < 1.0f; ++update)
        scene->UpdateScene(0.01f);
    ASSERT_EQ(letter->fade, 1.0f);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));

    scene->CloseTopField();
    int update = 0;
    for (; update < 1000 && !letter->closed; ++update) {
        EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true})) << "update " << update;
        scene->UpdateScene(0.01f);
    }
    ASSERT_TRUE(letter->closed);
    EXPECT_GT(update, 1);
    EXPECT_TRUE(main->disabled);
    EXPECT_FALSE(chest->disabled);
    ASSERT_EQ(scene->GetDrawnFields().size(), 2u);
    EXPECT_EQ(scene->GetDrawnFields().back(), chest);
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
