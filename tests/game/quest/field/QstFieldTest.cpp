/*
 * Checks a field on its own, without a screen. The tests cover the insets, frame picture, Close
 * and Skip buttons and captions it takes from the shared frame layout at construction, and its
 * loading from XML with the reports. They also cover linking picture records to layers by mask and
 * depth, laying the layers' bounds out inside margins and insets, and the fade in and out with its
 * single OnClosed. Keys, the dark back, button hover and clicks follow, then saving and restoring
 * visible groups and the hidden close, which the Saved and Restore helpers turn into one-line XML
 * and back.
 */
#include "tests/game/quest/field/FieldTestSupport.h"

#include "game/controls/DarkBack.h"
#include "game/quest/layers/QstImageLayer.h"
#include "game/quest/layers/QstImageLayerData.h"
#include "game/quest/layers/QstLayer.h"
#include "game/quest/layers/QstLayerData.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace {

using namespace Tandry;
using QuestTest::FieldFixture;
using QuestTest::LayerPicture;
using QuestTest::SolidPicture;

class QstFieldTest : public FieldFixture {
protected:
    // The saved state of the desk as TinyXML prints it.
    static std::string Saved(QstField& desk)
    {
        TiXmlDocument document;
        XmlElement root = XmlElement::MakeRoot(XmlReporter{}, nullptr);
        root.tag = "Field";
        desk.SaveState(root);
        // SaveState leaves the node null when nothing differs from the loaded state, which the
        // tests read as the empty string.
        if (root.node == nullptr)
            return "";
        document.LinkEndChild(root.node);
        TiXmlPrinter printer;
        // With no indent and no line breaks, the printed state compares as a single line.
        printer.SetIndent("");
        printer.SetLineBreak("");
        document.Accept(&printer);
        return printer.CStr();
    }
    bool Restore(QstField& desk, const std::string& xml)
    {
        XmlElement element = Element(xml);
        return desk.LoadState(element);
    }
    static std::vector<int> RectOf(const QstField& desk) { return {desk.x, desk.y, desk.width, desk.height}; }
};

TEST_F(QstFieldTest, ConstructionTakesInsetsButtonsAndCaptionsFromTheFrameLayout)
{
    UseStandardFrame();
    QstField desk(scene.get(), &picture);
    EXPECT_EQ(desk.topInset, 8);    // 100 - 92
    EXPECT_EQ(desk.bottomInset, 4); // (106 + 10) - (100 + 12)
    ASSERT_NE(desk.frameImage, nullptr);
    EXPECT_EQ(desk.frameImage->mWidth, 12);
    ASSERT_EQ(desk.buttons.size(), 2u);
    QstFieldButton& close = *desk.buttons[0];
    QstFieldButton& skip = *desk.buttons[1];
    // These are the ids that OnButtonClick receives; skip's 326 is passed directly in
    // ButtonsAreLaidOutOnTheEdges.
    EXPECT_EQ(close.id, 325);
    EXPECT_EQ(skip.id, 326);
    // The close button takes the bottom piece's place and size and the skip button takes the up
    // piece's; the inactive offset (10, 2) is close_in's (100, 108) minus bottom's (90, 106).
    EXPECT_EQ((std::vector<int>{close.x, close.y, close.width, close.height}), (std::vector<int>{90, 106, 40, 10}));
    EXPECT_EQ((std::vector<int>{close.inactive.x, close.inactive.y}), (std::vector<int>{10, 2}));
    EXPECT_EQ((std::vector<int>{skip.x, skip.y, skip.width, skip.height}), (std::vector<int>{90, 92, 40, 10}));
    EXPECT_EQ(close.caption, L"Close it");
    EXPECT_EQ(skip.caption, L"Skip it");
    EXPECT_EQ(desk.fade, 0.0f);
    EXPECT_EQ(desk.fadeTarget, 1.0f);
    EXPECT_TRUE(desk.closeEnabled);
    EXPECT_FALSE(desk.skipShown);
    EXPECT_TRUE(desk.frameDrawn);
    EXPECT_EQ(desk.hoveredButton, QstField::kNoButton);
}

