// The sample's scenes as the game holds them: loaded through the scene
// controller, their fields opened and closed, their state saved into the
// current profile and restored, and the controller's current scene, pools,
// clusters and references, on the started game with its real file layer,
// language table and profile store.
#include "game/controls/DarkBack.h"
#include "game/profiles/PlayerInfo.h"
#include "game/quest/scene/MovieRequest.h"
#include "game/quest/field/QstField.h"
#include "game/quest/field/QstFieldLayer.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/layers/QstLayer.h"
#include "game/quest/layers/QstLayerData.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/scene/SceneRefs.h"
#include "game/app/GameApp.h"
#include "game/app/RegisterBoards.h"
#include "game/app/SceneService.h"
#include "game/quest/layers/QstDistortion.h"
#include "game/quest/scene/QstSceneService.h"
#include "game/app/BoardRegistry.h"
#include "game/app/SceneStarter.h"
#include "platform/fs/ScratchFolder.h"
#include "platform/window/VirtualKeys.h"
#include "tests/game/quest/actions/TestActionKinds.h"
#include "tests/game/support/SampleSceneFixture.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Tandry::QstField;
using Tandry::QstScene;

// Adds static helpers that turn a scene's drawn fields, item states and group visibility into
// plain vectors, maps and flags, so each test can compare them directly with expected values.
class QstSceneSampleTest : public ShellTest::SampleSceneFixture {
protected:
    // Until the field has finished closing.
    static void UpdateUntilClosed(QstScene& scene, QstField* field)
    {
        // The loop is capped at 100 updates of 0.01 seconds, which is one second of scene time, so
        // a field that never closes fails the assertion below instead of hanging the test.
        for (int update = 0; update < 100 && !field->closed; ++update)
            scene.UpdateScene(0.01f);
        // A fatal assertion in a void helper returns from the helper only, so the calling test
        // keeps running, but the failure is still recorded.
        ASSERT_TRUE(field->closed);
    }
    static std::vector<std::string> DrawnNames(const QstScene& scene)
    {
        // Names follow GetDrawnFields order, which the tests expect to begin with the base field
        // "main" and end with the newest popup.
        std::vector<std::string> names;
        for (const QstField* field : scene.GetDrawnFields())
            names.push_back(field->name);
        return names;
    }
    static std::map<std::string, std::string> ItemStates(QstScene& scene)
    {
        // A std::map is keyed and sorted by item name, so two scenes compare equal however
        // GetItems orders its items.
        std::map<std::string, std::string> states;
        for (const auto& [itemName, item] : scene.GetItems())
            states[itemName] = item->currentState->name;
        return states;
    }
    static bool DrawerShown(QstScene& scene)
    {
        // The lookup result is read without an end check, so this helper may be called only for
        // lamphouse, whose dresser field holds a "drawer" group.
        const auto found = scene.FindField("dresser")->visibleGroups.find("drawer");
        return found->second.visible;
    }
};

