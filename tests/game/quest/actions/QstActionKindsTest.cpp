// The action kinds of scene scripts on a scene without a file: each tag
// loads its kind, bad attributes are reported with the action's name and fail
// the load, the hint kinds, the nested groups of "Wait", "ToHOG" and
// "ToMovie" and their names, and the timing of "Wait" over updates of 0.01 s
// with instant test actions inside.
#include "game/quest/actions/QstAction.h"
#include "game/quest/actions/QstActionDataAddParticles.h"
#include "game/quest/actions/QstActionDataCheckState.h"
#include "game/quest/actions/QstActionDataHideVisibleGroup.h"
#include "game/quest/actions/QstActionDataMsgBubble.h"
#include "game/quest/actions/QstActionDataSetState.h"
#include "game/quest/actions/QstActionDataShowVisibleGroup.h"
#include "game/quest/actions/QstActionDataToHOG.h"
#include "game/quest/actions/QstActionDataToMovie.h"
#include "game/quest/actions/QstActionDataToPool.h"
#include "game/quest/actions/QstActionDataWait.h"
#include "game/quest/actions/QstActionsGroupData.h"
#include "game/quest/scene/QstScene.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/game/quest/actions/ActionGroupLoader.h"
#include "tests/game/quest/actions/TestActionKinds.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using QuestTest::ActionLog;
using Tandry::QstAction;
using Tandry::QstActionData;
using Tandry::QstActionsGroupData;
using Tandry::QstHintKind;

class QstActionKindsTest : public QuestTest::ActionSceneTest {
protected:
    std::vector<QstActionsGroupData*> Load(const std::string& xml, std::vector<bool>* results = nullptr)
    {
        return LoadGroups(xml, results);
    }
    // Looks up by name both top-level groups and named actions inside them, so Data("k") finds the
    // action k within group G; the HintKinds test asserts a non-null result before using it.
    QstActionData* Data(const std::string& name) { return scene->FindActionsGroup(name); }
    // The names of the tree under name, in ForEach order.
    std::vector<std::string> TreeNames(const std::string& name)
    {
        // Add returns true for every node, and the expected lists in the tests cover whole trees,
        // so the walk is never cut short by this visitor.
        struct Collect {
            bool Add(QstActionData* data)
            {
                names.push_back(data->name);
                return true;
            }
            std::vector<std::string> names;
        } collect;
        // The Visitor binds the collector object to its member function, so each node ForEach
        // reaches is appended in the order it is visited.
        Data(name)->ForEach(QstActionData::Visitor(&collect, &Collect::Add));
        return collect.names;
    }
    // Runs the group (kept by the test) and updates it by dt until it is
    // done or updates have run; the number of updates it took.
    int RunUntilDone(const std::string& name, float dt, int updates, QstAction** kept = nullptr)
    {
        // A null action is recorded as a test failure and reported as -1, so any count comparison
        // on it also fails.
        QstAction* action = scene->RunActionsGroup(nullptr, name, false, true);
        EXPECT_NE(action, nullptr);
        if (action == nullptr)
            return -1;
        int count = 0;
        // Stops at done or at the cap. A Wait with time 0 around instant actions gives 1, while a
        // count equal to updates may mean the cap was hit.
        while (!action->done && count < updates) {
            action->Update(dt);
            ++count;
        }
        // With kept set, the caller owns the action and must delete it; otherwise it is deleted
        // here before returning.
        if (kept != nullptr)
            *kept = action;
        else
            delete action;
        return count;
    }
};

// Matches the exact dynamic type through typeid, so a subclass of Kind does not count. A null
// pointer gives false rather than dereferencing.
template <typename Kind>
bool Is(QstActionData* data)
{
    return data != nullptr && typeid(*data) == typeid(Kind);
}