TEST_F(QstFieldTest, WithoutFrameLayoutAFieldHasNoFurniture)
{
    // No layout at all and an empty layout both give a field with no insets, no frame, a
    // zero-width close button and no button hover anywhere.
    for (const bool empty : {false, true}) {
        if (empty)
            UseFrame({});
        QstField desk(scene.get(), &picture);
        EXPECT_EQ(desk.topInset, 0) << empty;
        EXPECT_EQ(desk.bottomInset, 0) << empty;
        EXPECT_EQ(desk.frameImage, nullptr) << empty;
        EXPECT_EQ(desk.buttons[0]->width, 0) << empty;
        EXPECT_FALSE(desk.UpdateButtonHover(0, 0)) << empty;
    }
    // An entry without picture adds no height; a missing "up" adds nothing.
    UseFrame({{"frame", 100, 100, {}}, {"bottom", 90, 106, SolidPicture(40, 10, 0xFF604020u)}});
    QstField partial(scene.get(), &picture);
    EXPECT_EQ(partial.topInset, 0);
    EXPECT_EQ(partial.bottomInset, 16);
    EXPECT_EQ(partial.frameImage, nullptr);
}

TEST_F(QstFieldTest, LoadReportsMissingNamesAndKeepsEqualGroupsInOrder)
{
    const struct {
        const char* xml;
        bool loads;
        const char* report;
    } cases[] = {
        {R"(<Field mask="desk/"/>)", false, "Attribute \"name\" not found"},
        {R"(<Field name="desk"/>)", false, "Attribute \"mask\" not found"},
        {R"(<Field name="desk" mask="desk/"><VisibleGroup name="" mask="a"/></Field>)", false,
         "Name must not be empty"},
        {R"(<Field name="desk" mask="desk/"><VisibleGroup name="g"/></Field>)", false, "Attribute \"mask\" not found"},
        {R"(<Field name="desk" mask="desk/"><VisibleGroup name="g" mask="a"/></Field>)", true, nullptr},
    };
    // Each case builds a fresh field after clearing the reports, so a failing case expects exactly
    // one report.
    for (const auto& c : cases) {
        reports.clear();
        QstField desk(scene.get(), &picture);
        XmlElement element = Element(c.xml);
        EXPECT_EQ(desk.Load(element, picture), c.loads) << c.xml;
        if (c.report != nullptr)
            EXPECT_EQ(reports, std::vector<std::string>{c.report}) << c.xml;
        else
            EXPECT_TRUE(reports.empty()) << c.xml;
    }

    AddRecord("desk/a1", 0, 0, 100);
    AddRecord("desk/b1", 10, 0, 200);
    QstField* desk = MakeField(R"(<Field name="desk" mask="desk/">
        <VisibleGroup name="g" mask="desk/a"/><VisibleGroup name="g" mask="desk/b"/></Field>)");
    // Both groups named g are kept, in the order they were written.
    ASSERT_EQ(desk->visibleGroups.size(), 2u);
    auto first = desk->visibleGroups.begin();
    EXPECT_EQ(first->second.mask, "desk/a");
    EXPECT_EQ(std::next(first)->second.mask, "desk/b");
    // Only the first group of that name is hidden: desk/a1 is disabled, while desk/b1 under the
    // second g keeps its state.
    desk->ShowVisibleGroup("g", false, true);
    EXPECT_FALSE(first->second.visible);
    EXPECT_TRUE(std::next(first)->second.visible);
    EXPECT_FALSE(desk->layers[0]->layer->data->enabled);
    EXPECT_TRUE(desk->layers[1]->layer->data->enabled);
    // An unknown name carries no expectation; the call only has to return.
    desk->ShowVisibleGroup("none", false, true);
}

TEST_F(QstFieldTest, ItemsLoadIntoTheSceneWithTheFieldsMask)
{
    // desk/door_closed lies under the mask and serves the item, while main/door_closed lies
    // outside the mask.
    AddRecord("desk/door_closed", 0, 0, 100);
    AddRecord("main/door_closed", 0, 0, 100);
    QstField* desk = MakeField(R"(<Field name="desk" mask="desk/">
        <Item name="door"><State name="normal" image="desk/door_closed"/></Item></Field>)");
    QstItemState* normal = State("door", "normal");
    ASSERT_NE(normal, nullptr);
    ASSERT_EQ(normal->layers.size(), 1u);
    ASSERT_EQ(desk->layers.size(), 1u) << "the item's layer, not a plain one of the same record";
    EXPECT_EQ(desk->layers[0], normal->layers[0]);
    EXPECT_EQ(static_cast<QstImageLayerData*>(normal->layers[0]->layer->data)->name, "desk/door_closed");
}

