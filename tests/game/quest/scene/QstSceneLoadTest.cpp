// Reading a scene file: the file, the parse, the picture layer records of the
// picture folder's "layers.ini" and the root, each failure reported once
// through the scene's reporter; files written into a scratch game folder or
// packed in memory, on the headless platform.
#include "game/profiles/GameControllerCommon.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "game/sound/AmbientSounds.h"
#include "game/quest/field/QstField.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/guide/QstTutorialStep.h"
#include "game/quest/xml/XmlElement.h"
#include "platform/Platform.h"
#include "platform/fs/ScratchFolder.h"
#include "platform/headless/HeadlessPlatform.h"
#include "resources/pak/PakInterface.h"
#include "tests/fuzz/ImageFuzzPack.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using Tandry::PsdLayerInfo;
using Tandry::QstScene;

// A scene that, once its file is read, reports through the root handle it
// was given, so the test sees where the handle's reports go.
class RootReportingScene : public QstScene {
public:
    using QstScene::QstScene;
    // When set, LoadRoot fails through the root handle's reporter.
    bool reportFromRoot = false;

protected:
    // Records the root's tag. Reporting through the root returns the scene reporter's answer,
    // which is false, so LoadSceneFile fails.
    bool LoadRoot(Tandry::XmlElement& root) override
    {
        rootTag = root.node->Value();
        if (reportFromRoot)
            return root.ReportError("From the root");
        return true;
    }

public:
    std::string rootTag;
};

// Installs a fresh headless platform for each test, so the debug lines and dialog boxes start
// empty.
class QstSceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override { platform = &Platform::InstallHeadlessPlatform(); }
    // Clears the controller, the ambient sound sets, the common controller and the shared pack
    // before resetting the platform.
    void TearDown() override
    {
        // A reference to another scene loads it through the controller.
        Tandry::ResetQstGameControllerScene();
        // Released sets wait in the list for an update that never comes.
        Tandry::AmbientSounds::FreeAll();
        Tandry::ResetGameControllerCommon();
        Tandry::GetSharedPakInterface()->Reset();
        Platform::ResetPlatform();
    }

    void WriteScene(const std::string& sceneName, const std::string& xml)
    {
        TestSupport::WriteFile(scratch.Path() / "data" / "scenes" / (sceneName + ".xml"), xml);
    }
    void WriteLayers(const std::string& sceneName, const std::string& ini)
    {
        TestSupport::WriteFile(scratch.Path() / "data" / "scenes" / sceneName / "layers.ini", ini);
    }
    // Debug output lines, each ending in a newline, in the order they were written.
    std::vector<std::string> Lines() { return platform->Debug().GetTexts(); }
    // Message boxes shown so far, each with its text, caption, owner and flags.
    std::vector<Platform::HeadlessDialogs::BoxRecord> Boxes() { return platform->Dialogs().GetBoxes(); }

    TestSupport::ScratchFolder scratch{TestSupport::ScratchFolder::Enter};
    Platform::HeadlessPlatform* platform = nullptr;
};

// A fresh scene derives its file path from its name with backslashes, starts with no picture
// folder, and draws its first sparkle countdown between 4 and 8 seconds.
TEST_F(QstSceneLoadTest, ANewSceneKnowsItsFileAndStartsEmpty)
{
    QstScene scene("hall");
    EXPECT_EQ(scene.name, "hall");
    EXPECT_EQ(scene.GetSceneName(), "hall");
    EXPECT_EQ(scene.GetScene(), &scene);
    EXPECT_EQ(scene.GetFilePath(), "data\\scenes\\hall.xml");
    EXPECT_EQ(scene.GetPicture().folder, "");
    EXPECT_EQ(scene.GetSceneColor(), Tandry::Color(255, 255, 255, 255));
    EXPECT_GE(scene.GetSparkleCountdown(), 4.0f);
    EXPECT_LE(scene.GetSparkleCountdown(), 8.0f);
    EXPECT_TRUE(scene.IsItemNameFree("door"));
    EXPECT_EQ(scene.FindItem("door"), nullptr);
    // Lookups by empty, own-scene and other-scene paths all give nothing while the scene holds no
    // items.
    EXPECT_EQ(QstScene::FindItemByPath("", &scene), nullptr);
    EXPECT_EQ(QstScene::FindItemByPath("hall:door", &scene), nullptr);
    EXPECT_EQ(QstScene::FindItemByPath("other:door", &scene), nullptr);
    // Saving and loading state on an empty scene is expected to run without failing.
    scene.SaveState();
    scene.LoadState();
}

