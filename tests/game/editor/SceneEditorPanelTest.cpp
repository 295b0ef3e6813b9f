// The selection panel: where ShowPick leaves outlines and in which colour,
// how the item list scrolls to its selected line, and how renames and
// swapped layer objects of an editor scene reach the panel watching it (and
// no other).
#include "game/app/ShellConstants.h"
#include "game/editor/DrawAbres.h"
#include "game/editor/EditorColors.h"
#include "game/editor/EditorItemList.h"
#include "game/editor/QstGameControllerSceneEditor.h"
#include "game/editor/SceneEditorPanel.h"
#include "game/quest/items/QstItem.h"
#include "tests/game/editor/RecordingLayer.h"
#include "tests/game/support/GameWidgetFixture.h"
#include "tests/game/support/SampleSceneFixture.h"
#include "widgets/ListBox.h"
#include "widgets/ScrollbarWidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {
namespace scene_editor_panel {

using EditorTest::DrawRecord;
using Tandry::Color;
using Tandry::EditorPick;
using Tandry::QstFieldLayer;
using Tandry::SceneEditorPanel;

// The outline colour a layer carries, or none.
std::optional<Color> OutlineOf(const QstFieldLayer& layer)
{
    // Only a DrawAbres extra drawer counts as an outline, so any other drawer, or none, yields
    // nullopt.
    const auto* outline = dynamic_cast<const Tandry::DrawAbres*>(layer.extraDrawer);
    if (outline == nullptr)
        return std::nullopt;
    // A layer carrying an outline must own it, so the layer deletes it when it is replaced.
    EXPECT_TRUE(layer.ownsExtraDrawer);
    return outline->color;
}

TEST(SceneEditorPanelTest, ShowPickMovesTheOutlines)
{
    const std::optional<Color> none;
    const std::optional<Color> white = Color::White;
    const std::optional<Color> pickRed = Tandry::kEditorPickRed;
    // activeRed marks a pick that is the current candidate; pickRed marks any other pick.
    const std::optional<Color> activeRed = Tandry::UiEditorRedColor;
    // Layers 0 and 1 show the selected thing (identity 7), 2 and 3 the pick.
    struct Case {
        const char* what;
        bool selected;
        std::vector<std::uintptr_t> candidates;
        // An index into candidates, not an identity; the candidate at this index is compared with
        // the pick's identity.
        int currentCandidate;
        bool pick;
        std::uintptr_t pickIdentity;
        // When false, the pick keeps null layers, so layers 2 and 3 can get no outline.
        bool pickHasLayers;
        // The expected outline of layers 0 to 3; for cases without a selection, the check replaces
        // the first two.
        std::optional<Color> want[4];
    };
    // Worked cases from the table: with candidates {9, 7}, index 0 picks out 9, which equals the
    // pick's 9, so layers 2 and 3 get activeRed. Index 1 picks out 7, so they get pickRed. Index 4
    // past the single candidate also gives pickRed. The selection 7 stays white among {3, 7} and
    // loses its outline among {3}.
    const Case cases[] = {
        {"no selection, no pick", false, {7}, 0, false, 0, true, {none, none, none, none}},
        {"the selection among the candidates keeps white", true, {3, 7}, 0, false, 0, true, {white, white, none, none}},
        {"the selection not among them loses its outline", true, {3}, 0, false, 0, true, {none, none, none, none}},
        {"a pick without candidates", false, {}, 0, true, 9, true, {none, none, pickRed, pickRed}},
        {"the active candidate", true, {9, 7}, 0, true, 9, true, {white, white, activeRed, activeRed}},
        {"a candidate but not the active one", true, {9, 7}, 1, true, 9, true, {white, white, pickRed, pickRed}},
        {"an active index past the candidates", false, {9}, 4, true, 9, true, {none, none, pickRed, pickRed}},
        {"a pick without layers", false, {9}, 0, true, 9, false, {none, none, none, none}},
    };
    // Each case builds its own layers and records, so no outline carries over from one case to the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DrawRecord> records;
        std::vector<std::unique_ptr<QstFieldLayer>> layers;
        for (int i = 0; i < 4; ++i)
            layers.emplace_back(EditorTest::MakeRecordingFieldLayer(&records));
        // Outlines from before the pick, which the panel replaces where it outlines.
        layers[0]->SetExtraDraw(new Tandry::DrawAbres(Tandry::kEditorPickRed), true);
        // The selection's layers start with a pick-red outline, so an expected white or none
        // proves the panel replaced or removed it.
        layers[1]->SetExtraDraw(new Tandry::DrawAbres(Tandry::kEditorPickRed), true);

        SceneEditorPanel panel;
        for (const std::uintptr_t identity : c.candidates)
            panel.candidates.push_back(EditorPick{identity, 0, nullptr, nullptr, 0, 0});
        panel.currentCandidate = c.currentCandidate;
        if (c.selected)
            panel.selected = EditorPick{7, 0, layers[0].get(), layers[1].get(), 0, 0};
        EditorPick pick{c.pickIdentity, 0, nullptr, nullptr, 0, 0};
        if (c.pickHasLayers) {
            pick.firstLayer = layers[2].get();
            pick.secondLayer = layers[3].get();
        }
        // A null pick stands for no pick at all, as in the first three cases.
        panel.ShowPick(c.pick ? &pick : nullptr);

        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            // Without a selection the panel leaves the earlier outlines alone.
            const std::optional<Color> want = !c.selected && i < 2 ? pickRed : c.want[i];
            EXPECT_EQ(OutlineOf(*layers[static_cast<size_t>(i)]), want);
        }
        // ShowPick never clears the selection; an unset selection keeps identity 0.
        EXPECT_EQ(panel.selected.identity, c.selected ? 7u : 0u) << "the selection stays for the caller";
    }
}

