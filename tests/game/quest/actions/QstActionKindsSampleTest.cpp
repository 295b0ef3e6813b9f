// The action kinds at work on the sample's scenes in the started game: the
// conditions of "CheckState", item states, visible groups and popups, the
// ways out of a scene (a recording board registry stands for the boards),
// the hidden-object win, and the presentation kinds' sounds, effects,
// bubbles, diary records and progress.
#include "audio/SoundBank.h"
#include "game/app/BoardRegistry.h"
#include "game/boards/BaseBoard.h"
#include "game/hog/StartHiddenObjectGame.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/PlayerInfo.h"
#include "game/profiles/ProfileManager.h"
#include "game/quest/actions/QstAction.h"
#include "game/quest/actions/QstActionContext.h"
#include "game/quest/actions/QstActionData.h"
#include "game/quest/field/QstField.h"
#include "game/quest/field/QstFieldLayer.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/layers/QstLayer.h"
#include "game/quest/layers/QstLayerData.h"
#include "game/quest/items/QstItemImage.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/pool/QstPoolPlace.h"
#include "game/quest/pool/QstPoolSlot.h"
#include "particles/Particle.h"
#include "particles/Particles.h"
#include "particles/cGlobalParticles.h"
#include "resources/ini/IniDocument.h"
#include "tests/app/AppTestSupport.h"
#include "tests/game/quest/actions/ActionGroupLoader.h"
#include "tests/game/support/SampleSceneFixture.h"
#include "widgets/WidgetManager.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using Tandry::QstScene;

// Runs action groups on the started sample game. SetUp and TearDown reset the skip-HOG switch, the
// board registry, the progress parts, the UI sound bank and the global particles, so tests do not
// see each other's changes.
class QstActionKindsSampleTest : public ShellTest::SampleSceneFixture {
protected:
    void SetUp() override
    {
        SampleSceneFixture::SetUp();
        Tandry::ResetSkipHog();
        Tandry::ResetBoardRegistry();
        Tandry::ResetProgressParts();
    }
    void TearDown() override
    {
        Tandry::ResetBoardRegistry();
        Tandry::ResetSkipHog();
        Tandry::ResetUiSoundBank();
        Tandry::cGlobalParticles::Instance().ResetForTests();
        SampleSceneFixture::TearDown();
    }

    // The scene as the current one, with the groups of xml registered.
    QstScene* Current(const std::string& sceneName, const std::string& xml = "<S/>")
    {
        // Makes the named scene current and then loads the groups into it. The default "<S/>"
        // loads no groups.
        Controller().SetCurrentName(sceneName);
        QstScene* scene = Controller().GetCurrent();
        QuestTest::LoadActionGroups(*scene, xml);
        return scene;
    }
    // Runs the group, kept by the scene, then updates every scene.
    static void Run(QstScene* scene, const std::string& group, const std::string& owner = "", int updates = 1)
    {
        // Runs the group as if the named item owned it. An empty owner name finds no item, so the
        // group runs without an owner.
        ASSERT_NE(scene->RunActionsGroup(scene->FindItem(owner), group, true, true), nullptr) << group;
        Update(scene, updates);
    }
    static void Update(QstScene* scene, int updates)
    {
        for (int update = 0; update < updates; ++update)
            scene->UpdateScene(0.01f);
    }
    static std::string State(QstScene* scene, const std::string& item)
    {
        // Returns the name of the item's current state. The item must exist, because the result of
        // FindItem is dereferenced.
        return scene->FindItem(item)->currentState->name;
    }
    std::vector<std::string> Lines() const
    {
        // Returns the debug output texts. The cast requires the headless platform.
        return dynamic_cast<Platform::HeadlessDebugOutput&>(Platform::GetPlatform().GetDebugOutput()).GetTexts();
    }
};

