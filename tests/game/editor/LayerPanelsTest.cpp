// The editor panels the quest layers build: the rows of each kind in their
// order, the caption a kind names itself by, the layer list of the editor's
// current scene with one row per picture layer record (layers sharing a
// layer number included), and the rows acting on the layer through the
// widget manager.
#include "game/editor/BorderProp.h"
#include "game/editor/ColorProp.h"
#include "game/editor/EditorColors.h"
#include "game/editor/LabeledBoolProp.h"
#include "game/editor/LabeledProp.h"
#include "game/editor/LayerListProp.h"
#include "game/editor/LayerListPropRoutines/Group.h"
#include "game/editor/LayerListPropRoutines/Layer.h"
#include "game/editor/NumProp.h"
#include "game/editor/QstGameControllerSceneEditor.h"
#include "game/editor/TextProp.h"
#include "game/quest/layers/QstAnimLayer.h"
#include "game/quest/layers/QstAnimLayerData.h"
#include "game/quest/field/QstFieldItemLayer.h"
#include "game/quest/layers/QstImageLayer.h"
#include "game/quest/layers/QstImageLayerData.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/layers/QstParticlesLayer.h"
#include "game/quest/layers/QstParticlesLayerData.h"
#include "game/quest/layers/QstSeaLayer.h"
#include "game/quest/layers/QstTextLayer.h"
#include "game/quest/layers/QstTextLayerData.h"
#include "tests/game/support/SampleSceneFixture.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "resources/images/ImageWriters.h"
#include "tests/support/BuildPaths.h"
#include "widgets/EditWidget.h"
#include "widgets/WidgetFlag.h"
#include "widgets/WidgetFlagState.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {
namespace layer_panels {

using namespace Tandry;
using LayerListPropRoutines::Group;
using LayerListPropRoutines::Layer;

// A row as text: "X" for a captioned row, "[heading]" for a framed heading,
// "'text'" for a plain text, "Color:collapsed" for a colour block, "Layers"
// for the layer list.
std::string Describe(PropertyBase* row)
{
    // Each wchar_t is cut to a char, so only texts whose characters fit in a char compare as
    // written.
    auto narrow = [](const std::wstring& text) { return std::string(text.begin(), text.end()); };
    // Each kind is tried in turn and the first cast that succeeds names the row; a row matching
    // none is "?".
    if (auto* list = dynamic_cast<LayerListProp*>(row))
        return narrow(list->caption);
    if (auto* color = dynamic_cast<ColorProp*>(row))
        return narrow(color->caption) + (color->collapsed ? ":collapsed" : ":expanded");
    // A labeled row gives its caption, with "=text" added only when its inner widget casts to
    // TextProp, so a check row such as "Disabled" shows its caption alone.
    if (auto* labeled = dynamic_cast<LabeledProp*>(row)) {
        std::string text = narrow(labeled->caption->text);
        if (auto* value = dynamic_cast<TextProp*>(labeled->inner))
            text += "=" + narrow(value->text);
        return text;
    }
    // A frame is named by its first child; children.at(0) throws std::out_of_range on an empty
    // frame, and a first child that is no TextProp gives "[?]".
    if (auto* border = dynamic_cast<BorderProp*>(row)) {
        auto* heading = dynamic_cast<TextProp*>(border->children.at(0));
        return heading != nullptr ? "[" + narrow(heading->text) + "]" : "[?]";
    }
    if (auto* text = dynamic_cast<TextProp*>(row))
        return "'" + narrow(text->text) + "'";
    return "?";
}

// Only the panel's direct children are described, so a frame's heading is folded into the frame's
// single entry.
std::vector<std::string> DescribeRows(PropertyBase& panel)
{
    std::vector<std::string> rows;
    for (PropertyBase* row : panel.children)
        rows.push_back(Describe(row));
    return rows;
}

// Every layer row of the tree, in the order the rows stand.
void CollectLayers(const Group& group, std::vector<std::wstring>& names)
{
    // The walk follows each group's elements in their stored order and descends into a subgroup
    // before moving on; it never checks expanded, so collapsed groups still yield their layers.
    for (const auto& [order, row] : group.elements) {
        if (const auto* sub = dynamic_cast<const Group*>(row))
            CollectLayers(*sub, names);
        else
            names.push_back(static_cast<const Layer*>(row)->fullName);
    }
}

// Each kind is built into a fresh panel and compared row by row, along with the caption it leaves
// behind.
TEST(LayerPanelsTest, EachKindBuildsItsRowsAndNamesItself)
{
    // The rows shared by most kinds: the two position rows and the framed "Layer data" heading.
    const std::vector<std::string> base = {"X", "Y", "[Layer data]"};
    // "Width=12.5" and "Height=0.25" follow from the sizes set on each layer's data in the loop
    // below.
    const std::vector<std::string> dataRows = {"Width=12.5", "Height=0.25", "Disabled", "Mouse visible",
                                               "Color:collapsed"};
    // rows is taken by value, so appending never changes base or any other list passed in.
    auto with = [&](std::vector<std::string> rows, const std::vector<std::string>& more) {
        rows.insert(rows.end(), more.begin(), more.end());
        return rows;
    };
    // Without the editor's controller the image layers' list stays empty.
    std::vector<std::string> imageRows = with(base, {"'main/door'"});
    // An image row list is the base, the picture's name as plain text, the data rows, then the
    // layer list last.
    imageRows = with(imageRows, dataRows);
    imageRows.push_back("Layers");

    // Each call makes a new data object, so the image and sea layers are not handed the same one;
    // the name "main/door" is what the plain text row shows.
    auto image = [] {
        auto* data = new QstImageLayerData();
        data->SetFolderAndName("data\\scenes\\lamphouse\\", "main/door");
        return data;
    };
    // The unique_ptr member makes Case move-only, which is why the loop below takes it by
    // reference.
    struct Case {
        const char* what;
        std::unique_ptr<QstLayer> layer;
        std::vector<std::string> rows;
        std::wstring caption;
    };
    // An expected caption of "given" means the kind leaves the caption as it was passed in;
    // particles builds no rows at all.
    Case cases[] = {
        {"image", std::make_unique<QstImageLayer>(image()), imageRows, L"Image layer"},
        {"sea", std::make_unique<QstSeaLayer>(image()), imageRows, L"Image layer"},
        {"text", std::make_unique<QstTextLayer>(new QstTextLayerData()), base, L"Text layer"},
        {"animation", std::make_unique<QstAnimLayer>(new QstAnimLayerData()), with(base, dataRows), L"given"},
        {"particles", std::make_unique<QstParticlesLayer>(new QstParticlesLayerData()), {}, L"given"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.layer->data->width = 12.5f;
        c.layer->data->height = 0.25f;
        PropertyBase panel;
        // Starting from a known value lets the check below tell a kind that sets the caption from
        // one that leaves it alone.
        std::wstring caption = L"given";
        c.layer->BuildProperties(&panel, caption);
        EXPECT_EQ(DescribeRows(panel), c.rows);
        EXPECT_EQ(caption, c.caption);
        // The frame checks need at least the three base rows; particles, with none, skips them,
        // while text, with exactly three, is still checked.
        if (c.rows.size() < 3)
            continue;
        auto* frame = static_cast<BorderProp*>(panel.children[2]);
        EXPECT_EQ(frame->frameColor, kEditorGrey);
        // A fill alpha of 0 means the frame paints only its outline.
        EXPECT_EQ(frame->fillColor.alpha, 0);
        EXPECT_EQ(static_cast<TextProp*>(frame->children[0])->justification, 0) << "centred";
        EXPECT_FALSE(static_cast<LabeledProp*>(panel.children[0])->keepCaptionWidth);
        // The X row's inner widget is the float field type that NumPropTest calls a decimal field.
        EXPECT_NE((dynamic_cast<NumProp<float, 0>*>(static_cast<LabeledProp*>(panel.children[0])->inner)), nullptr);
    }
}

// SetUp makes "lamphouse" the editor's current scene, so every test here reads that scene's items
// and picture.
class LayerPanelsSampleTest : public ShellTest::SampleSceneFixture {
protected:
    void SetUp() override
    {
        SampleSceneFixture::SetUp();
        QstGameControllerSceneEditor* editor = GetQstGameControllerSceneEditor();
        editor->SetCurrentName("lamphouse");
        scene = editor->GetCurrentLevel();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // scene.
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override
    {
        // The panel is taken out of the manager before it is deleted, and only when a test built
        // one.
        if (panel != nullptr) {
            Manager().RemoveWidget(panel);
            delete panel;
        }
        SampleSceneFixture::TearDown();
    }
    WidgetManager& Manager() { return *started.Game().mWidgetManager; }
    // The dresser's picture in the editor's scene, its panel built and
    // placed in the widget manager.
    QstLayer* BuildDresserPanel()
    {
        // Item "dresser", state "normal", then its first field layer's layer; at(0) throws if that
        // state holds no layers.
        QstLayer* layer = scene->FindItem("dresser")->FindState("normal")->layers.at(0)->layer;
        panel = new PropertyBase();
        layer->BuildProperties(panel, caption);
        Manager().AddWidget(panel);
        // Placing fixes each row's position, which Click reads through GetAbsPos; the width of 300
        // is what the drawing test checks beyond.
        panel->Place(0, 0, 300);
        return layer;
    }
    // The mouse is moved first so hover is set, then button 1 is pressed and released at the same
    // point, offset from the row's absolute top-left.
    void Click(PropertyBase* row, int dx, int dy)
    {
        const Point at = row->GetAbsPos();
        Manager().MouseMove(at.x + dx, at.y + dy);
        Manager().MouseDown(at.x + dx, at.y + dy, 1);
        Manager().MouseUp(at.x + dx, at.y + dy, 1);
    }
    // Focus goes first so KeyChar reaches this edit; each character passes the field's own filter,
    // and key 13, carriage return, is Enter.
    void TypeAndEnter(EditWidget* edit, const std::wstring& text)
    {
        Manager().SetFocus(edit);
        edit->SetText(L"", true);
        for (const wchar_t ch : text)
            Manager().KeyChar(ch);
        Manager().KeyDown(13);
        Manager().KeyUp(13);
    }

    QstSceneEditor* scene = nullptr;
    PropertyBase* panel = nullptr;
    // Receives the name the layer's kind gives itself in BuildProperties.
    std::wstring caption;
};

TEST_F(LayerPanelsSampleTest, AnImageLayerListsEveryPictureLayerOfTheEditorsScene)
{
    BuildDresserPanel();
    EXPECT_EQ(caption, L"Image layer");
    const std::vector<std::string> rows = DescribeRows(*panel);
    // Ten rows: X, Y, the frame, the picture name, width, height, Disabled, Mouse visible, the
    // colour block and the list, which is therefore row 9.
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 4),
              (std::vector<std::string>{"X", "Y", "[Layer data]", "'main/dresser'"}));
    // rfind(prefix, 0) == 0 is a starts-with test; only the captions are checked because the sizes
    // come from the sample picture.
    EXPECT_EQ(rows[4].rfind("Width=", 0), 0u);
    EXPECT_EQ(rows[5].rfind("Height=", 0), 0u);
    EXPECT_EQ(std::vector<std::string>(rows.begin() + 6, rows.end()),
              (std::vector<std::string>{"Disabled", "Mouse visible", "Color:collapsed", "Layers"}));

    const std::vector<PsdLayerInfo>& records = scene->GetPicture().layers;
    std::set<int> depths;
    for (const PsdLayerInfo& record : records)
        depths.insert(record.depth);
    // Fewer distinct depths than records proves at least two records share one, so the comparison
    // below covers shared layer numbers.
    ASSERT_LT(depths.size(), records.size()) << "the sample has layers sharing a layer number";
    // The expected list is every record's name widened character by character, in record order:
    // one row per record, none dropped for a shared depth.
    std::vector<std::wstring> want;
    for (const PsdLayerInfo& record : records)
        want.emplace_back(record.name.begin(), record.name.end());
    std::vector<std::wstring> got;
    CollectLayers(*static_cast<LayerListProp*>(panel->children[9])->root, got);
    EXPECT_EQ(got, want);
}

TEST_F(LayerPanelsSampleTest, TheRowsChangeTheLayer)
{
    QstLayer* layer = BuildDresserPanel();
    QstFieldLayer* fieldLayer = scene->FindItem("dresser")->FindState("normal")->layers.at(0);

    auto* xRow = static_cast<LabeledProp*>(panel->children[0]);
    auto* xField = static_cast<NumProp<float, 0>*>(xRow->inner);
    // The text goes through the key path, so the float field's filter applies before Enter writes
    // x.
    TypeAndEnter(xField->edit, L"123.5");
    EXPECT_EQ(layer->x, 123.5f);
    EXPECT_EQ(fieldLayer->GetRect().x, 123.5f) << "the field places it there in its next frame";

    ASSERT_FALSE(layer->data->disabled);
    // The click lands 2 pixels in and halfway down the check row; a second click undoes the first.
    Click(panel->children[6], 2, panel->children[6]->height / 2);
    EXPECT_TRUE(layer->data->disabled);
    Click(panel->children[6], 2, panel->children[6]->height / 2);
    EXPECT_FALSE(layer->data->disabled);
    // One click turns mouseVisible off, so it started on.
    Click(panel->children[7], 2, panel->children[7]->height / 2);
    EXPECT_FALSE(layer->data->mouseVisible);

    auto* color = static_cast<ColorProp*>(panel->children[8]);
    // A click 2 pixels into the block's top-left corner opens it, which makes its packed edit
    // usable.
    Click(color, 2, 2);
    ASSERT_FALSE(color->collapsed);
    // Traced through the expectation: the first two digits, 80, become Color's last argument, and
    // the next six become its first three, 00, FF and 40 in order.
    TypeAndEnter(color->packedEdit->edit, L"8000FF40");
    EXPECT_EQ(layer->data->color, Color(0x00, 0xFF, 0x40, 0x80));
}

TEST_F(LayerPanelsSampleTest, TheImagePanelAsItIsDrawn)
{
    BuildDresserPanel();
    auto* list = static_cast<LayerListProp*>(panel->children[9]);
    // The first group opened and a row of it selected, as a user would.
    Group* first = list->root->subgroups.begin()->second;
    first->SetExpanded(true);
    list->SetSelected(first->layers.begin()->second);
    // The panel ends at the list's bottom plus its margin, so the list is its last row.
    ASSERT_EQ(panel->height, list->y + list->height + panel->bottomMargin);
    // The list's height stays at header plus 312 even with a group opened and a row selected.
    EXPECT_EQ(list->height, list->headerHeight + 312);

    MemoryImage screen;
    // The image is 320 wide and 20 taller than the panel, leaving strips right of and below it
    // that keep the fill colour.
    screen.Create(320, panel->height + 20);
    Graphics g(&screen);
    // The fill carries alpha FF; the check below masks alpha off and compares only the colour
    // channels.
    g.SetColor(Color(0xFFE8E4D8u));
    g.FillRect(0, 0, screen.mWidth, screen.mHeight);
    WidgetFlagState flags;
    // DRAW and CLIP are both set, so every widget is drawn and clipped to its bounds.
    flags.flags = WIDGETFLAGS_DRAW | WIDGETFLAGS_CLIP;
    panel->DrawAll(&flags, &g);
    // The PNG is written for people to look at; the test only requires that saving succeeds.
    const std::filesystem::path review = std::filesystem::path(BuildPaths::LayoutReview()) / "editor";
    std::filesystem::create_directories(review);
    EXPECT_TRUE(SavePngToFile((review / "dresser-panel.png").string(), {screen.mWidth, screen.mHeight, screen.GetBits()}));
    // Nothing of the panel is drawn right of its width.
    for (int y = 0; y < screen.mHeight; ++y)
        ASSERT_EQ(screen.GetPixel(310, y) & 0xFFFFFFu, 0xE8E4D8u) << y;
}

} // namespace layer_panels
} // namespace
