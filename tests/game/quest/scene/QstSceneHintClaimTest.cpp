// The hint search stops at a field that claims hints for itself, as a
// mini-game does: a hatch that opens a cell whose only lever opens such a
// field counts as something to do, though the field holds no item. The
// same scene with a field that does not claim them leaves nothing to hint.
#include "game/quest/field/QstField.h"
#include "game/quest/guide/QstHintTarget.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/xml/XmlElement.h"
#include "particles/ParticlesWidget.h"
#include "resources/images/ImageWriters.h"
#include "tests/game/quest/actions/TestActionKinds.h"
#include "tests/game/support/SampleSceneFixture.h"
#include "tests/platform/fs/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Tandry::QstField;
using Tandry::QstHintTarget;
using Tandry::QstScene;

// A field standing in for a mini-game: it holds nothing and answers the
// hint search as it is told.
class ClaimingField : public QstField {
public:
    ClaimingField(QstScene* owningScene, Tandry::QstScenePicture* loadingPicture, bool claimsHints)
        : QstField(owningScene, loadingPicture), claims(claimsHints)
    {
    }
    bool ClaimsHint() override { return claims; }

    bool claims;
};

// The field named "game" is a ClaimingField; the others are the scene's own.
class ClaimScene : public QstScene {
public:
    ClaimScene(const std::string& sceneName, bool claimsHints) : QstScene(sceneName), claims(claimsHints) {}

protected:
    QstField* CreateField(Tandry::QstScenePicture& picture, Tandry::XmlElement& element) override
    {
        if (element.GetStringAttribute("name", "") == "game")
            return new ClaimingField(this, &picture, claims);
        return QstScene::CreateField(picture, element);
    }

private:
    bool claims;
};

class QstSceneHintClaimTest : public ShellTest::SampleSceneFixture {
protected:
    void SetUp() override
    {
        SampleSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        WritePicture("main/back", 1024, 768);
        WritePicture("main/hatch", 50, 50);
        WritePicture("cell/back", 400, 300);
        WritePicture("cell/lever", 30, 30);
        WritePicture("game/back", 400, 300);
        TestSupport::WriteFile("data/scenes/claimyard/layers.ini",
                               "[layers]\nmain/back=0 0 0 0 0 0 0\nmain/hatch=600 100 0 0 0 0 1\n"
                               "cell/back=300 200 0 0 0 0 10\ncell/lever=400 300 0 0 0 0 11\n"
                               "game/back=300 200 0 0 0 0 20\n");
        TestSupport::WriteFile("data/scenes/claimyard.xml", R"(<Scene ambient_sounds="moor">
    <Field name="main" mask="main/">
        <Item name="hatch"><State name="normal" image="main/hatch"><OnClick><Instant name="cell" hint="6"/></OnClick></State></Item>
    </Field>
    <Field name="cell" mask="cell/">
        <Item name="lever"><State name="normal" image="cell/lever"><OnClick><Instant name="game" hint="6"/></OnClick></State></Item>
    </Field>
    <Field name="game" mask="game/"/>
</Scene>)");
    }
    static void WritePicture(const std::string& layer, int width, int height)
    {
        const std::filesystem::path path = "data/scenes/claimyard/" + layer + ".png";
        std::filesystem::create_directories(path.parent_path());
        const std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF808080u);
        ASSERT_TRUE(Tandry::SavePngToFile(path.string(), {width, height, pixels.data()}));
    }
    static std::unique_ptr<ClaimScene> Load(bool claims)
    {
        auto scene = std::make_unique<ClaimScene>("claimyard", claims);
        EXPECT_TRUE(scene->LoadSceneFile()) << (Boxes().empty() ? std::wstring() : Boxes().back().text);
        scene->Load();
        scene->LoadImages();
        return scene;
    }
    static std::vector<std::string> ClickTargets(QstScene& scene)
    {
        std::vector<QstHintTarget> clicks;
        std::vector<QstHintTarget> uses;
        scene.FindHintTargets(clicks, uses);
        EXPECT_TRUE(uses.empty());
        std::vector<std::string> names;
        for (const QstHintTarget& target : clicks)
            names.push_back(target.item->reference);
        return names;
    }

    QuestTest::TestKindsInstalled kinds;
};

TEST_F(QstSceneHintClaimTest, APopupLeadingOnlyIntoAFieldThatClaimsHintsIsReachable)
{
    struct Case {
        bool claims;
        std::vector<std::string> fromMain;
        bool hinted;
    };
    const Case cases[] = {
        {true, {"claimyard:hatch"}, true},
        {false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.claims ? "the field claims hints" : "the field does not");
        std::unique_ptr<ClaimScene> scene = Load(c.claims);
        ASSERT_NE(scene->GetTopField(), nullptr);
        ASSERT_NE(dynamic_cast<ClaimingField*>(scene->FindField("game")), nullptr);
        EXPECT_EQ(ClickTargets(*scene), c.fromMain);
        QstField* main = scene->FindField("main");
        EXPECT_EQ(scene->ShowHint(), c.hinted);
        EXPECT_EQ(main->particleWidgets.size(), c.hinted ? 1u : 0u);

        // From the cell on top the lever leads straight into the field.
        ASSERT_NE(scene->OpenField("cell", true), nullptr);
        EXPECT_EQ(ClickTargets(*scene), c.hinted ? std::vector<std::string>{"claimyard:lever"}
                                                 : std::vector<std::string>{});
    }
}

} // namespace