TEST_F(QstSceneLoadTest, FailuresAreReportedOnceWithTheFile)
{
    struct LoadCase {
        const char* title;
        const char* xml;  // null: no file
        std::string expected;
    };
    // Parsing the same broken text yields TinyXML's own error description, so the expected message
    // follows the library.
    TiXmlDocument broken;
    broken.Parse("<Scene><Field></Scene>");
    ASSERT_TRUE(broken.Error());
    // 300 nested Scene elements pass the 256-level limit that the loader enforces.
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<Scene>";
    for (int i = 0; i < 300; ++i)
        deep += "</Scene>";
    const LoadCase cases[] = {
        {"missing file", nullptr, "Can't load file"},
        {"broken XML", "<Scene><Field></Scene>", broken.ErrorDesc()},
        {"root in lower case", "<scene/>", "Root \"Scene\" element not found"},
        {"300 levels", deep.c_str(), "Elements nested deeper than 256 levels"},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.title);
        // Removes the previous case's files, so that the missing-file case really finds nothing.
        std::filesystem::remove_all(scratch.Path() / "data");
        if (c.xml != nullptr)
            WriteScene("hall", c.xml);
        Platform::FolderCache::Reset();
        const size_t linesBefore = Lines().size();
        const size_t boxesBefore = Boxes().size();
        QstScene scene("hall");
        EXPECT_FALSE(scene.LoadSceneFile());
        const auto lines = Lines();
        const auto boxes = Boxes();
        // Exactly one new debug line and one new box per failure, never a repeat.
        ASSERT_EQ(lines.size(), linesBefore + 1);
        ASSERT_EQ(boxes.size(), boxesBefore + 1);
        // The line has the form "(file: \"path\"): message". The box shows the bare message
        // widened byte by byte, under a caption naming the file.
        EXPECT_EQ(lines.back(), "(file: \"data\\scenes\\hall.xml\"): " + c.expected + "\n");
        EXPECT_EQ(boxes.back().text, std::wstring(c.expected.begin(), c.expected.end()));
        EXPECT_EQ(boxes.back().caption, L"Xml error (\"data\\scenes\\hall.xml\")!");
        EXPECT_EQ(boxes.back().owner, nullptr);
        EXPECT_EQ(boxes.back().flags, Platform::MB_OK);
    }
}

// A pack member of zero bytes fails just like a missing file.
TEST_F(QstSceneLoadTest, AnEmptyPackMemberCannotBeLoaded)
{
    ASSERT_TRUE(AddOneMemberPack("data\\scenes\\hall.xml", nullptr, 0));
    QstScene scene("hall");
    EXPECT_FALSE(scene.LoadSceneFile());
    EXPECT_EQ(Lines(), std::vector<std::string>{"(file: \"data\\scenes\\hall.xml\"): Can't load file\n"});
}