TEST_F(QstActionKindsSampleTest, ACheckStateRunsItsChildrenOnlyWhileItsConditionsHold)
{
    // Fails checks a state the door is not in, and Far checks a millrace item that is not open.
    // Holds has three conditions, and the unknown item "nothing" is passed over rather than
    // failing it.
    QstScene* scene = Current(
        "lamphouse",
        "<S><Fails><CheckState item1='door' state1='open'><Wait time='0'><SetState item='latch' new_state='pulled'/>"
        "</Wait></CheckState></Fails>"
        "<Far><CheckState item1='millrace:gate' state1='open'><SetState item='latch' new_state='pulled'/>"
        "</CheckState></Far>"
        "<Holds><CheckState item1='door' state1='shut' item2='nothing' state2='x' item3='millrace:gate' "
        "state3='shut'><SetState item='latch' new_state='pulled'/></CheckState></Holds></S>");
    for (const char* group : {"Fails", "Far"}) {
        SCOPED_TRACE(group);
        // Done at once, its parent too; the Wait inside never runs.
        Tandry::QstAction* action = scene->RunActionsGroup(nullptr, group, false, true);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->done);
        delete action;
        // Run kept and updated 20 times, the group leaves nothing running and the latch keeps its
        // state.
        Run(scene, group, "", 20);
        EXPECT_TRUE(scene->GetRunningActions().empty());
        EXPECT_EQ(State(scene, "latch"), "normal");
        bool found = false;
        // A failed condition gives no hint kind, yet the group is still reported as found.
        EXPECT_EQ(scene->FindActionsGroup(group)->GetHintKind(scene->GetActionContext(), nullptr, &found, nullptr),
                  Tandry::QstHintKind::None);
        EXPECT_TRUE(found);
    }
    bool found = false;
    // A condition that holds, with a SetState inside, hints a Change.
    EXPECT_EQ(scene->FindActionsGroup("Holds")->GetHintKind(scene->GetActionContext(), nullptr, &found, nullptr),
              Tandry::QstHintKind::Change);
    EXPECT_TRUE(found);
    Run(scene, "Holds");
    EXPECT_EQ(State(scene, "latch"), "pulled");
    EXPECT_TRUE(scene->GetRunningActions().empty());
}