class EditorItemListTest : public GameWidgetTest::GameWidgetFixture {};

TEST_F(EditorItemListTest, ScrollToSelectionShowsTheSelectedLine)
{
    // 20 lines of 13 pixels; the list shows as many whole lines as its height holds.
    struct Step {
        int page;
        double value;
        int line;
        double want;
    };
    const Step steps[] = {
        {5, 0.0, 12, 8.0},  // below: the last visible line
        {5, 8.0, 3, 3.0},   // above: the first visible line
        {5, 3.0, 5, 3.0},   // visible: nothing
        {5, 3.0, 7, 3.0},   // the last visible line: nothing
        {5, 3.0, 8, 4.0},   // one past it
        {20, 0.0, 12, 0.0}, // every line fits
        {20, 0.0, 19, 0.0},
        {5, 6.0, -1, 6.0},  // nothing selected
    };
    Tandry::EditorItemList list;
    for (int i = 0; i < 20; ++i)
        list.AddLine(L"item" + std::to_wstring(i));
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "page " << s.page << ", value " << s.value << ", line " << s.line);
        // The height is page lines of 13 pixels, so page 5 gives 65 pixels and a page size of 5.
        list.listBox->Resize(0, 0, 200, s.page * 13);
        ASSERT_EQ(list.listBox->scrollBar->pageSize, s.page);
        ASSERT_EQ(list.listBox->scrollBar->maxValue, 20.0);
        list.listBox->scrollBar->SetValue(s.value);
        // The scroll value is the first visible line. With page 20 all 20 lines fit, so any value
        // is expected to come back as 0.
        ASSERT_EQ(list.listBox->scrollBar->value, s.page == 20 ? 0.0 : s.value);
        // Index -1 clears the selection, which is the "nothing selected" step.
        list.listBox->SetSelectedIndex(s.line);
        list.ScrollToSelection();
        EXPECT_EQ(list.listBox->scrollBar->value, s.want);
    }
    // SelectLine matches by text; a missing text returns false and keeps the earlier selection.
    EXPECT_TRUE(list.SelectLine(L"item4"));
    EXPECT_EQ(list.listBox->selectedIndex, 4);
    EXPECT_FALSE(list.SelectLine(L"item20"));
    EXPECT_EQ(list.listBox->selectedIndex, 4);
}

class SceneEditorPanelSampleTest : public ShellTest::SampleSceneFixture {
protected:
    static std::vector<std::wstring> Lines(const SceneEditorPanel& panel)
    {
        std::vector<std::wstring> lines;
        for (const Tandry::ListBox::Line& line : panel.itemList->listBox->lines)
            lines.push_back(line.text);
        return lines;
    }
    static std::vector<std::wstring> ItemNames(Tandry::QstScene* scene)
    {
        std::vector<std::wstring> names;
        for (const auto& [name, item] : scene->GetItems())
            names.push_back(std::wstring(name.begin(), name.end()));
        return names;
    }
    Tandry::QstSceneEditor* EditorScene(const std::string& name)
    {
        Tandry::QstGameControllerSceneEditor* editor = Tandry::GetQstGameControllerSceneEditor();
        // Switching the current name changes which level GetCurrentLevel returns, so two calls
        // give two different scenes.
        editor->SetCurrentName(name);
        return editor->GetCurrentLevel();
    }
};