// Each case loads one element into a fresh scene and checks the kind and its parsed fields; then
// CreateFromTag is probed directly for the remaining tags and for unknown ones.
TEST_F(QstActionKindsTest, EachTagLoadsItsKind)
{
    // element is the XML of one action named k, and isKind checks the loaded data for that case.
    const struct {
        const char* element;
        std::function<bool(QstActionData*)> isKind;
    } cases[] = {
        {"<SetState name='k' new_state='open' is_immediately='1' is_update_pool='1'/>",
         [](QstActionData* d) {
             auto* s = dynamic_cast<Tandry::QstActionDataSetState*>(d);
             // No item attribute leaves item empty, and the value '1' sets both immediately and
             // updatePool.
             return Is<Tandry::QstActionDataSetState>(d) && s->item.empty() && s->immediately && s->updatePool;
         }},
        {"<ShowVisibleGroup name='k' group_name='drawer'/>",
         [](QstActionData* d) {
             // The static_cast runs only after Is has confirmed the type, because && evaluates
             // left to right and stops on false.
             return Is<Tandry::QstActionDataShowVisibleGroup>(d) &&
                    static_cast<Tandry::QstActionDataVisibleGroup*>(d)->show;
         }},
        {"<HideVisibleGroup name='k' group_name='drawer' is_immediately='yes'/>",
         [](QstActionData* d) {
             auto* g = static_cast<Tandry::QstActionDataVisibleGroup*>(d);
             // The value 'yes' leaves immediately false, so only a value such as '1' turns it on.
             // The cast pointer is dereferenced only once Is has passed.
             return Is<Tandry::QstActionDataHideVisibleGroup>(d) && !g->show && !g->immediately;
         }},
        {"<ToPool name='k' item='hall:key' new_state='pool' fly_from_pos='12.5,-3'/>",
         [](QstActionData* d) {
             auto* p = dynamic_cast<Tandry::QstActionDataToPool*>(d);
             // '12.5,-3' splits at the comma into two floats; item keeps its "hall:" prefix as
             // written, and noFly stays false without the attribute.
             return Is<Tandry::QstActionDataToPool>(d) && p->item == "hall:key" && p->hasFlyFromPos &&
                    p->flyFromX == 12.5f && p->flyFromY == -3.0f && !p->noFly;
         }},
        {"<ToPool name='k' new_state='pool' fly_from_pos='7' no_fly='1'/>",
         [](QstActionData* d) {
             auto* p = dynamic_cast<Tandry::QstActionDataToPool*>(d);
             // A single number fills x, y falls back to 0, and hasFlyFromPos is still set.
             return p != nullptr && p->hasFlyFromPos && p->flyFromX == 7.0f && p->flyFromY == 0.0f && p->noFly;
         }},
        {"<ToPool name='k' new_state='pool' fly_from_pos='nan,1e99'/>",
         [](QstActionData* d) {
             auto* p = dynamic_cast<Tandry::QstActionDataToPool*>(d);
             // Non-finite or out-of-range components such as nan and 1e99 become 0, but the
             // position still counts as given.
             return p != nullptr && p->hasFlyFromPos && p->flyFromX == 0.0f && p->flyFromY == 0.0f;
         }},
        {"<AddParticles name='k' particles_name='embers' pos=' 40 ,x'/>",
         [](QstActionData* d) {
             auto* p = dynamic_cast<Tandry::QstActionDataAddParticles*>(d);
             // Spaces around 40 are skipped and the non-numeric y becomes 0; the position still
             // counts as given.
             return Is<Tandry::QstActionDataAddParticles>(d) && p->hasPos && p->x == 40 && p->y == 0;
         }},
        {"<AddParticles name='k' particles_name='embers' pos=''/>",
         [](QstActionData* d) {
             auto* p = dynamic_cast<Tandry::QstActionDataAddParticles*>(d);
             // An empty pos leaves hasPos false and both coordinates at 0.
             return p != nullptr && !p->hasPos && p->x == 0 && p->y == 0;
         }},
        {"<AddParticles name='k' particles_name='embers' pos='99999999999,-7'/>",
         [](QstActionData* d) {
             auto* p = dynamic_cast<Tandry::QstActionDataAddParticles*>(d);
             // 99999999999 does not fit an int and is clamped to 2147483647, while -7 parses
             // normally.
             return p != nullptr && p->hasPos && p->x == 2147483647 && p->y == -7;
         }},
        {"<CheckState name='k' item1='a' state1='b' item2='hall:c' state2='d'/>",
         [](QstActionData* d) {
             auto* c = dynamic_cast<Tandry::QstActionDataCheckState*>(d);
             // Pairs are numbered from 1, so conditions[1] holds item2 and state2.
             return Is<Tandry::QstActionDataCheckState>(d) && c->conditions.size() == 2 &&
                    c->conditions[1].item == "hall:c" && c->conditions[1].state == "d";
         }},
        {"<CheckState name='k' item1='a' state1='b' item3='x' state3='y'/>",
         [](QstActionData* d) {
             auto* c = dynamic_cast<Tandry::QstActionDataCheckState*>(d);
             // Numbering stops at the first gap: with item2 missing, item3 and state3 are ignored
             // and one condition remains.
             return c != nullptr && c->conditions.size() == 1;
         }},
        {"<ToHOG name='k' item1='coin' item2='ring' item4='lost' scene_name='attic' hog_item='key' no_to_pool='1'/>",
         [](QstActionData* d) {
             auto* h = dynamic_cast<Tandry::QstActionDataToHOG*>(d);
             // item3 is missing, so item4 is never read and the items are coin and ring only. Any
             // no_to_pool value here sets noToPool.
             return Is<Tandry::QstActionDataToHOG>(d) &&
                    h->items == std::vector<std::string>{"coin", "ring"} && h->sceneName == "attic" &&
                    h->hogItem == "key" && h->noToPool;
         }},
        {"<ToMovie name='k' movie_name='intro' next_scene='millrace' hand_cursor='0'><OnDone/></ToMovie>",
         [](QstActionData* d) {
             auto* m = dynamic_cast<Tandry::QstActionDataToMovie*>(d);
             // hand_cursor='0' still sets handCursor, so the attribute's presence counts, not its
             // value. The OnDone child becomes a nested group named after the action with the
             // suffix _OnDone.
             return Is<Tandry::QstActionDataToMovie>(d) && m->handCursor && m->doneGroup.Name() == "k_OnDone";
         }},
        {"<Wait name='k' time='1.5'/>",
         [](QstActionData* d) {
             auto* w = dynamic_cast<Tandry::QstActionDataWait*>(d);
             return Is<Tandry::QstActionDataWait>(d) && w->time == 1.5f;
         }},
        {"<MsgBubble name='k' text=''/>", &Is<Tandry::QstActionDataMsgBubble>},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        // A new scene per case keeps the repeated name k from colliding with the previous case's
        // action.
        scene = std::make_unique<Tandry::QstScene>("hall");
        std::vector<bool> results;
        // Wrapping in <S><G> gives exactly one group, hence the single true in results.
        Load(std::string("<S><G>") + c.element + "</G></S>", &results);
        EXPECT_EQ(results, std::vector<bool>{true});
        EXPECT_TRUE(c.isKind(Data("k")));
    }
    // These tags are only checked to create some data, and unique_ptr deletes each one again.
    for (const char* tag : {"AddPopupField", "RemoveFromPool", "ToScene", "Sound", "RemovePopupField", "MsgBook",
                            "AddProgress", "DisablePopupClose", "Action"})
        EXPECT_NE(std::unique_ptr<QstActionData>(QstActionData::CreateFromTag(tag, "x")), nullptr) << tag;
    // Tag lookup is exact and case-sensitive: "setstate" fails where "SetState" loads, and an
    // empty tag gives null.
    for (const char* tag : {"setstate", "UseAction", "Bogus", ""})
        EXPECT_EQ(std::unique_ptr<QstActionData>(QstActionData::CreateFromTag(tag, "x")), nullptr) << tag;
    // None of the loads above may have reported anything.
    EXPECT_TRUE(Lines().empty());
}