TEST_F(QstActionKindsSampleTest, SetStateChangesTheOwnerOrTheNamedItem)
{
    QstScene* scene = Current("lamphouse", "<S><Own><SetState new_state='pulled'/></Own>"
                                           "<Other><SetState item='millrace:gate' new_state='open'/>"
                                           "<SetState item='nothing' new_state='open'/></Other>"
                                           "<Ownerless><SetState new_state='open'/></Ownerless></S>");
    // The SetState in Own names no item, so it changes its owner, the latch.
    Run(scene, "Own", "latch");
    EXPECT_EQ(State(scene, "latch"), "pulled");
    Run(scene, "Other", "latch");
    // A "<scene>:<item>" reference reaches an item of another scene. The second SetState, naming
    // the unknown "nothing", changes nothing.
    EXPECT_EQ(State(Scene("millrace"), "gate"), "open");
    // Without owner the empty reference finds nothing.
    Run(scene, "Ownerless");
    EXPECT_EQ(State(scene, "door"), "shut");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(QstActionKindsSampleTest, PoolKindsPutTakeAndRedrawItems)
{
    QstScene* scene = Current("lamphouse", "<S><Take><ToPool item='key' new_state='pool' no_fly='1'/></Take>"
                                           "<Plain><SetState item='key' new_state='normal'/></Plain>"
                                           "<Redraw><SetState item='key' new_state='normal' is_update_pool='1'/>"
                                           "</Redraw><Switch><ToPool new_state='pool' dst_item='anything' "
                                           "no_fly='1'/></Switch><Ghost><ToPool item='latch' new_state='pulled' "
                                           "dst_item='x' no_fly='1'/></Ghost><Drop><RemoveFromPool/></Drop></S>");
    Tandry::QstItem* key = scene->FindItem("key");
    // This is the pool the scene's action context uses. The checks below read its slots and
    // places.
    Tandry::QstPoolData* pool = scene->GetActionContext()->GetPool();
    ASSERT_NE(pool, nullptr);
    // Counts the pool slots whose place holds the item, so that a duplicate place would show.
    const auto places = [&](const Tandry::QstItem* item) {
        int count = 0;
        for (const Tandry::QstPoolSlot& slot : pool->GetSlots())
            count += slot.place != nullptr && slot.place->item == item;
        return count;
    };
    // Gives the name of the state drawn in the key's place, or "-" when there is none.
    const auto shownState = [&]() -> std::string {
        const Tandry::QstPoolSlot* slot = pool->FindSlot(key);
        return slot != nullptr && slot->place->image->state != nullptr ? slot->place->image->state->name : "-";
    };
    // no_fly puts the key into the pool visible at once, with no flight.
    Run(scene, "Take");
    EXPECT_EQ(State(scene, "key"), "pool");
    EXPECT_EQ(places(key), 1);
    EXPECT_TRUE(pool->FindSlot(key)->place->visible);
    EXPECT_EQ(shownState(), "pool");

    // Only is_update_pool redraws the place.
    Run(scene, "Plain");
    EXPECT_EQ(State(scene, "key"), "normal");
    EXPECT_EQ(shownState(), "pool");
    Run(scene, "Redraw");
    EXPECT_EQ(shownState(), "normal");

    // A destination keeps the item's own place: only state and picture change.
    Run(scene, "Switch", "key");
    EXPECT_EQ(State(scene, "key"), "pool");
    EXPECT_EQ(places(key), 1);
    EXPECT_EQ(shownState(), "pool");
    // Ghost changes the latch's state but, because it has a destination, does not put the latch in
    // the pool.
    Run(scene, "Ghost");
    EXPECT_EQ(State(scene, "latch"), "pulled");
    EXPECT_FALSE(pool->HasItem(scene->FindItem("latch")));

    // RemoveFromPool takes its owner out and leaves no place for it.
    Run(scene, "Drop", "key");
    EXPECT_FALSE(pool->HasItem(key));
    EXPECT_EQ(places(key), 0);
}

TEST_F(QstActionKindsSampleTest, VisibleGroupsSwitchAtOnceOrFade)
{
    QstScene* scene = Current("lamphouse", "<S><HideNow><HideVisibleGroup group_name='drawer' is_immediately='1'/>"
                                           "</HideNow><ShowNow><ShowVisibleGroup group_name='drawer' "
                                           "is_immediately='1'/></ShowNow><Hide><HideVisibleGroup "
                                           "group_name='drawer'/></Hide><Unknown><HideVisibleGroup "
                                           "group_name='nothing'/></Unknown></S>");
    // The close-up is opened and given 60 updates, so its layers are fully shown before the
    // checks.
    Tandry::QstField* dresser = scene->OpenField("dresser", true);
    Update(scene, 60);
    const auto& group = dresser->visibleGroups.find("drawer")->second;
    ASSERT_FALSE(group.layers.empty());
    const auto alphas = [&](float expected) {
        for (const Tandry::QstFieldLayer* layer : group.layers)
            EXPECT_FLOAT_EQ(layer->layer->alpha, expected) << layer->layer->data->GetName();
    };
    alphas(1.0f);
    // An unknown group name is passed over with every alpha unchanged.
    Run(scene, "Unknown");
    alphas(1.0f);
    Run(scene, "HideNow");
    EXPECT_FALSE(group.visible);
    alphas(0.0f);
    Run(scene, "ShowNow");
    EXPECT_TRUE(group.visible);
    alphas(1.0f);
    Run(scene, "Hide");
    // A fading hide lowers each layer's alpha by its fadeRate times 0.01 s per update. Run has
    // already done one update here.
    for (const Tandry::QstFieldLayer* layer : group.layers)
        EXPECT_FLOAT_EQ(layer->layer->alpha, 1.0f - layer->layer->data->fadeRate * 0.01f);
    // Gives the updates needed to reach zero. For example, a fadeRate of 2 gives 0.02 per update
    // and so 50 updates.
    const int fadeUpdates = static_cast<int>(std::ceil(1.0f / (group.layers[0]->layer->data->fadeRate * 0.01f)));
    Update(scene, fadeUpdates);
    alphas(0.0f);
}

TEST_F(QstActionKindsSampleTest, PopupKindsOpenLockAndCloseTheTopField)
{
    // A scene of empty fields beside the sample's.
    TestSupport::WriteFile("data/scenes/turret.xml", "<Scene ambient_sounds='moor'><Field name='main' mask='main/'/>"
                                                     "<Field name='one' mask='one/'/><Field name='two' mask='two/'/>"
                                                     "</Scene>");
    // The scene also needs its layers.ini, and this one holds only its section header.
    TestSupport::WriteFile("data/scenes/turret/layers.ini", "[turret]\n");
    // Open pushes two popups in order and locks the first one. Each run of Close removes the top
    // field.
    QstScene* scene = Current("turret", "<S><Open><AddPopupField field_name='one'/><AddPopupField field_name='two'/>"
                                        "<DisablePopupClose field_name='one'/></Open><Close><RemovePopupField/>"
                                        "</Close></S>");
    // 60 updates let both popups finish opening.
    Run(scene, "Open", "", 60);
    std::vector<std::string> drawn;
    for (const Tandry::QstField* field : scene->GetDrawnFields())
        drawn.push_back(field->name);
    EXPECT_EQ(drawn, (std::vector<std::string>{"main", "one", "two"}));
    Tandry::QstField* one = scene->FindField("one");
    Tandry::QstField* two = scene->FindField("two");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    // DisablePopupClose both hides the close control and disables closing, while "two" keeps its
    // own closing.
    EXPECT_TRUE(one->closeHidden);
    EXPECT_FALSE(one->closeEnabled);
    EXPECT_TRUE(two->closeEnabled);

    Run(scene, "Close", "", 100);
    EXPECT_TRUE(two->closed);
    EXPECT_EQ(scene->GetTopField(), one);
    // A field the player may not close still closes for the script.
    Run(scene, "Close", "", 100);
    EXPECT_EQ(scene->GetTopField(), scene->FindField("main"));
    // A third Close with only main left leaves main as the one drawn field.
    Run(scene, "Close", "", 10);
    EXPECT_EQ(scene->GetDrawnFields().size(), 1u);
    EXPECT_TRUE(Boxes().empty());

    // A field of another scene, by "<scene>:<field>".
    QstScene* lamphouse = Scene("lamphouse");
    // A popup named "<scene>:<field>" opens in the other scene and leaves the current scene's
    // drawn fields as they were.
    QstScene* millrace = Current("millrace", "<S><Far><AddPopupField field_name='lamphouse:dresser'/>"
                                             "<DisablePopupClose field_name='lamphouse:dresser'/></Far></S>");
    Run(millrace, "Far");
    EXPECT_EQ(lamphouse->GetTopField(), lamphouse->FindField("dresser"));
    EXPECT_TRUE(lamphouse->FindField("dresser")->closeHidden);
    EXPECT_EQ(millrace->GetDrawnFields().size(), 1u);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(QstActionKindsSampleTest, ToSceneAndToMovieAskTheBoardsForTheirWay)
{
    std::vector<std::string> scenes;
    std::vector<std::pair<std::string, std::string>> movies;
    Tandry::BoardRegistry& registry = Tandry::GetBoardRegistry();
    // Both factories record their arguments and return no board, so the scene stays in place for
    // the checks.
    registry.questScene = [&](const std::string& sceneName) -> Tandry::BaseBoard* {
        scenes.push_back(sceneName);
        return nullptr;
    };
    registry.movie = [&](const std::string& movieName, const std::string& request) -> Tandry::BaseBoard* {
        movies.emplace_back(movieName, request);
        return nullptr;
    };
    QstScene* scene = Current("lamphouse", "<S><Leave><ToScene scene_name='millrace'/></Leave>"
                                           "<Movie name='film'><ToMovie name='m' movie_name='intro' "
                                           "next_scene='millrace'><OnDone><SetState new_state='pool'/></OnDone>"
                                           "</ToMovie></Movie></S>");
    Run(scene, "Leave", "door");
    EXPECT_EQ(scenes, std::vector<std::string>{"millrace"});
    // The group runs twice: once owned by the key and once with no owner.
    Run(scene, "film", "key");
    Run(scene, "film");
    // The request joins the next scene, the OnDone group named after the ToMovie's name, this
    // scene, and the owner's reference when there is one.
    EXPECT_EQ(movies, (std::vector<std::pair<std::string, std::string>>{
                          {"intro", "millrace,m_OnDone,lamphouse,lamphouse:key"},
                          {"intro", "millrace,m_OnDone,lamphouse"}}));
    // The OnDone group has not run, so the key keeps the state "off" it has here.
    EXPECT_EQ(State(scene, "key"), "off");
}

TEST_F(QstActionKindsSampleTest, ToHogWithoutSkippingLeavesTheSceneAsItIs)
{
    QstScene* scene = Current("lamphouse", "<S><Hog><ToHOG item1='key' scene_name='attic' hog_item='coin'>"
                                           "<SetState new_state='pulled'/></ToHOG></Hog></S>");
    // Without SkipHOG the child SetState is held back, and neither the latch nor the key changes.
    Run(scene, "Hog", "latch", 5);
    EXPECT_EQ(State(scene, "latch"), "normal");
    EXPECT_EQ(State(scene, "key"), "off");
    // The level's board is shown instead; the win waits for it.
    Tandry::BaseBoard* board = started.Game().mCurrentBoard;
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetName(), "HOG");
    // LastScene records the level, the scene to return to, the win group's name, the owner's
    // reference, the HOG item and the items, joined by commas.
    EXPECT_EQ(Tandry::GetProfileManager().GetString("Main", "LastScene"),
              "hog:attic,lamphouse,Hog_00_WinHOG,lamphouse:latch,0,coin,1,key");
    // The board goes while the player data its compass shows lives.
    started.DropBoard();
}

TEST_F(QstActionKindsSampleTest, ToHogWithSkipHogAppliesTheWinAtOnce)
{
    // SkipHOG=1 in the game settings makes ToHOG apply its win at once.
    Tandry::gGameIni.LoadText("[Game]\nSkipHOG=1\n");
    ASSERT_EQ(Tandry::GetGameSettingInt("SkipHOG", "Game", -1, 0), 1);
    QstScene* scene = Current("lamphouse", "<S><Kept><ToHOG item1='key' scene_name='attic' hog_item='coin' "
                                           "no_to_pool='1'><SetState item='door' new_state='open'/></ToHOG></Kept>"
                                           "<Hog><ToHOG item1='nothing' item2='key' item3='millrace:gate' "
                                           "scene_name='attic' hog_item='coin'><SetState new_state='pulled'/>"
                                           "</ToHOG></Hog></S>");
    Tandry::QstItem* key = scene->FindItem("key");
    Tandry::QstPoolData* pool = scene->GetActionContext()->GetPool();
    ASSERT_NE(pool, nullptr);
    // With no_to_pool the win runs its child but leaves the key out of the pool.
    Run(scene, "Kept", "latch");
    EXPECT_EQ(State(scene, "door"), "open");
    EXPECT_EQ(State(scene, "key"), "off");
    EXPECT_FALSE(pool->HasItem(key));

    // The win group runs for the owner; the items of this scene go into the
    // pool in state "pool", others are skipped.
    Run(scene, "Hog", "latch");
    EXPECT_EQ(State(scene, "latch"), "pulled");
    EXPECT_EQ(State(scene, "key"), "pool");
    ASSERT_TRUE(pool->HasItem(key));
    // Shown at once: nothing flies.
    EXPECT_TRUE(pool->FindSlot(key)->place->visible);
    // The millrace gate, named by scene, is neither changed nor put in the pool.
    EXPECT_EQ(State(Scene("millrace"), "gate"), "shut");
    EXPECT_FALSE(pool->HasItem(Scene("millrace")->FindItem("gate")));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(QstActionKindsSampleTest, SoundPlaysOnceAtTheEffectsVolume)
{
    // The recording manager logs each play with its volume and looping flag instead of sounding
    // it.
    AppTest::RecordingSoundManager sounds(Platform::WindowHandle(), false);
    sounds.giveInstances = true;
    Tandry::ResetUiSoundBank();
    Tandry::SoundBank& bank = Tandry::GetUiSoundBank();
    bank.SetSoundManager(&sounds);
    // The UI bank reads its sound names from res\sounds.ini. The unknown name "thunder" plays
    // nothing, so only the latch is recorded.
    Tandry::NarrowIniDocument::Load("res\\sounds.ini", bank.document);
    QstScene* scene = Current("lamphouse", "<S><Latch><Sound sound_name='latch'/></Latch>"
                                           "<Unknown><Sound sound_name='thunder'/></Unknown></S>");
    // Sounds play at the effects volume set here, 0.3.
    started.Game().SetSfxVolume(0.3);
    Run(scene, "Latch");
    Run(scene, "Unknown");
    ASSERT_EQ(sounds.played.size(), 1u);
    const auto plays = sounds.PlaysOf("latch");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_DOUBLE_EQ(plays[0].volume, 0.3);
    EXPECT_FALSE(plays[0].looping);
    // At zero volume the Sound kind records no play at all.
    started.Game().SetSfxVolume(0.0);
    Run(scene, "Latch");
    EXPECT_EQ(sounds.played.size(), 1u);
    Tandry::ResetUiSoundBank();
}

TEST_F(QstActionKindsSampleTest, AddParticlesStartsAtItsPosOrWhereTheMouseWasLastSeen)
{
    QstScene* scene = Current("lamphouse", "<S><Mouse><AddParticles particles_name='embers'/></Mouse>"
                                           "<Placed><AddParticles particles_name='embers' pos='120,80'/></Placed>"
                                           "<Unknown><AddParticles particles_name='nothing'/></Unknown></S>");
    Tandry::cGlobalParticles& global = Tandry::cGlobalParticles::Instance();
    global.ResetForTests();
    Tandry::WidgetManager* manager = started.Game().GetWidgetManager();
    // This is the last mouse position, which AddParticles uses when the action has no pos.
    manager->mouseX = 700;
    manager->mouseY = 500;
    const struct {
        const char* group;
        float x;
        float y;
    } cases[] = {{"Mouse", 700.0f, 500.0f}, {"Placed", 120.0f, 80.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        global.ResetForTests();
        // With zero scene updates the effect must already have started while the group ran.
        Run(scene, c.group, "", 0);
        ASSERT_EQ(global.Running().size(), 1u);
        auto* effect = dynamic_cast<Tandry::Particles*>(global.Running().front().effect);
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(effect->IsEmitting());
        // Updates the global particles until the first particle is born, at most 20 times.
        for (int update = 0; update < 20 && effect->FirstParticle() == nullptr; ++update)
            global.Update();
        ASSERT_NE(effect->FirstParticle(), nullptr);
        // Born at the emitter, give or take the effect's spread.
        EXPECT_NEAR(effect->FirstParticle()->x, c.x, 40.0f);
        EXPECT_NEAR(effect->FirstParticle()->y, c.y, 40.0f);
    }
    // An unknown name gives an empty effect, which ends at once.
    global.ResetForTests();
    Run(scene, "Unknown");
    // Right after an unknown name, up to one effect may be running, and one global update ends it.
    EXPECT_LE(global.Running().size(), 1u);
    global.Update();
    EXPECT_TRUE(global.Running().empty());
}

TEST_F(QstActionKindsSampleTest, MsgBubbleShowsItsTextOnTheCurrentScene)
{
    struct Bubbles {
        void Show(const std::wstring& text, float seconds)
        {
            shown.emplace_back(text, seconds);
        }
        std::vector<std::pair<std::wstring, float>> shown;
    } bubbles;
    QstScene* lamphouse = Scene("lamphouse");
    QuestTest::LoadActionGroups(*lamphouse, "<S><Lit><MsgBubble text='lantern_lit'/></Lit>"
                                            "<Silent><MsgBubble name='silent' text=''/></Silent></S>");
    QstScene* millrace = Current("millrace");
    // Bubbles go to the current scene, millrace, even for groups that belong to lamphouse.
    millrace->SetBubbleCall(Tandry::BoundCall<void(const std::wstring&, float)>(&bubbles, &Bubbles::Show));
    // Run by another scene's item: the current scene shows it.
    Run(lamphouse, "Lit");
    Run(lamphouse, "Silent");
    // The Silent bubble with empty text shows nothing, so only one bubble is recorded.
    ASSERT_EQ(bubbles.shown.size(), 1u);
    EXPECT_EQ(bubbles.shown[0].first, L"The wick catches, and the gate beside the lantern swings free.");
    EXPECT_EQ(bubbles.shown[0].second, -1.0f);
    // A bubble with empty text still needs a hint text, and one with text does not.
    EXPECT_TRUE(lamphouse->FindActionsGroup("Silent")->NeedsHintText(lamphouse->GetActionContext(), nullptr, nullptr));
    EXPECT_FALSE(lamphouse->FindActionsGroup("Lit")->NeedsHintText(lamphouse->GetActionContext(), nullptr, nullptr));
}

TEST_F(QstActionKindsSampleTest, MsgBookAndAddProgressKeepThePlayersStory)
{
    QstScene* scene = Current("lamphouse", "<S><Book><MsgBook record='1'/></Book><Step><AddProgress/></Step></S>");
    // MsgBook adds record "1" to the "moor" notebook and marks the notebook as having a new
    // record.
    Run(scene, "Book");
    Tandry::PlayerInfo& player = Tandry::GetGameControllerCommon().GetPlayerInfo();
    ASSERT_EQ(player.notebooks.count("moor"), 1u);
    const auto& entry = player.notebooks["moor"];
    ASSERT_EQ(entry.records.size(), 1u);
    EXPECT_EQ(entry.records[0].name, "1");
    EXPECT_TRUE(entry.newRecord);

    // There are eight parts, so one AddProgress step adds 1/8 = 0.125 to the player's progress.
    ASSERT_EQ(Tandry::ProgressParts(), 8);
    Run(scene, "Step");
    EXPECT_FLOAT_EQ(player.progress, 0.125f);
    // Saved and written: a fresh store reads it from the file.
    Tandry::ShutdownProfileManager();
    Tandry::ProfileManager& store = Tandry::GetProfileManager();
    store.SelectProfile(L"Tess");
    ASSERT_TRUE(store.LoadCurrentProfile());
    Tandry::PlayerInfo reread;
    reread.Load();
    EXPECT_FLOAT_EQ(reread.progress, 0.125f);
}

} // namespace