TEST_F(SceneEditorPanelSampleTest, RenamesReachThePanelOfTheirOwnSceneOnly)
{
    Tandry::QstSceneEditor* lamphouse = EditorScene("lamphouse");
    Tandry::QstSceneEditor* millrace = EditorScene("millrace");
    SceneEditorPanel panel;
    panel.scene = lamphouse;
    lamphouse->panel = &panel;
    // Both scenes point at the panel, but panel.scene names only lamphouse; the millrace rename
    // checks that only the panel's own scene refills it.
    millrace->panel = &panel;

    // Another scene's rename leaves the list alone.
    Tandry::QstItem* lantern = millrace->GetItems().begin()->second;
    const std::string lanternName = lantern->name;
    EXPECT_TRUE(millrace->RenameItem(lantern, lanternName, "renamed"));
    EXPECT_TRUE(Lines(panel).empty());

    Tandry::QstItem* dresser = lamphouse->FindItem("dresser");
    EXPECT_TRUE(lamphouse->RenameItem(dresser, "dresser", "cabinet"));
    std::vector<std::wstring> names = ItemNames(lamphouse);
    // A successful rename lists every item again, in GetItems order, and selects the new name.
    EXPECT_EQ(Lines(panel), names);
    const auto at = std::find(names.begin(), names.end(), L"cabinet");
    ASSERT_NE(at, names.end());
    EXPECT_EQ(panel.itemList->listBox->selectedIndex, at - names.begin());

    // A taken name is refused; the items are listed anew, nothing selected.
    panel.itemList->Clear();
    // "door" is already taken, so the rename is refused and dresser keeps the name "cabinet".
    EXPECT_FALSE(lamphouse->RenameItem(dresser, "cabinet", "door"));
    EXPECT_EQ(Lines(panel), ItemNames(lamphouse));
    EXPECT_EQ(panel.itemList->listBox->selectedIndex, -1);
    EXPECT_EQ(lamphouse->FindItem("cabinet"), dresser);
    // No item of the old name: refused too.
    EXPECT_FALSE(lamphouse->RenameItem(dresser, "dresser", "chest"));
    EXPECT_EQ(panel.itemList->listBox->selectedIndex, -1);

    // Destroying the panel clears only its own scene's pointer, as the next test shows, so
    // millrace is detached by hand before the panel leaves scope.
    millrace->panel = nullptr;
}

TEST_F(SceneEditorPanelSampleTest, SwappedLayersClearThePanelsSelection)
{
    Tandry::QstSceneEditor* lamphouse = EditorScene("lamphouse");
    Tandry::QstSceneEditor* millrace = EditorScene("millrace");
    std::vector<DrawRecord> records;
    std::unique_ptr<QstFieldLayer> shown(EditorTest::MakeRecordingFieldLayer(&records));
    auto panel = std::make_unique<SceneEditorPanel>();
    panel->scene = lamphouse;
    lamphouse->panel = panel.get();
    millrace->panel = panel.get();
    panel->candidates.push_back(EditorPick{5, 0, nullptr, nullptr, 0, 0});
    // The selection has nonzero fields beyond the identity, so the checks below see each of them
    // reset.
    panel->selected = EditorPick{5, 1, shown.get(), nullptr, 2, 3};

    millrace->ReplaceId(nullptr, nullptr);
    EXPECT_EQ(panel->selected.identity, 5u) << "another scene's swap";
    // A swap in the other scene neither touches the selection nor adds an outline.
    EXPECT_EQ(shown->extraDrawer, nullptr);

    lamphouse->ReplaceId(nullptr, nullptr);
    EXPECT_EQ(panel->selected.identity, 0u);
    EXPECT_EQ(panel->selected.firstLayer, nullptr);
    EXPECT_EQ(panel->selected.sixth, 0u);
    // It was a candidate: it keeps a white outline.
    EXPECT_EQ(OutlineOf(*shown), std::optional<Color>(Color::White));

    // A panel that goes first leaves its own scene unwatched.
    millrace->panel = nullptr;
    // The panel's destruction resets lamphouse->panel, the scene it watches.
    panel.reset();
    EXPECT_EQ(lamphouse->panel, nullptr);
}

} // namespace scene_editor_panel
} // namespace