TEST_F(QstFieldTest, LinkLayersTakesTheRecordsOfTheMask)
{
    AddRecord("desk/back", 5, 6, 300);
    AddRecord("desk/_shadow", 0, 0, 100);
    AddRecord("desk/glow_fx", 0, 0, 200);
    AddRecord("main/x", 0, 0, 100);
    // Records flagged used become no plain layers, but one still hands over its attached item
    // layer; the field takes that layer and empties attachedLayers.
    PsdLayerInfo& used = AddRecord("desk/used", 0, 0, 100);
    used.used = true;
    PsdLayerInfo& attached = AddRecord("desk/item", 0, 0, 200);
    attached.used = true;
    auto* itemData = new QstImageLayerData;
    itemData->depth = 200;
    auto* itemLayer = new QstFieldLayer(new QstImageLayer(itemData));
    attached.attachedLayers.push_back(itemLayer);

    QstField* desk = MakeField(R"(<Field name="desk" mask="desk/"/>)", false);
    EXPECT_TRUE(attached.attachedLayers.empty());
    std::vector<std::string> names;
    // The item layer is labelled by pointer, since it was made without a record name.
    for (QstFieldLayer* layer : desk->layers)
        names.push_back(layer == itemLayer ? "item" : layer->layer->data->GetName());
    // By depth, equal depths in record order.
    EXPECT_EQ(names, (std::vector<std::string>{"desk/_shadow", "desk/glow_fx", "item", "desk/back"}));

    const QstLayerData& back = *desk->layers[3]->layer->data;
    EXPECT_TRUE(back.shown);
    EXPECT_TRUE(back.enabled);
    EXPECT_FALSE(back.disabled);
    EXPECT_TRUE(back.mouseVisible);
    EXPECT_EQ(back.color, Color::White);
    EXPECT_EQ(back.fadeRate, 2.0f);
    EXPECT_EQ(back.depth, 300);
    // The layer starts at its record's position (5, 6).
    EXPECT_EQ(desk->layers[3]->layer->x, 5.0f);
    EXPECT_EQ(desk->layers[3]->layer->y, 6.0f);
    // Here desk/_shadow comes up disabled and desk/glow_fx invisible to the mouse, unlike
    // desk/back.
    EXPECT_TRUE(desk->layers[0]->layer->data->disabled);
    EXPECT_FALSE(desk->layers[1]->layer->data->mouseVisible);

    // An empty mask takes every record not used.
    QstField* all = MakeField(R"(<Field name="all" mask=""/>)", false);
    // Four layers: back, _shadow, glow_fx and main/x, since used and item are flagged used.
    EXPECT_EQ(all->layers.size(), 4u);
}