// Each case puts a valid Instant before one bad element and checks the failed result, the
// surviving entry and the exact reported message.
TEST_F(QstActionKindsTest, LoadErrorsNameTheActionAndFailTheGroup)
{
    const struct {
        const char* element;
        // The message is the tail of the reported line. An unnamed action is reported as G_00, the
        // group name plus a two-digit index.
        const char* message;
    } cases[] = {
        {"<SetState name='s' item='' new_state='open'/>", "Attribute \"item\" can't be void string (name=\"s\")"},
        {"<ToPool name='p' item='' new_state='pool'/>", "Attribute \"item\" can't be void string (name=\"p\")"},
        {"<RemoveFromPool item=''/>", "Attribute \"item\" can't be void string (name=\"G_00\")"},
        {"<CheckState name='c' item1='door'/>",
         "Attribute \"state1\" can't be void string when \"item1\" found (name=\"c\")"},
        {"<CheckState name='c' state1='open'/>",
         "Attribute \"item1\" can't be void string when \"state1\" found (name=\"c\")"},
        {"<CheckState name='c' item1='door' state1='open' item2='latch' state2=''/>",
         "Attribute \"state2\" can't be void string when \"item2\" found (name=\"c\")"},
        {"<CheckState name='c'><SetState new_state='x'/></CheckState>", "No one condition found (name=\"c\")"},
        {"<ToHOG name='h' scene_name='attic' hog_item='key'/>", "No one item found (name=\"h\")"},
        {"<ToHOG name='h' item1='' item2='coin' scene_name='attic' hog_item='key'/>",
         "No one item found (name=\"h\")"},
        {"<ToMovie name='m' movie_name='intro' next_scene='millrace'><Done/></ToMovie>", "Tag OnDone not found"},
        {"<SetState item='door'/>", "Attribute \"new_state\" not found"},
        {"<ToPool/>", "Attribute \"new_state\" not found"},
        {"<AddPopupField/>", "Attribute \"field_name\" not found"},
        {"<DisablePopupClose/>", "Attribute \"field_name\" not found"},
        {"<ShowVisibleGroup/>", "Attribute \"group_name\" not found"},
        {"<HideVisibleGroup is_immediately='1'/>", "Attribute \"group_name\" not found"},
        {"<ToScene/>", "Attribute \"scene_name\" not found"},
        {"<ToHOG item1='coin' hog_item='key'/>", "Attribute \"scene_name\" not found"},
        {"<ToHOG item1='coin' scene_name='attic'/>", "Attribute \"hog_item\" not found"},
        {"<ToMovie next_scene='millrace'><OnDone/></ToMovie>", "Attribute \"movie_name\" not found"},
        {"<ToMovie movie_name='intro'><OnDone/></ToMovie>", "Attribute \"next_scene\" not found"},
        {"<Wait><SetState new_state='x'/></Wait>", "Attribute \"time\" not found"},
        {"<Sound/>", "Attribute \"sound_name\" not found"},
        {"<AddParticles pos='1,2'/>", "Attribute \"particles_name\" not found"},
        {"<MsgBubble/>", "Attribute \"text\" not found"},
        {"<MsgBook/>", "Attribute \"record\" not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        scene = std::make_unique<Tandry::QstScene>("hall");
        const size_t before = Lines().size();
        std::vector<bool> results;
        // The Instant named first loads before the bad element, so the group exists but its load
        // result is false.
        const auto groups = Load(std::string("<S><G><Instant name='first'/>") + c.element + "</G></S>", &results);
        EXPECT_EQ(results, std::vector<bool>{false});
        // The failed data went; what loaded before it stays.
        ASSERT_EQ(groups.size(), 1u);
        // One entry means the bad element was dropped while first survived.
        EXPECT_EQ(groups[0]->Entries().size(), 1u);
        const auto lines = Lines();
        // Each failure adds exactly one line, compared against the count taken before loading.
        ASSERT_EQ(lines.size(), before + 1);
        const std::string ending = std::string("): ") + c.message + "\n";
        const std::string& line = lines.back();
        ASSERT_GE(line.size(), ending.size());
        // The line must end with "): ", the message and a newline, so nothing follows the message.
        EXPECT_EQ(line.substr(line.size() - ending.size()), ending);
        // rfind with position 0 tests that the line starts with the file name derived from the
        // scene name hall and the element path from S/G.
        EXPECT_EQ(line.rfind("(file: \"data\\scenes\\hall.xml; \"S/G/", 0), 0u) << line;
    }
    // Nothing of a failed nested group stays behind (ASan sees leaks).
    EXPECT_EQ(ActionLog::Get().live, 0);
}

// Each action's hint kind, target, found flag and scene target are checked, and then the whole
// group's result.
TEST_F(QstActionKindsTest, HintKinds)
{
    Load("<S><G>"
         "<SetState name='set' new_state='open'/>"
         "<AddPopupField name='popup' field_name='dresser'/>"
         "<ToScene name='leave' scene_name='millrace'/>"
         "<ToMovie name='movie' movie_name='intro' next_scene='millrace'><OnDone/></ToMovie>"
         "<ToMovie name='shown' movie_name='intro' next_scene='millrace' hand_cursor=''><OnDone/></ToMovie>"
         "<ToHOG name='hog' item1='coin' scene_name='attic' hog_item='key'/>"
         "<CheckState name='check' item1='nothing' state1='x'><SetState new_state='open'/></CheckState>"
         "<CheckState name='check_empty' item1='nothing' state1='x'/>"
         "<AddParticles name='sparks' particles_name='embers'/>"
         "<Sound name='sound' sound_name='latch'/><MsgBubble name='bubble' text='hello'/>"
         "<MsgBook name='book' record='1'/><AddProgress name='progress'/>"
         "<ToPool name='pool' new_state='pool'/><RemoveFromPool name='unpool'/>"
         "<RemovePopupField name='close'/><DisablePopupClose name='lock' field_name='dresser'/>"
         "<ShowVisibleGroup name='show' group_name='drawer'/><HideVisibleGroup name='hide' group_name='drawer'/>"
         "<Wait name='wait_leave' time='1'><Sound sound_name='latch'/><ToScene scene_name='glen'/></Wait>"
         "<Wait name='wait_check' time='1'><CheckState item1='a' state1='b'><AddPopupField field_name='f'/>"
         "</CheckState></Wait>"
         "<Wait name='wait_empty' time='1'/>"
         "</G></S>");
    const struct {
        const char* name;
        QstHintKind kind;
        bool found;
        const char* target;
        const char* sceneTarget;
    } cases[] = {
        {"set", QstHintKind::Change, false, "", ""},
        {"popup", QstHintKind::OpenField, false, "dresser", ""},
        {"leave", QstHintKind::Leave, false, "", "scene_millrace"},
        {"movie", QstHintKind::Leave, false, "", "movie_intro"},
        {"shown", QstHintKind::Change, false, "", "movie_intro"},
        {"hog", QstHintKind::Hog, false, "", ""},
        {"check", QstHintKind::Change, true, "", ""},
        {"check_empty", QstHintKind::None, true, "", ""},
        {"sparks", QstHintKind::None, false, "", ""},
        {"sound", QstHintKind::Change, false, "", ""},
        {"bubble", QstHintKind::Change, false, "", ""},
        {"book", QstHintKind::Change, false, "", ""},
        {"progress", QstHintKind::Change, false, "", ""},
        {"pool", QstHintKind::Change, false, "", ""},
        {"unpool", QstHintKind::Change, false, "", ""},
        {"close", QstHintKind::Change, false, "", ""},
        {"lock", QstHintKind::Change, false, "", ""},
        {"show", QstHintKind::Change, false, "", ""},
        {"hide", QstHintKind::Change, false, "", ""},
        {"wait_leave", QstHintKind::Leave, false, "", "scene_glen"},
        {"wait_check", QstHintKind::OpenField, false, "f", ""},
        {"wait_empty", QstHintKind::None, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QstActionData* data = Data(c.name);
        ASSERT_NE(data, nullptr);
        std::string target;
        std::string sceneTarget;
        bool found = !c.found;
        EXPECT_EQ(data->GetHintKind(scene->GetActionContext(), &target, &found, &sceneTarget), c.kind);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(target, c.target);
        EXPECT_EQ(sceneTarget, c.sceneTarget);
        // Nothing is written through null pointers.
        data->GetHintKind(scene->GetActionContext(), nullptr, nullptr, nullptr);
    }
    // The group: a leave decides at once; a condition below sets found.
    bool found = false;
    std::string sceneTarget;
    // The result is the first Leave in document order, the ToScene to millrace, ahead of the later
    // movie and the glen scene inside a Wait.
    EXPECT_EQ(Data("G")->GetHintKind(scene->GetActionContext(), nullptr, &found, &sceneTarget), QstHintKind::Leave);
    EXPECT_EQ(sceneTarget, "scene_millrace");
    EXPECT_TRUE(Lines().empty());
}

TEST_F(QstActionKindsTest, HintTextSceneNamesAndConditions)
{
    // Quiet is a second group whose MsgBubble has text, so nothing in it needs hint text.
    Load("<S><G><MsgBubble name='silent' text=''/><ToScene name='leave' scene_name='millrace'/>"
         "<Action name='inner'><ToScene scene_name='glen'/><MsgBubble text='hi'/></Action></G>"
         "<Quiet><MsgBubble name='loud' text='hi'/><Sound sound_name='latch'/></Quiet></S>");
    // Only a MsgBubble with empty text needs hint text, and a group needs it when any entry below
    // it does.
    EXPECT_TRUE(Data("silent")->NeedsHintText(scene->GetActionContext(), nullptr, nullptr));
    EXPECT_FALSE(Data("loud")->NeedsHintText(scene->GetActionContext(), nullptr, nullptr));
    EXPECT_TRUE(Data("G")->NeedsHintText(scene->GetActionContext(), nullptr, nullptr));
    EXPECT_FALSE(Data("Quiet")->NeedsHintText(scene->GetActionContext(), nullptr, nullptr));
    std::set<std::string> scenes;
    // Scene references are gathered through nested Action groups as bare names, without the
    // "scene_" prefix. The set compares them sorted and without duplicates.
    Data("G")->CollectSceneRefs(scenes);
    EXPECT_EQ(scenes, (std::set<std::string>{"glen", "millrace"}));
}

TEST_F(QstActionKindsTest, NestedGroupsAreNamedAfterTheirActionAlone)
{
    // A "name" on the element names the action only: its nested group takes
    // the action's name and a suffix, so the two never share a name.
    Load("<S><G><Wait name='w' time='0'><Instant/><Instant name='own'/><Instant/></Wait><Wait time='0'/>"
         "<ToHOG name='h' item1='coin' scene_name='attic' hog_item='key'><Instant/></ToHOG>"
         "<ToMovie name='m' movie_name='intro' next_scene='glen'><OnDone><Instant/></OnDone></ToMovie>"
         "<ToMovie name='n' movie_name='intro' next_scene='glen'><OnDone name='after'/></ToMovie></G></S>");
    // The order is preorder: each action comes before its nested group, and that group before its
    // entries. Indices count only unnamed entries, so own sits between _00 and _01, and the
    // unnamed Wait becomes G_00 with an empty G_00_WaitEnd. An OnDone with its own name, after,
    // keeps that name.
    EXPECT_EQ(TreeNames("G"), (std::vector<std::string>{"G", "w", "w_WaitEnd", "w_WaitEnd_00", "own",
                                                        "w_WaitEnd_01", "G_00", "G_00_WaitEnd", "h", "h_WinHOG",
                                                        "h_WinHOG_00", "m", "m_OnDone", "m_OnDone_00", "n",
                                                        "after"}));
    EXPECT_TRUE(Lines().empty());
    // The Wait's end group is the same object the scene registered under w_WaitEnd.
    EXPECT_EQ(Data("w_WaitEnd"), dynamic_cast<Tandry::QstActionDataWait*>(Data("w"))->endGroup.Group());

    // The end group runs, not another Wait.
    EXPECT_EQ(RunUntilDone("w", 0.01f, 10), 1);
    EXPECT_EQ(ActionLog::Get().started, (std::vector<std::string>{"w_WaitEnd_00@0", "own@0", "w_WaitEnd_01@0"}));
}

// Data that are created and loaded without being added to a scene are checked not to leak their
// nested groups on reload or delete.
TEST_F(QstActionKindsTest, AnUnregisteredNestedGroupGoesWithItsAction)
{
    // Data loaded but never handed to a scene own their nested groups.
    auto* wait = QstActionData::CreateFromTag("Wait", "w");
    auto* hog = QstActionData::CreateFromTag("ToHOG", "h");
    TiXmlDocument document;
    document.Parse("<Wait time='1' item1='a' scene_name='s' hog_item='k'><Instant/><Wait time='2'><Instant/></Wait>"
                   "</Wait>");
    // The root uses the scene's reporter, so any load error would be reported as in the other
    // tests.
    Tandry::XmlElement root = Tandry::XmlElement::MakeRoot(scene->GetXmlReporter(), document.RootElement());
    EXPECT_TRUE(wait->Load(root));
    // The same element also loads as a ToHOG, because it carries item1, scene_name and hog_item.
    EXPECT_TRUE(hog->Load(root));
    // Loaded twice: the first nested group goes.
    EXPECT_TRUE(wait->Load(root));
    // Deleting each data must free its nested groups as well, including the inner Wait's group.
    delete wait;
    delete hog;
}

TEST_F(QstActionKindsTest, AWaitRunsItsGroupOnceOnTheFirstUpdateAtItsTime)
{
    Load("<S><G><Wait time='1.0'><Instant name='a'/><Instant name='b'/></Wait></G>"
         "<Outer><Wait time='1.0'><Wait time='0.5'><Instant name='inner'/></Wait></Wait></Outer>"
         "<Zero><Wait time='0'><Instant name='zero'/></Wait></Zero>"
         "<Negative><Wait time='-3'><Instant name='negative'/></Wait></Negative>"
         "<Long><Wait time='1'><Timed name='slow' time='0.2'/></Wait></Long></S>");
    // The update on which 1 s has run out, subtracting 0.01 as the Wait does.
    int expected = 0;
    // Counts the steps until 1.0 drops to zero or below. Float rounding of 0.01 can shift the
    // exact update, so it is computed this way rather than written as 100.
    for (float remaining = 1.0f; remaining > 0.0f; ++expected)
        remaining -= 0.01f;

    QstAction* group = scene->RunActionsGroup(nullptr, "G", false, true);
    ASSERT_NE(group, nullptr);
    int update = 0;
    // On each update before expected, nothing may start and the group must not be done.
    for (; update < expected - 1; ++update) {
        group->Update(0.01f);
        ASSERT_TRUE(ActionLog::Get().started.empty()) << update;
        ASSERT_FALSE(group->done);
    }
    group->Update(0.01f);
    // Both instants start on the same update, and because they finish at once the group is done
    // there too.
    EXPECT_EQ(ActionLog::Get().started, (std::vector<std::string>{"a@0", "b@0"}));
    EXPECT_TRUE(group->done);
    delete group;

    // The inner group runs about 0.5 s after the outer time, once.
    ActionLog::Get().started.clear();
    QstAction* outer = nullptr;
    const int outerUpdates = RunUntilDone("Outer", 0.01f, 400, &outer);
    EXPECT_TRUE(outer->done);
    delete outer;
    // Roughly 100 updates for the outer second, 50 for the inner half second and one more give
    // 151, within 2 for rounding.
    EXPECT_NEAR(outerUpdates, 151, 2);
    EXPECT_EQ(ActionLog::Get().started, std::vector<std::string>{"inner@0"});

    // No time to wait: nothing in Start, the group on the first update.
    for (const char* name : {"Zero", "Negative"}) {
        SCOPED_TRACE(name);
        ActionLog::Get().started.clear();
        QstAction* action = scene->RunActionsGroup(nullptr, name, false, true);
        EXPECT_FALSE(action->done);
        EXPECT_TRUE(ActionLog::Get().started.empty());
        action->Update(0.01f);
        // Only one instant starts, so the Wait's group runs once, not once per overdue update.
        EXPECT_EQ(ActionLog::Get().started.size(), 1u);
        EXPECT_TRUE(action->done);
        delete action;
    }

    // A group that takes time keeps the Wait running, without a second start.
    ActionLog::Get().started.clear();
    // About 10 updates of 0.1 use up the second, then about 2 more let the 0.2 s Timed action
    // finish, hence 12 within 1.
    EXPECT_NEAR(RunUntilDone("Long", 0.1f, 100), 12, 1);
    EXPECT_EQ(ActionLog::Get().started, std::vector<std::string>{"slow@0"});

    // Deleted while waiting, and while its group runs: nothing is left.
    QstAction* early = scene->RunActionsGroup(nullptr, "Long", false, true);
    // Half the time has run, so the group has not started yet when it is deleted.
    early->Update(0.5f);
    delete early;
    QstAction* late = scene->RunActionsGroup(nullptr, "Long", false, true);
    // A full second starts the group, but the Timed action still runs, so deleting it then covers
    // a running nested group.
    late->Update(1.0f);
    EXPECT_FALSE(late->done);
    delete late;
}

// A Wait created without Load has no end group, and running it must still finish instead of
// waiting forever.
TEST_F(QstActionKindsTest, AWaitWhoseGroupCannotBeMadeIsDone)
{
    auto* wait = dynamic_cast<Tandry::QstActionDataWait*>(QstActionData::CreateFromTag("Wait", "lonely"));
    ASSERT_TRUE(scene->AddActionsGroup(wait));
    // The end group was never loaded, so no name finds it.
    QstAction* action = scene->RunActionsGroup(nullptr, "lonely", false, true);
    // A single update is enough for the Wait to report done.
    action->Update(0.01f);
    EXPECT_TRUE(action->done);
    delete action;
}

} // namespace