TEST_F(QstSceneSampleTest, LamphouseLoadsItsRecordsFieldsItemsAndLeftoverLayers)
{
    // Checks what loading lamphouse builds: picture layer records, fields, items, leftover layers
    // and the base field's settings.
    QstScene* scene = Scene("lamphouse");
    const std::vector<Tandry::PsdLayerInfo>& records = scene->GetPicture().layers;
    ASSERT_FALSE(records.empty());
    // Records must be in ascending depth order, and each depth a multiple of 100, such as 0, 100
    // or 200.
    EXPECT_TRUE(std::is_sorted(records.begin(), records.end(),
                               [](const auto& a, const auto& b) { return a.depth < b.depth; }));
    for (const Tandry::PsdLayerInfo& record : records)
        EXPECT_EQ(record.depth % 100, 0) << record.name;

    std::vector<std::string> fields;
    for (const auto& [fieldName, field] : scene->GetFields())
        fields.push_back(fieldName);
    // The expected order is alphabetical, so this also checks the order in which GetFields yields
    // its entries.
    EXPECT_EQ(fields, (std::vector<std::string>{"dresser", "main"}));
    std::vector<std::string> items;
    for (const auto& [itemName, item] : scene->GetItems())
        items.push_back(itemName);
    // Items are checked by membership only, so lamphouse may hold more items than these five
    // without failing.
    for (const char* expected : {"door", "dresser", "hearth", "key", "latch"})
        EXPECT_NE(std::find(items.begin(), items.end(), expected), items.end()) << expected;

    ASSERT_FALSE(scene->GetLeftoverLayers().empty());
    // Each leftover layer's data must carry the name "inv/key".
    for (Tandry::QstFieldLayer* layer : scene->GetLeftoverLayers())
        EXPECT_EQ(layer->layer->data->GetName(), "inv/key");

    // A freshly loaded scene draws its base field alone: it cannot be closed, is fully faded in
    // and draws no frame.
    EXPECT_EQ(DrawnNames(*scene), std::vector<std::string>{"main"});
    QstField* main = scene->FindField("main");
    EXPECT_FALSE(main->closeEnabled);
    EXPECT_EQ(main->fade, 1.0f);
    EXPECT_FALSE(main->frameDrawn);

    // LinkItems fills each state's incomingUses: the door's "shut" state gets one pair, the key's
    // full reference "lamphouse:key" together with "pool".
    scene->LinkItems();
    const auto& uses = scene->FindItem("door")->FindState("shut")->incomingUses;
    EXPECT_EQ(uses, (std::vector<std::pair<std::string, std::string>>{{"lamphouse:key", "pool"}}));
    // Loading and linking must not raise any message box.
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(QstSceneSampleTest, APopupStacksOverItsDarkBackAndOnlyTheTopTakesInput)
{
    QstScene* scene = Scene("lamphouse");
    QstField* main = scene->FindField("main");
    QstField* dresser = scene->OpenField("dresser", true);
    ASSERT_NE(dresser, nullptr);
    // The scene's children run in draw order: base field, then a DarkBack, then the popup above
    // it.
    const std::vector<Tandry::Widget*> children(scene->children.begin(), scene->children.end());
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0], main);
    EXPECT_NE(dynamic_cast<Tandry::DarkBack*>(children[1]), nullptr);
    EXPECT_EQ(children[2], dresser);
    // Opening the popup disables the base field, while the popup takes input and can be closed.
    EXPECT_TRUE(main->disabled);
    EXPECT_FALSE(dresser->disabled);
    EXPECT_TRUE(dresser->closeEnabled);

    // Opened twice: one box, nothing stacked again.
    EXPECT_EQ(scene->OpenField("dresser", true), dresser);
    // The repeated open returns the field already shown, raises one error box and adds no second
    // child.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, L"Try to add field \"dresser\", thats already on screen");
    EXPECT_EQ(Boxes()[0].caption, L"Error");
    EXPECT_EQ(scene->children.size(), 3u);
    EXPECT_EQ(DrawnNames(*scene), (std::vector<std::string>{"main", "dresser"}));

    // An unknown name is reported and changes nothing.
    EXPECT_EQ(scene->OpenField("cellar", true), nullptr);
    // Both the failed open and DisableFieldClose report the unknown name, so the count rises from
    // 1 to 3 while the children stay at 3.
    scene->DisableFieldClose("cellar");
    ASSERT_EQ(Boxes().size(), 3u);
    EXPECT_EQ(Boxes()[1].text, L"Field \"cellar\" not found");
    // The caption names the scene's XML file, with backslashes as path separators.
    EXPECT_EQ(Boxes()[1].caption, L"Xml error (\"data\\scenes\\lamphouse.xml\")!");
    EXPECT_EQ(scene->children.size(), 3u);

    // Once the popup has finished closing it leaves the drawn list and the children, and the base
    // field takes input again.
    scene->CloseTopField();
    UpdateUntilClosed(*scene, dresser);
    EXPECT_EQ(DrawnNames(*scene), std::vector<std::string>{"main"});
    EXPECT_FALSE(main->disabled);
    EXPECT_FALSE(scene->HasWidget(dresser));

    // With only the base field drawn, nothing closes.
    scene->CloseTopField();
    // Fifty updates give any fade time to run; the base field stays drawn and fully faded in.
    for (int update = 0; update < 50; ++update)
        scene->UpdateScene(0.01f);
    EXPECT_EQ(DrawnNames(*scene), std::vector<std::string>{"main"});
    EXPECT_EQ(main->fade, 1.0f);
}