TEST_F(QstSceneLoadTest, AGoodFileFromAPackGivesARootWhoseReportsNameTheFile)
{
    const std::string xml = "<?xml version=\"1.0\"?><!-- hall --><Scene ambient_sounds=\"wind\"><Field name=\"main\"/></Scene>";
    std::vector<Tandry::PakWriteEntry> members;
    members.push_back(Tandry::PakWriteEntry::FromBytes("data\\scenes\\hall.xml", {xml.begin(), xml.end()}));
    // "wall" has a depth field of 2, which the loader stores as 200.
    const std::string ini = "[layers]\nwall=5 6 0 0 0 0 2\n";
    members.push_back(Tandry::PakWriteEntry::FromBytes("data\\scenes\\hall\\layers.ini", {ini.begin(), ini.end()}));
    ASSERT_TRUE(AddMemoryPack(std::move(members)));
    RootReportingScene scene("hall");
    EXPECT_TRUE(scene.LoadSceneFile());
    EXPECT_EQ(scene.rootTag, "Scene");
    EXPECT_TRUE(Lines().empty());
    ASSERT_EQ(scene.GetPicture().layers.size(), 1u);
    EXPECT_EQ(scene.GetPicture().layers[0].depth, 200);

    RootReportingScene reporting("hall");
    reporting.reportFromRoot = true;
    EXPECT_FALSE(reporting.LoadSceneFile());
    // A report made through the root appends the element path "Scene" to the file in the line and
    // puts it after a newline in the box.
    EXPECT_EQ(Lines(), std::vector<std::string>{"(file: \"data\\scenes\\hall.xml; \"Scene): From the root\n"});
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, L"From the root\nScene");
}

// Reports carry the element path. Each step adds its tag and, where present, its name attribute in
// quotes, as in Field("desk").
TEST_F(QstSceneLoadTest, TheSceneReporterNamesTheFileAndThePath)
{
    TiXmlDocument document;
    document.Parse("<Scene><Field name=\"desk\"><Item name=\"key\"/></Field></Scene>");
    TiXmlElement* item = document.RootElement()->FirstChildElement()->FirstChildElement();
    QstScene scene("hall");
    const Tandry::XmlElement root = Tandry::XmlElement::MakeRoot(scene.GetXmlReporter(), document.RootElement());
    const Tandry::XmlElement handle = Tandry::XmlElement::MakeChild(item, root);
    std::string itemName;
    // "name" is read, but "state" is missing, so the second read reports and answers false.
    EXPECT_FALSE(handle.ReadStringAttribute("name", itemName) && handle.ReadStringAttribute("state", itemName));
    // With no element, the line and the box carry only the file and the message.
    EXPECT_FALSE(scene.ReportXmlError("Can't load file", nullptr));
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "(file: \"data\\scenes\\hall.xml; \"Scene/Field(\"desk\")/Item(\"key\")): "
                           "Attribute \"state\" not found\n",
                           "(file: \"data\\scenes\\hall.xml\"): Can't load file\n"}));
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, L"Attribute \"state\" not found\nScene/Field(\"desk\")/Item(\"key\")");
    EXPECT_EQ(boxes[0].caption, L"Xml error (\"data\\scenes\\hall.xml\")!");
    EXPECT_EQ(boxes[1].text, L"Can't load file");
}