TEST_F(QstFieldTest, LayoutPutsTheLayersBoundsInsideMarginsAndInsets)
{
    AddRecord("desk/a", 10, 10, 100, SolidPicture(20, 20, 0xFF00FF00u));
    AddRecord("desk/b", 40, 5, 200, SolidPicture(10, 10, 0xFF00FF00u));
    QstField* desk = MakeField(R"(<Field name="desk" mask="desk/"/>)", false);
    desk->topInset = 8;
    desk->bottomInset = 6;
    desk->LoadImages();
    // The bounds span x 10..50 and y 5..30, which is 41 x 26 with the extra pixel. The field sits
    // at (10 − 20, 5 − 25 − 8) = (−10, −28), 41 + 2·20 = 81 wide and 26 + 2·25 + 8 + 6 = 90 high.
    EXPECT_EQ(RectOf(*desk), (std::vector<int>{-10, -28, 81, 90}));
    // Layers move into field-local space: a goes from (10, 10) to (20, 38) and b from (40, 5) to
    // (50, 33).
    EXPECT_EQ(desk->layers[0]->layer->x, 20.0f);
    EXPECT_EQ(desk->layers[0]->layer->y, 38.0f);
    EXPECT_EQ(desk->layers[1]->layer->x, 50.0f);
    EXPECT_EQ(desk->layers[1]->layer->y, 33.0f);
    EXPECT_EQ(desk->layers[0]->field, desk);
    EXPECT_EQ(desk->ContentRect(), Rect(20, 33, 41, 26));

    // Again: the pictures reload, the layout stays.
    desk->FreeImages();
    EXPECT_FALSE(desk->layers[0]->layer->data->loaded);
    desk->LoadImages();
    EXPECT_TRUE(desk->layers[0]->layer->data->loaded);
    EXPECT_EQ(RectOf(*desk), (std::vector<int>{-10, -28, 81, 90}));
    EXPECT_EQ(desk->layers[0]->layer->x, 20.0f);

    QstField* empty = MakeField(R"(<Field name="none" mask="nothing/"/>)");
    // With no record under the mask nothing is laid out and the rect stays all zero.
    EXPECT_FALSE(empty->laidOut);
    EXPECT_EQ(RectOf(*empty), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(QstFieldTest, HugeGeometrySaturates)
{
    AddRecord("desk/far", 3.0e9f, -3.0e9f, 100, SolidPicture(4, 4, 0xFF00FF00u));
    QstField* desk = MakeField(R"(<Field name="desk" mask="desk/"/>)");
    // ±3e9 lies outside the int range, so x and y clamp to the int limits, while the width 45 = 4
    // + 1 + 2·20 stays as usual.
    EXPECT_EQ(desk->x, INT32_MAX);
    EXPECT_EQ(desk->y, INT32_MIN);
    EXPECT_EQ(desk->width, 45);
    // Mouse calls at the limits carry no expectation; they only have to return.
    desk->MouseMove(INT32_MAX, INT32_MIN);
    desk->MouseDown(INT32_MIN, INT32_MAX, 0, 1);
}

TEST_F(QstFieldTest, FadeArrivesOnThe34thUpdateAndClosingEndsExactlyAtZero)
{
    QstField* desk = MakeField(R"(<Field name="desk" mask="desk/"/>)");
    scene->AddWidget(desk);
    desk->Show();
    // At 0.01 s per update the fade gains 0.03, so 33 updates reach 0.99 and the 34th, at 1.02, is
    // clamped to exactly 1.
    for (int update = 1; update <= 33; ++update)
        desk->UpdateField(0.01f);
    EXPECT_NE(desk->fade, 1.0f);
    desk->UpdateField(0.01f);
    EXPECT_EQ(desk->fade, 1.0f);

    // Closing half-way turns back from there.
    desk->fade = 0.5f;
    // Closing from 0.5 falls by 0.03 per update, reaching 0.47 after one; 0.47 / 0.03 ≈ 15.7 needs
    // 16 more updates, 17 in all, with the last landing on zero.
    desk->Close(false);
    desk->UpdateField(0.01f);
    EXPECT_FLOAT_EQ(desk->fade, 0.47f);
    int updates = 1;
    while (desk->fade != 0.0f) {
        // The field is neither marked closed nor removed from the scene until the fade is exactly
        // zero.
        EXPECT_FALSE(desk->closed);
        EXPECT_TRUE(scene->HasWidget(desk));
        desk->UpdateField(0.01f);
        ++updates;
    }
    EXPECT_EQ(updates, 17);
    EXPECT_TRUE(desk->closed);
    EXPECT_FALSE(scene->HasWidget(desk));
    // Once per closing.
    desk->UpdateField(0.01f);
    EXPECT_TRUE(desk->closed);

    // Show reopens the same field, clearing closed and aiming the fade at 1 again.
    desk->Show();
    EXPECT_FALSE(desk->closed);
    EXPECT_EQ(desk->fadeTarget, 1.0f);
}

TEST_F(QstFieldTest, KeysCloseAPopupButNotTheMainFieldNorADisabledClose)
{
    QstField* popup = MakeField(R"(<Field name="desk" mask="desk/"/>)");
    popup->fade = 1.0f;
    // 32 (space) leaves the popup open, while 27 (Escape) starts its close.
    popup->KeyDown(32);
    EXPECT_EQ(popup->fadeTarget, 1.0f);
    popup->KeyDown(27);
    EXPECT_EQ(popup->fadeTarget, 0.0f);

    QstField* main = MakeField(R"(<Field name="main" mask="main/"/>)");
    // With closeEnabled cleared by hand, Escape does nothing.
    main->closeEnabled = false;
    main->KeyDown(27);
    EXPECT_EQ(main->fadeTarget, 1.0f);

    QstField* disabled = MakeField(R"(<Field name="shelf" mask="shelf/"/>)");
    // DisableClose blocks Escape and also sets closeHidden, the flag that SaveState writes as
    // CloseHidden.
    disabled->DisableClose();
    disabled->KeyDown(27);
    EXPECT_EQ(disabled->fadeTarget, 1.0f);
    EXPECT_TRUE(disabled->closeHidden);
}

TEST_F(QstFieldTest, TheDarkBackIsBoundByShowAndForgottenByClose)
{
    UseStandardFrame();
    QstField* desk = MakeField(R"(<Field name="desk" mask="desk/"/>)");
    DarkBack back(nullptr, 0);
    desk->SetDarkBack(&back);
    // Show binds the back's click while close is enabled; the close button shows at alpha 1 and
    // skip at 0.
    desk->Show();
    EXPECT_FALSE(back.clickCall.IsEmpty());
    EXPECT_EQ(desk->buttons[0]->alpha, 1.0f);
    EXPECT_EQ(desk->buttons[1]->alpha, 0.0f) << "the skip button is for mini-games";
    // The back's click closes the field, fades the back out, and drops the field's pointer to it.
    back.clickCall();
    EXPECT_EQ(desk->fadeTarget, 0.0f) << "the back's click closes";
    EXPECT_EQ(back.target, 0.0f);
    EXPECT_TRUE(back.closing);
    EXPECT_EQ(desk->darkBack, nullptr);

    DarkBack second(nullptr, 0);
    desk->SetDarkBack(&second);
    // After DisableClose the back's click stays unbound, and Show does not bind it either.
    desk->DisableClose();
    EXPECT_TRUE(second.clickCall.IsEmpty());
    desk->Show();
    EXPECT_TRUE(second.clickCall.IsEmpty());
    EXPECT_EQ(desk->buttons[0]->alpha, 0.0f);
    desk->SetDarkBack(nullptr);

    // DisableClose hides the close button over its fade.
    QstField* other = MakeField(R"(<Field name="shelf" mask="shelf/"/>)");
    other->Show();
    other->DisableClose();
    // The close button's alpha fades with elapsed time, so half a second takes it from 1 to 0.5.
    other->UpdateField(0.5f);
    EXPECT_FLOAT_EQ(other->buttons[0]->alpha, 0.5f);
}

TEST_F(QstFieldTest, ButtonsAreLaidOutOnTheEdgesAndTheCloseButtonCloses)
{
    UseStandardFrame();
    QstField* desk = MakeField(R"(<Field name="desk" mask="desk/"/>)");
    desk->Resize(5, 6, 101, 80);
    EXPECT_EQ(desk->buttons[0]->x, 30); // trunc(50.5 - 20)
    // Close sits on the bottom edge at 80 − 10 = 70, and skip sits on the top edge at 0.
    EXPECT_EQ(desk->buttons[0]->y, 70);
    EXPECT_EQ(desk->buttons[1]->x, 30);
    EXPECT_EQ(desk->buttons[1]->y, 0);

    desk->Show();
    desk->OnButtonClick(326, 1);
    EXPECT_EQ(desk->fadeTarget, 1.0f) << "the base desk ignores the skip button";
    // The close button's inactive picture lies at (30 + 10, 70 + 2).
    desk->MouseMove(41, 73);
    EXPECT_EQ(desk->hoveredButton, 0);
    // Pressing and releasing on the same button closes the field.
    desk->MouseDown(41, 73, 0, 1);
    EXPECT_EQ(desk->pressedButton, 0);
    desk->MouseUp(41, 73, 0, 1);
    EXPECT_EQ(desk->fadeTarget, 0.0f);
}

TEST_F(QstFieldTest, ButtonHoverNeedsAlphaAboveTenAndAReleaseAwayDoesNotClick)
{
    UseStandardFrame();
    // Alpha 0x0A is 10 everywhere except the first pixel, which has 11; the expectations show that
    // only alpha above 10 counts for hover, so (0, 0) hits and (1, 0) misses.
    LayerPicture faint = SolidPicture(20, 6, 0x0AFFFFFFu);
    faint.argb[0] = 0x0BFFFFFFu;
    // This layout holds only close_in at the origin, in place of the standard one.
    UseFrame({{"close/close_in", 0, 0, faint}});
    QstField* desk = MakeField(R"(<Field name="desk" mask="desk/"/>)");
    desk->Resize(0, 0, 20, 6);
    desk->Show();
    EXPECT_TRUE(desk->UpdateButtonHover(0, 0));
    EXPECT_FALSE(desk->UpdateButtonHover(1, 0));
    EXPECT_FALSE(desk->buttons[0]->hovered);

    desk->MouseMove(0, 0);
    desk->MouseDown(0, 0, 1, 1);
    // Dragging off the button clears the hover, and releasing there neither leaves it pressed nor
    // closes the field.
    desk->MouseDrag(5, 5);
    EXPECT_EQ(desk->hoveredButton, QstField::kNoButton);
    desk->MouseUp(5, 5, 1, 1);
    EXPECT_FALSE(desk->buttons[0]->pressed);
    EXPECT_EQ(desk->fadeTarget, 1.0f);
}

TEST_F(QstFieldTest, SavedStateWritesOnlyWhatDiffers)
{
    AddRecord("desk/drawer_a", 0, 0, 100);
    AddRecord("desk/drawer_b", 0, 0, 100);
    AddRecord("desk/lamp", 0, 0, 100);
    QstField* desk = MakeField(R"(<Field name="desk" mask="desk/">
        <VisibleGroup name="drawer" mask="desk/drawer"/><VisibleGroup name="lamp" mask="desk/lamp"/></Field>)");
    EXPECT_EQ(Saved(*desk), "");

    desk->ShowVisibleGroup("drawer", false, true);
    // A hidden group is saved with is_visible 0 and an empty exception list.
    EXPECT_EQ(Saved(*desk), R"(<Field><VisibleGroup name="drawer" is_visible="0" exception="" /></Field>)");

    desk->ShowVisibleGroup("drawer", true, true);
    // layers[1] is desk/drawer_b; disabled inside a shown group, it is saved as that group's
    // exception.
    desk->layers[1]->SetEnabled(true, false);
    EXPECT_EQ(Saved(*desk),
              R"(<Field><VisibleGroup name="drawer" is_visible="1" exception="desk/drawer_b" /></Field>)");

    desk->layers[1]->SetEnabled(true, true);
    desk->DisableClose();
    // With the groups back to their loaded state, only the hidden close is saved, as an attribute
    // of Field.
    EXPECT_EQ(Saved(*desk), R"(<Field CloseHidden="1" />)");
}

TEST_F(QstFieldTest, RestoringAppliesGroupsExceptionsAndCloseHidden)
{
    AddRecord("desk/a", 0, 0, 100);
    AddRecord("desk/b", 0, 0, 100);
    AddRecord("desk/c", 0, 0, 100);
    QstField* desk = MakeField(R"(<Field name="desk" mask="desk/">
        <VisibleGroup name="all" mask="desk/"/><VisibleGroup name="second" mask="desk/c"/></Field>)");
    // The listed exceptions keep the state opposite to the hidden group, and the empty entry
    // between the commas does not fail the restore: a and b stay enabled while c is disabled.
    ASSERT_TRUE(
        Restore(*desk, R"(<Field><VisibleGroup name="all" is_visible="0" exception="desk/a,,desk/b"/></Field>)"));
    EXPECT_TRUE(desk->layers[0]->layer->data->enabled);
    EXPECT_TRUE(desk->layers[1]->layer->data->enabled);
    EXPECT_FALSE(desk->layers[2]->layer->data->enabled);
    EXPECT_FALSE(desk->visibleGroups.find("all")->second.visible);
    EXPECT_TRUE(desk->closeEnabled);

    // An unknown group stops the restore after the groups before it.
    reports.clear();
    EXPECT_FALSE(Restore(*desk, R"(<Field><VisibleGroup name="second" is_visible="0" exception=""/>
        <VisibleGroup name="x" is_visible="1" exception=""/><VisibleGroup name="all" is_visible="1" exception=""/>
        </Field>)"));
    // The restore stops at x: second, which comes before it, is applied, while all, which comes
    // after it, keeps its earlier hidden state instead of being shown.
    EXPECT_EQ(reports, std::vector<std::string>{"Try to load from profile visible group that does not exists: \"x\""});
    EXPECT_FALSE(desk->visibleGroups.find("second")->second.visible);
    EXPECT_FALSE(desk->visibleGroups.find("all")->second.visible);

    // A missing name, is_visible or exception each make the restore fail.
    for (const char* bad : {R"(<Field><VisibleGroup is_visible="1" exception=""/></Field>)",
                            R"(<Field><VisibleGroup name="all" exception=""/></Field>)",
                            R"(<Field><VisibleGroup name="all" is_visible="1"/></Field>)"})
        EXPECT_FALSE(Restore(*desk, bad)) << bad;

    // Any value of CloseHidden disables and hides the close.
    ASSERT_TRUE(Restore(*desk, R"(<Field CloseHidden="anything"/>)"));
    EXPECT_FALSE(desk->closeEnabled);
    EXPECT_TRUE(desk->closeHidden);
}

TEST_F(QstFieldTest, SaveThenRestoreGivesTheSameState)
{
    AddRecord("desk/a", 0, 0, 100);
    AddRecord("desk/b", 0, 0, 100);
    const std::string xml = R"(<Field name="desk" mask="desk/">
        <VisibleGroup name="g" mask="desk/"/><VisibleGroup name="h" mask="desk/b"/></Field>)";
    QstField* first = MakeField(xml);
    first->ShowVisibleGroup("h", false, true);
    first->layers[0]->SetEnabled(true, false);
    first->DisableClose();
    const std::string saved = Saved(*first);

    QstField* second = MakeField(xml);
    // The restored field saves the same text and ends with the same enabled layers as the first.
    ASSERT_TRUE(Restore(*second, saved)) << saved;
    EXPECT_EQ(Saved(*second), saved);
    for (size_t i = 0; i < first->layers.size(); ++i)
        EXPECT_EQ(second->layers[i]->layer->data->enabled, first->layers[i]->layer->data->enabled) << i;
}

} // namespace

namespace {

// Counts the end of its closing fades.
class CountingField : public Tandry::QstField {
public:
    using QstField::QstField;
    // Each call counts one finished closing.
    void OnClosed() override { ++closings; }
    int closings = 0;
};

TEST_F(QstFieldTest, OnClosedRunsOncePerClosingBeforeTheFieldLeavesTheScene)
{
    CountingField counting(scene.get(), &picture);
    scene->AddWidget(&counting);
    counting.fade = 0.06f;
    counting.Close(false);
    // From 0.06, the first update leaves the fade above zero; by the third update the closing has
    // ended once and the field has left the scene.
    counting.UpdateField(0.01f);
    EXPECT_EQ(counting.closings, 0);
    counting.UpdateField(0.01f);
    counting.UpdateField(0.01f);
    EXPECT_EQ(counting.closings, 1);
    EXPECT_FALSE(scene->HasWidget(&counting));
    // A further update does not run OnClosed again.
    counting.UpdateField(0.01f);
    EXPECT_EQ(counting.closings, 1);
    // Opened and closed again: once more.
    scene->AddWidget(&counting);
    // Re-added and shown through the scene, then closed with true, the field ends this closing
    // within one update.
    scene->ShowField(&counting);
    counting.Close(true);
    counting.UpdateField(0.01f);
    EXPECT_EQ(counting.closings, 2);
    EXPECT_FALSE(scene->HasWidget(&counting));
}

} // namespace