TEST_F(QstSceneSampleTest, TheSavedStateIsThePrintedDocumentAndRestoresTheSame)
{
    // Builds the saved state step by step: dresser popup, pulled latch, hidden drawer group, key
    // in its pool, then the popup closed, the door opened and the dresser reopened.
    QstScene* scene = Scene("lamphouse");
    QstField* dresser = scene->OpenField("dresser", true);
    scene->FindItem("latch")->SetState("pulled", true);
    scene->ShowVisibleGroup("drawer", false, true);
    scene->FindItem("key")->SetState("pool", true);
    scene->CloseTopField();
    UpdateUntilClosed(*scene, dresser);
    scene->FindItem("door")->SetState("open", true);
    scene->OpenField("dresser", true);
    scene->SaveState();
    // draw_fields lists the open popups without the base field, the Field element records the
    // hidden group, and the items follow in name order: door, key, latch.
    const std::string expected = "<Scene draw_fields=\"dresser\">\n"
                                 "    <Field name=\"dresser\">\n"
                                 "        <VisibleGroup name=\"drawer\" is_visible=\"0\" exception=\"\" />\n"
                                 "    </Field>\n"
                                 "    <Item state=\"open\" name=\"door\" />\n"
                                 "    <Item state=\"pool\" name=\"key\" />\n"
                                 "    <Item state=\"pulled\" name=\"latch\" />\n"
                                 "</Scene>\n";
    EXPECT_EQ(Profile("Scenes", "lamphouse"), expected);

    // A scene built, loaded and restored from the profile must show the same drawn fields, item
    // states and hidden drawer as the scene that was saved.
    QstScene fresh("lamphouse");
    fresh.Load();
    fresh.LoadState();
    EXPECT_EQ(DrawnNames(fresh), (std::vector<std::string>{"main", "dresser"}));
    EXPECT_EQ(ItemStates(fresh), ItemStates(*scene));
    EXPECT_FALSE(DrawerShown(fresh));
    EXPECT_TRUE(Boxes().empty());

    // A restore while a popup is open leaves exactly the saved popups.
    fresh.LoadState();
    // The second restore leaves three children, base field, DarkBack and dresser, so no popup is
    // stacked twice.
    EXPECT_EQ(DrawnNames(fresh), (std::vector<std::string>{"main", "dresser"}));
    EXPECT_EQ(fresh.children.size(), 3u);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(QstSceneSampleTest, AnUntouchedSceneWritesNothingAndOneBackAtItsStartClearsItsKey)
{
    QstScene* scene = Scene("lamphouse");
    // With nothing changed, SaveState creates no profile key at all.
    scene->SaveState();
    EXPECT_FALSE(Tandry::GetProfileManager().HasKey("Scenes", "lamphouse"));
    scene->FindItem("door")->SetState("open", true);
    scene->SaveState();
    EXPECT_EQ(Profile("Scenes", "lamphouse"), "<Scene>\n    <Item state=\"open\" name=\"door\" />\n</Scene>\n");
    scene->FindItem("door")->SetState("shut", true);
    // Putting the door back to "shut" and saving again keeps the key but writes an empty value, so
    // a stale saved state does not linger.
    scene->SaveState();
    EXPECT_TRUE(Tandry::GetProfileManager().HasKey("Scenes", "lamphouse"));
    EXPECT_EQ(Profile("Scenes", "lamphouse"), "");
}

TEST_F(QstSceneSampleTest, BadSavedStateRestoresNothingOrStopsAtTheFirstUnknownName)
{
    // Each case gives saved text, the items it should change, the expected drawn fields and the
    // expected box text, empty meaning no box.
    struct StateCase {
        const char* text;
        std::map<std::string, std::string> changed;
        std::vector<std::string> drawn;
        std::wstring box;
    };
    // A truncated document or a wrong root is ignored without a box; an unknown item stops the
    // restore after "door" and before "latch"; an unknown field stops it before any item; in
    // draw_fields the empty entry is skipped, "cellar" gets a box, and "dresser" still opens.
    const StateCase cases[] = {
        {"<Scene", {}, {"main"}, L""},
        {"<Other><Item state=\"open\" name=\"door\"/></Other>", {}, {"main"}, L""},
        {"<Scene><Item state=\"open\" name=\"door\"/><Item state=\"x\" name=\"gone\"/>"
         "<Item state=\"pulled\" name=\"latch\"/></Scene>",
         {{"door", "open"}},
         {"main"},
         L"Try to load from profile item that does not exists: \"gone\"\nScene/Item(\"gone\")"},
        {"<Scene><Field name=\"cellar\"/><Item state=\"open\" name=\"door\"/></Scene>",
         {},
         {"main"},
         L"Try to load from profile field that does not exists: \"cellar\"\nScene/Field(\"cellar\")"},
        {"<Scene draw_fields=\",cellar,dresser\"/>", {}, {"main", "dresser"}, L"Field \"cellar\" not found"},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The profile value is written before the scene is built, so LoadState reads this case's
        // text.
        Tandry::GetProfileManager().SetValue("Scenes", "lamphouse", c.text);
        QstScene scene("lamphouse");
        scene.Load();
        // The snapshot is taken after Load, so the expected states are the loaded ones with only
        // c.changed applied.
        const std::map<std::string, std::string> before = ItemStates(scene);
        const size_t boxesBefore = Boxes().size();
        scene.LoadState();
        std::map<std::string, std::string> expected = before;
        for (const auto& [itemName, state] : c.changed)
            expected[itemName] = state;
        EXPECT_EQ(ItemStates(scene), expected);
        EXPECT_EQ(DrawnNames(scene), c.drawn);
        const auto boxes = Boxes();
        // An empty expected text means no box may be added; otherwise exactly one, and it must be
        // the last.
        if (c.box.empty()) {
            EXPECT_EQ(boxes.size(), boxesBefore);
        } else {
            ASSERT_EQ(boxes.size(), boxesBefore + 1);
            EXPECT_EQ(boxes.back().text, c.box);
        }
    }
}

TEST_F(QstSceneSampleTest, TheCurrentSceneIsWrittenAndOnlyTheTwoRecentKeepTheirPictures)
{
    // Loads pictures for three scenes so that dropping them can be observed.
    for (const char* sceneName : {"lamphouse", "millrace", "ghost"})
        Scene(sceneName)->LoadImages();
    Controller().SetCurrentName("lamphouse");
    // Making a scene current writes "scene:" followed by its name under Main/LastScene.
    EXPECT_EQ(Profile("Main", "LastScene"), "scene:lamphouse");
    Controller().SetCurrentName("millrace");
    EXPECT_TRUE(Scene("lamphouse")->ImagesLoaded());
    Controller().SetCurrentName("ghost");
    // After ghost becomes current, lamphouse loses its pictures while millrace keeps them, so two
    // recent scenes keep theirs: ghost and millrace.
    EXPECT_FALSE(Scene("lamphouse")->ImagesLoaded());
    EXPECT_TRUE(Scene("millrace")->ImagesLoaded());
    Scene("lamphouse")->LoadImages();
    Controller().SetCurrentName("lamphouse");
    EXPECT_FALSE(Scene("millrace")->ImagesLoaded());
    // The recent list puts the newest scene first: lamphouse, then ghost, and millrace has dropped
    // out.
    EXPECT_EQ(Controller().RecentScenes(), (std::list<std::string>{"lamphouse", "ghost"}));
    // The same name again only rewrites LastScene.
    Tandry::GetProfileManager().SetValue("Main", "LastScene", "");
    Controller().SetCurrentName("lamphouse");
    EXPECT_EQ(Profile("Main", "LastScene"), "scene:lamphouse");
    EXPECT_EQ(Controller().RecentScenes(), (std::list<std::string>{"lamphouse", "ghost"}));
}

TEST_F(QstSceneSampleTest, ClearAllSavesPoolsAndScenesThenDeletesThem)
{
    // Changes the door before storing, so a written scene state would not be empty.
    Scene("lamphouse")->FindItem("door")->SetState("open", true);
    Controller().GetPool("moor");
    Controller().StoreAll();
    // No current scene: the pools only.
    EXPECT_FALSE(Tandry::GetProfileManager().HasKey("Scenes", "lamphouse"));
    EXPECT_EQ(Profile("Main", "Pools"), "moor");
    Controller().SetCurrentName("lamphouse");
    // The current scene is fetched after naming it, before StoreAll writes that scene's state.
    Controller().GetCurrent();
    Controller().StoreAll();
    EXPECT_EQ(Profile("Scenes", "lamphouse"), "<Scene>\n    <Item state=\"open\" name=\"door\" />\n</Scene>\n");
    Scene("lamphouse")->FindItem("door")->SetState("shut", true);
    Controller().GetPool("glen");
    // ClearAll first stores: the scene's key becomes empty because the door is back to "shut", and
    // the pool list holds both pools, "glen,moor". It then empties the levels and pools and leaves
    // no current scene.
    Controller().ClearAll();
    EXPECT_EQ(Profile("Scenes", "lamphouse"), "");
    EXPECT_EQ(Profile("Main", "Pools"), "glen,moor");
    EXPECT_TRUE(Controller().Levels().empty());
    EXPECT_TRUE(Controller().Pools().empty());
    EXPECT_EQ(Controller().CurrentOrNull(), nullptr);
}

TEST_F(QstSceneSampleTest, ThePoolListMakesOnlyNamedPools)
{
    // The empty entries in ",,a" are skipped, so one pool, "a", is made from its saved text.
    Tandry::GetProfileManager().SetValue("Main", "Pools", ",,a");
    Tandry::GetProfileManager().SetValue("Pools", "a", "<Pool/>");
    Controller().LoadPools();
    ASSERT_EQ(Controller().Pools().size(), 1u);
    EXPECT_EQ(Controller().Pools().begin()->first, "a");
}

TEST_F(QstSceneSampleTest, ClustersAndReferencesAcrossScenes)
{
    EXPECT_EQ(Scene("millrace")->GetClusterName(), "glen");
    EXPECT_EQ(Scene("lamphouse")->GetClusterName(), "moor");
    // "Millrace" differs from "millrace" in case alone and yields an empty cluster name; asking
    // twice gives the same result.
    EXPECT_EQ(Scene("Millrace")->GetClusterName(), "");
    EXPECT_EQ(Scene("Millrace")->GetClusterName(), "");

    struct RefCase {
        const char* reference;
        const char* item;  // null: none
        const char* rest;  // what SplitSceneRef leaves
        const char* scene; // null: none
    };
    // An empty reference gives nothing; "door" has no scene prefix and stays whole;
    // "millrace:gate" resolves to an item whose reference is the full string; "lamphouse:ghost"
    // names a scene but no item there.
    const RefCase cases[] = {
        {"", nullptr, "", nullptr},
        {"door", nullptr, "door", nullptr},
        {"millrace:gate", "millrace:gate", "gate", "millrace"},
        {"lamphouse:ghost", nullptr, "ghost", "lamphouse"},
    };
    for (const RefCase& c : cases) {
        SCOPED_TRACE(c.reference);
        Tandry::QstItem* item = Tandry::ResolveItemRef(c.reference);
        // "-" takes the place of null on both sides, so the results compare as strings.
        EXPECT_EQ(item != nullptr ? item->reference : std::string("-"), c.item != nullptr ? c.item : "-");
        std::string rest = c.reference;
        // SplitSceneRef rewrites rest in place to the text after the scene prefix and returns the
        // scene that prefix names.
        QstScene* scene = Tandry::SplitSceneRef(rest);
        EXPECT_EQ(rest, c.rest);
        EXPECT_EQ(scene != nullptr ? scene->name : std::string("-"), c.scene != nullptr ? c.scene : "-");
    }
    // Another scene's item through a scene's own lookup.
    EXPECT_EQ(QstScene::FindItemByPath("millrace:lantern", Scene("lamphouse")), Scene("millrace")->FindItem("lantern"));
}

TEST_F(QstSceneSampleTest, AMovieRequestNamesItsItemByFullReference)
{
    // The request's item is lamphouse's key, written out under its full reference.
    Tandry::MovieRequest request{"millrace", "g_OnDone", "lamphouse", Scene("lamphouse")->FindItem("key")};
    // ToString joins the four parts with commas; FromString reads that text back into an equal
    // request.
    EXPECT_EQ(request.ToString(), "millrace,g_OnDone,lamphouse,lamphouse:key");
    EXPECT_EQ(Tandry::MovieRequest::FromString(request.ToString()), request);
    const Tandry::MovieRequest three = Tandry::MovieRequest::FromString("millrace,g_OnDone,lamphouse");
    EXPECT_EQ(three.item, nullptr);
    // Three parts leave the item null but keep the group scene, and a trailing empty fourth part
    // also leaves it null.
    EXPECT_EQ(three.groupScene, "lamphouse");
    EXPECT_EQ(Tandry::MovieRequest::FromString("millrace,g_OnDone,lamphouse,").item, nullptr);
}

TEST_F(QstSceneSampleTest, DiaryRecordsGoIntoTheCurrentClustersNotebook)
{
    Tandry::PlayerInfo& player = Tandry::GetGameControllerCommon().GetPlayerInfo();
    Controller().SetCurrentName("millrace");
    QstScene* scene = Controller().GetCurrent();
    int notified = 0;
    // A local counter bound through BoundCall counts each notebook notification the scene sends.
    struct Counter {
        int* count;
        void Hit() { ++*count; }
    } counter{&notified};
    scene->SetBookCall(Tandry::BoundCall<void()>(&counter, &Counter::Hit));
    scene->AddBookRecord("1");
    // Records go into the notebook of millrace's cluster, "glen", each new one taking one page.
    ASSERT_EQ(player.notebooks["glen"].records.size(), 1u);
    EXPECT_EQ(player.notebooks["glen"].records[0].pages, 1);
    scene->AddBookRecord("2");
    Tandry::NotebookEntry& glen = player.notebooks["glen"];
    ASSERT_EQ(glen.records.size(), 2u);
    EXPECT_EQ(glen.records[1].name, "2");
    EXPECT_EQ(glen.records[1].pages, 1);
    // Two new records leave the spread at 0, set newRecord and notify twice, once per record.
    EXPECT_EQ(glen.spread, 0);
    EXPECT_TRUE(glen.newRecord);
    EXPECT_EQ(notified, 2);
    // newRecord is cleared so that the duplicate add below can show it does not set it again.
    glen.newRecord = false;
    scene->AddBookRecord("2");
    // Adding "2" again adds no record, leaves newRecord clear and sends no notification.
    EXPECT_EQ(player.notebooks["glen"].records.size(), 2u);
    EXPECT_FALSE(player.notebooks["glen"].newRecord);
    EXPECT_EQ(notified, 2);
    // 1 + 1 + 1 = 3 pages before the fourth: the page of the pair that holds it.
    scene->AddBookRecord("1x");
    EXPECT_EQ(player.notebooks["glen"].spread, 2);

    Controller().SetCurrentName("lamphouse");
    // With lamphouse current, a record added through millrace goes into the current cluster's
    // notebook, "moor".
    Scene("millrace")->AddBookRecord("1");
    EXPECT_EQ(player.notebooks["moor"].records.size(), 1u);
}

// A widget that logs the keys it is given with the scene-wide key flag.
class KeyParent : public Tandry::Widget {
public:
    // Records each key together with the scene-wide key flag as it stands when the key arrives.
    void KeyDown(int key) override { heard.emplace_back(key, Tandry::gQstSceneKeyFlag); }
    std::vector<std::pair<int, bool>> heard;
};

TEST_F(QstSceneSampleTest, TheGlenSceneWavers)
{
    // millrace, in the glen cluster, carries a distortion with these settings; lamphouse has none.
    const Tandry::QstDistortion* distortion = Scene("millrace")->GetDistortion();
    ASSERT_NE(distortion, nullptr);
    EXPECT_EQ(distortion->time, 0.0f);
    EXPECT_EQ(distortion->width, 1024);
    EXPECT_EQ(distortion->height, 768);
    EXPECT_EQ(distortion->columns, 10);
    EXPECT_EQ(distortion->rows, 10);
    EXPECT_EQ(distortion->speed, 1.0f);
    EXPECT_EQ(distortion->amplitude, 2.0f);
    EXPECT_EQ(Scene("lamphouse")->GetDistortion(), nullptr);
    Scene("millrace")->UpdateScene(0.25f);
    // One update of 0.25 advances the distortion's time from 0 to 0.25.
    EXPECT_EQ(distortion->time, 0.25f);
}

TEST_F(QstSceneSampleTest, EveryLoadedScenesKeptActionsAdvanceAndFinishedOnesGoNextUpdate)
{
    QuestTest::TestKindsInstalled kinds;
    auto* timed = new QuestTest::TestActionData("g_Timed");
    // With a duration of 0.015, the action is still running after one update of 0.01 and done
    // after the second, at 0.02.
    timed->time = 0.015f;
    QstScene* millrace = Scene("millrace");
    ASSERT_TRUE(millrace->AddActionsGroup(timed));
    QstScene* lamphouse = Scene("lamphouse");
    // The group is run on millrace, while every update below goes to lamphouse.
    ASSERT_NE(millrace->RunActionsGroup(nullptr, "g_Timed", true, true), nullptr);
    EXPECT_EQ(QuestTest::ActionLog::Get().live, 1);
    // Updating lamphouse still advances millrace's kept action, because all loaded scenes' kept
    // actions advance.
    lamphouse->UpdateScene(0.01f);
    EXPECT_EQ(millrace->GetRunningActions().size(), 1u);
    // Done during this update: still listed until the next one.
    lamphouse->UpdateScene(0.01f);
    ASSERT_EQ(millrace->GetRunningActions().size(), 1u);
    EXPECT_TRUE(millrace->GetRunningActions().front()->done);
    // The finished action leaves the list on the next update, and the log then counts no live
    // actions.
    lamphouse->UpdateScene(0.01f);
    EXPECT_TRUE(millrace->GetRunningActions().empty());
    EXPECT_EQ(QuestTest::ActionLog::Get().live, 0);
}

TEST_F(QstSceneSampleTest, TheLayerClockRunsInAManagerAndKeysGoToTheParentFirst)
{
    QstScene* scene = Scene("lamphouse");
    // While the scene is outside any widget manager its update leaves the layer clock at 0.
    scene->UpdateScene(0.01f);
    EXPECT_EQ(Tandry::gQstLayerClock, 0.0f);
    Tandry::WidgetManager& manager = *started.Game().mWidgetManager;
    KeyParent parent;
    manager.AddWidget(&parent);
    parent.AddWidget(scene);
    // Adding the scene under a parent in the manager gives the scene focus; the test then moves
    // focus to the parent.
    EXPECT_EQ(manager.focusWidget, scene);
    manager.focusWidget = &parent;
    scene->UpdateScene(0.01f);
    // Inside the manager, one update of 0.01 advances the layer clock to 0.01.
    EXPECT_EQ(Tandry::gQstLayerClock, 0.01f);
    // No key has reached a scene yet: the focus stays.
    EXPECT_EQ(manager.focusWidget, &parent);
    // The key reaches the parent first, with the flag still false, and the flag is set afterwards.
    scene->KeyDown(Platform::VK_ESCAPE);
    EXPECT_EQ(parent.heard, (std::vector<std::pair<int, bool>>{{static_cast<int>(Platform::VK_ESCAPE), false}}));
    EXPECT_TRUE(Tandry::gQstSceneKeyFlag);
    scene->UpdateScene(0.01f);
    // Once a key has reached a scene, the next update gives focus back to the scene.
    EXPECT_EQ(manager.focusWidget, scene);
    // Both widgets are removed before the stack-held parent goes out of scope.
    parent.RemoveWidget(scene);
    manager.RemoveWidget(&parent);
}

// A saved lamphouse state with the dresser popup open and the door open.
const char kSavedLamphouse[] = "<Scene draw_fields=\"dresser\">\n"
                               "    <Item state=\"open\" name=\"door\" />\n"
                               "</Scene>\n";

TEST_F(QstSceneSampleTest, AProfileLoadRestoresAndLinksEveryClusterSceneOnce)
{
    Tandry::RegisterBoards();
    // Registering the boards installs the quest scene service as the game's scene service.
    EXPECT_EQ(Tandry::GetSceneService(), &Tandry::GetQstSceneService());
    Tandry::GetProfileManager().SetValue("Scenes", "lamphouse", kSavedLamphouse);
    // The common controller's Load builds every cluster scene, listed here in name order.
    Tandry::GetGameControllerCommon().Load();
    std::vector<std::string> loaded;
    for (const auto& [sceneName, scene] : Controller().Levels())
        loaded.push_back(sceneName);
    EXPECT_EQ(loaded, (std::vector<std::string>{"crypt", "lamphouse", "lookout", "millrace", "study", "tower", "workshop"}));
    QstScene* lamphouse = Scene("lamphouse");
    // lamphouse comes back with its saved popup and door state.
    EXPECT_EQ(DrawnNames(*lamphouse), (std::vector<std::string>{"main", "dresser"}));
    EXPECT_EQ(lamphouse->FindItem("door")->currentState->name, "open");
    // One incoming use on "shut" shows the items were linked once, not once per load step.
    EXPECT_EQ(lamphouse->FindItem("door")->FindState("shut")->incomingUses.size(), 1u);
    Tandry::ReloadLanguageTexts();
    EXPECT_TRUE(Boxes().empty());
    // The board registry and scene starter are reset so later tests start without them.
    Tandry::ResetBoardRegistry();
    Tandry::ResetSceneStarter();
}

TEST_F(QstSceneSampleTest, TheStartActionRunsKeptAndStartedWhenTheSceneHasOne)
{
    QuestTest::TestKindsInstalled kinds;
    TestSupport::WriteFile(folder.Path() / "data" / "scenes" / "opening.xml",
                           "<Scene ambient_sounds=\"moor\"><Field name=\"main\" mask=\"main/\">"
                           "<Item name=\"lamp\"><State name=\"normal\"><OnClick name=\"StartAction\">"
                           "<Timed time=\"5\"/></OnClick></State></Item></Field></Scene>");
    Tandry::QstSceneService& service = Tandry::GetQstSceneService();
    // millrace has no "StartAction" group, so nothing runs and the call returns false.
    EXPECT_FALSE(service.RunStartAction("millrace"));
    EXPECT_TRUE(Scene("millrace")->GetRunningActions().empty());
    EXPECT_TRUE(service.RunStartAction("opening"));
    // opening has the group: the call returns true, the action is kept on the scene's running list
    // and started once.
    ASSERT_EQ(Scene("opening")->GetRunningActions().size(), 1u);
    EXPECT_EQ(QuestTest::ActionLog::Get().started.size(), 1u);
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