// Names are stored in lower case. Records are sorted by depth times 100, so 3 becomes 300, and
// 30000000 scaled overflows the int range and is clamped to INT_MAX or INT_MIN.
TEST_F(QstSceneLoadTest, PictureLayersComeSortedWithLowerCaseNames)
{
    WriteScene("hall", "<Scene ambient_sounds=\"moor\"/>");
    WriteLayers("hall", "[hall]\n"
                        "Main/Door=10 20 0 0 0 0 3\n"
                        "sky=-4 7 0 0 0 0 1\n"
                        "wall=1 2 0 0 0 0 3\n"
                        "far=0 0 0 0 0 0 30000000\n"
                        "deep=0 0 0 0 0 0 -30000000\n");
    QstScene scene("hall");
    ASSERT_TRUE(scene.LoadSceneFile());
    const Tandry::QstScenePicture& picture = scene.GetPicture();
    EXPECT_EQ(picture.folder, "data\\scenes\\hall\\");
    std::vector<std::string> names;
    for (const PsdLayerInfo& record : picture.layers)
        names.push_back(record.name);
    // "main/door" and "wall" share depth 300 and keep their file order.
    EXPECT_EQ(names, (std::vector<std::string>{"deep", "sky", "main/door", "wall", "far"}));
    EXPECT_EQ(picture.layers[0].depth, INT_MIN);
    EXPECT_EQ(picture.layers[1].depth, 100);
    EXPECT_EQ(picture.layers[1].x, -4.0f);
    EXPECT_EQ(picture.layers[1].y, 7.0f);
    EXPECT_EQ(picture.layers[2].depth, 300);
    EXPECT_EQ(picture.layers[3].depth, 300);
    EXPECT_EQ(picture.layers[4].depth, INT_MAX);
    for (const PsdLayerInfo& record : picture.layers) {
        EXPECT_FALSE(record.used);
        EXPECT_TRUE(record.attachedLayers.empty());
    }
    std::vector<PsdLayerInfo> records = picture.layers;
    // FindPsdLayer compares names exactly, so the upper-case spelling finds nothing among the
    // lower-cased records.
    EXPECT_EQ(Tandry::FindPsdLayer(records, "Main/Door"), nullptr);
    ASSERT_NE(Tandry::FindPsdLayer(records, "main/door"), nullptr);
    EXPECT_EQ(Tandry::FindPsdLayer(records, "main/door")->x, 10.0f);
}

// Without layers.ini the folder is still set, there are no records, and no box is shown.
TEST_F(QstSceneLoadTest, AMissingLayoutGivesNoRecords)
{
    WriteScene("hall", "<Scene ambient_sounds=\"moor\"/>");
    QstScene scene("hall");
    EXPECT_TRUE(scene.LoadSceneFile());
    EXPECT_EQ(scene.GetPicture().folder, "data\\scenes\\hall\\");
    EXPECT_TRUE(scene.GetPicture().layers.empty());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(QstSceneLoadTest, FirstMatchingRecordIsFound)
{
    std::vector<PsdLayerInfo> records(3);
    records[0].name = "a";
    records[1].name = "b";
    records[2].name = "b";
    // With duplicate names, the first record in vector order is returned.
    EXPECT_EQ(Tandry::FindPsdLayer(records, "b"), &records[1]);
    EXPECT_EQ(Tandry::FindPsdLayer(records, ""), nullptr);
}

} // namespace

namespace {

// The root's steps: each failure one box on its element, the load's answer,
// and what stays in the scene.
TEST_F(QstSceneLoadTest, RootFailuresAreReportedOnTheirElement)
{
    // Each case gives whether the load succeeds, the one box expected, and how many fields stay in
    // the scene.
    struct RootCase {
        const char* title;
        const char* xml;
        bool loads;
        std::wstring box;  // empty: none
        size_t fields;
        // The steps read before a failure stay, and a tutorial with steps stays.
        bool keepsTutorial = false;
    };
    // "two fields of one name" fails on the second main, so desk after it is never read and one
    // field stays.
    const RootCase cases[] = {
        {"no ambient set", "<Scene/>", false, L"Attribute \"ambient_sounds\" not found\nScene", 0},
        {"item at the root and in a field",
         "<Scene ambient_sounds=\"moor\"><Item name=\"key\"/>"
         "<Field name=\"main\" mask=\"main/\"><Item name=\"key\"/></Field></Scene>",
         // The field's own load stops; the scene keeps the field and goes on.
         true, L"Item \"key\" already exists\nScene/Field(\"main\")/Item(\"key\")", 1},
        {"two fields of one name",
         "<Scene ambient_sounds=\"moor\"><Field name=\"main\" mask=\"main/\"/>"
         "<Field name=\"main\" mask=\"other/\"/><Field name=\"desk\" mask=\"desk/\"/></Scene>",
         false, L"Field \"main\" already exists\nScene/Field(\"main\")", 1},
        {"a game nobody knows",
         "<Scene ambient_sounds=\"moor\"><Field name=\"main\" mask=\"main/\" type=\"vault\"/></Scene>", true,
         L"Can't create minigame of type \"vault\"\nScene/Field(\"main\")", 1},
        {"a tutorial step without text",
         "<Scene ambient_sounds=\"moor\"><Field name=\"main\" mask=\"main/\"/><Tutorial>"
         "<CloseClick lang_id=\"t1\" arrow=\"main/arrow\" dialog_center=\"main/box\"/>"
         "<CloseClick arrow=\"main/arrow\" dialog_center=\"main/box\"/></Tutorial></Scene>",
         true, L"Attribute \"lang_id\" not found\nScene/Tutorial/CloseClick", 1, true},
        {"an arrow in upper case",
         "<Scene ambient_sounds=\"moor\"><Field name=\"main\" mask=\"main/\"/><Tutorial>"
         "<CloseClick lang_id=\"t1\" arrow=\"Main/Arrow\" dialog_center=\"main/box\"/></Tutorial></Scene>",
         true, L"Can't find arrow layer: Main/Arrow\nScene/Tutorial/CloseClick", 1},
    };
    for (const RootCase& c : cases) {
        SCOPED_TRACE(c.title);
        WriteScene("hall", c.xml);
        // Only main/arrow and main/box exist, so the upper-case arrow fails on the lookup, not on
        // a missing layer.
        WriteLayers("hall", "[hall]\nmain/arrow=1 2 0 0 0 0 1\nmain/box=10 20 0 0 0 0 2\n");
        const size_t boxesBefore = Boxes().size();
        QstScene scene("hall");
        EXPECT_EQ(scene.LoadSceneFile(), c.loads);
        const auto boxes = Boxes();
        if (c.box.empty()) {
            EXPECT_EQ(boxes.size(), boxesBefore);
        } else {
            ASSERT_EQ(boxes.size(), boxesBefore + 1);
            EXPECT_EQ(boxes.back().text, c.box);
            EXPECT_EQ(boxes.back().caption, L"Xml error (\"data\\scenes\\hall.xml\")!");
        }
        EXPECT_EQ(scene.GetFields().size(), c.fields);
        EXPECT_EQ(scene.GetTutorial() != nullptr, c.keepsTutorial);
    }
}

// Without a main field nothing is drawn. Keys, pick-ups, closing, updating and saving are expected
// to pass without any box.
TEST_F(QstSceneLoadTest, ASceneWithoutMainTakesKeysAndPickUpsAndDrawsNothing)
{
    WriteScene("hall", "<Scene ambient_sounds=\"moor\"><Field name=\"desk\" mask=\"desk/\"/></Scene>");
    QstScene scene("hall");
    scene.Load();
    EXPECT_TRUE(scene.GetDrawnFields().empty());
    scene.KeyDown(13);
    EXPECT_FALSE(scene.OnPoolItemPicked(nullptr, "pool"));
    scene.CloseTopField();
    scene.UpdateScene(0.01f);
    scene.SaveState();
    EXPECT_TRUE(Boxes().empty());
}

// The ghost target and door's "open" state are each reported once when items are linked. Only the
// third use is recorded on door's "shut" state, as the item path and the using state.
TEST_F(QstSceneLoadTest, AUseOfAMissingTargetIsReportedAndSkipped)
{
    WriteScene("hall", "<Scene ambient_sounds=\"moor\"><Field name=\"main\" mask=\"main/\">"
                       "<Item name=\"door\" start_state=\"shut\"><State name=\"shut\"/></Item>"
                       "<Item name=\"key\" start_state=\"pool\"><State name=\"pool\">"
                       "<OnUse target_item=\"ghost\" target_item_state=\"x\"><Wait time=\"1\"/></OnUse>"
                       "<OnUse target_item=\"door\" target_item_state=\"open\"><Wait time=\"1\"/></OnUse>"
                       "<OnUse target_item=\"door\" target_item_state=\"shut\"><Wait time=\"1\"/></OnUse>"
                       "</State></Item></Field></Scene>");
    QstScene scene("hall");
    ASSERT_TRUE(scene.LoadSceneFile());
    ASSERT_TRUE(Boxes().empty());
    scene.LinkItems();
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, L"OnUse target item \"hall:ghost\" of \"hall:key\" not found");
    EXPECT_EQ(boxes[1].text, L"OnUse target state \"open\" of \"hall:door\" not found");
    EXPECT_EQ(scene.FindItem("door")->FindState("shut")->incomingUses,
              (std::vector<std::pair<std::string, std::string>>{{"hall:key", "pool"}}));
}

// The steps of a tutorial as the file gives them.
TEST_F(QstSceneLoadTest, TutorialStepsReadTheirKindsAttributesAndLayers)
{
    // Both layers sit at (7.9, 3.2) and have no picture files to measure.
    Tandry::QstScenePicture picture;
    picture.folder = "data\\scenes\\hall\\";
    for (const char* layerName : {"main/arrow", "main/box"}) {
        PsdLayerInfo record;
        record.name = layerName;
        record.x = 7.9f;
        record.y = 3.2f;
        picture.layers.push_back(record);
    }
    TiXmlDocument document;
    document.Parse("<Tutorial>"
                   "<Use item_name=\"hall:door\" item_state=\"shut\" drag_name=\"hall:key\" drag_state=\"pool\""
                   " lang_id=\"t1\" arrow=\"main/arrow\" dialog_center=\"main/box\" time_out=\"2.5\""
                   " hide_by_click=\"0\" no_box=\"\"/>"
                   "<Note/>"
                   "<BookClick lang_id=\"t2\" arrow=\"main/arrow\" dialog_center=\"main/box\"/>"
                   "<Click lang_id=\"t3\" arrow=\"main/arrow\" dialog_center=\"main/box\"/>"
                   "</Tutorial>");
    std::vector<std::string> reports;
    // The reporter collects messages and answers false, as the scene's own reporter does.
    Tandry::XmlReporter reporter{&reports, [](void* out, const std::string& message, const TiXmlElement*) {
                                     static_cast<std::vector<std::string>*>(out)->push_back(message);
                                     return false;
                                 }};
    Tandry::XmlElement root = Tandry::XmlElement::MakeRoot(reporter, document.RootElement());
    std::vector<Tandry::QstTutorialStep> steps;
    // Reading stops at the first failing step. Click lacks item_name, while Note gives neither a
    // step nor a report, so Use and BookClick are the only steps.
    EXPECT_FALSE(Tandry::ReadTutorialSteps(root, picture, steps));
    EXPECT_EQ(reports, std::vector<std::string>{"Attribute \"item_name\" not found"});
    ASSERT_EQ(steps.size(), 2u);
    const Tandry::QstTutorialStep& use = steps[0];
    EXPECT_EQ(use.kind, Tandry::QstTutorialStepKind::Use);
    EXPECT_EQ(use.itemName, "hall:door");
    EXPECT_EQ(use.dragState, "pool");
    EXPECT_EQ(use.textId, "t1");
    EXPECT_EQ(use.timeOut, 2.5f);
    EXPECT_TRUE(use.hideByClick);
    EXPECT_TRUE(use.noBox);
    EXPECT_FALSE(use.nextOnWinHog);
    // The layer's x and y are truncated toward zero: 7.9 becomes 7 and 3.2 becomes 3.
    EXPECT_EQ(use.arrowX, 7);
    EXPECT_EQ(use.arrowY, 3);
    // No picture to measure: the centre is the layer's place.
    EXPECT_EQ(use.boxCenterX, 7);
    EXPECT_EQ(use.boxCenterY, 3);
    EXPECT_EQ(steps[1].kind, Tandry::QstTutorialStepKind::BookClick);
    // Each layer a step names is marked as used.
    EXPECT_TRUE(picture.layers[0].used);
    EXPECT_TRUE(picture.layers[1].used);
}

} // namespace
