// The action framework on a scene: groups loaded from XML with test kinds
// registered in code, registered with the scene, run, updated and asked for
// their hint kinds; names that loop or branch without end, and the data of
// failed or refused loads, which must not leak (the suite runs under ASan).
#include "game/quest/actions/QstAction.h"
#include "game/quest/actions/QstActionContext.h"
#include "game/quest/actions/QstActionsGroup.h"
#include "game/quest/actions/QstActionsGroupData.h"
#include "game/quest/scene/QstScene.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/game/quest/actions/ActionGroupLoader.h"
#include "tests/game/quest/actions/TestActionKinds.h"
#include "util/Format.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace {

using QuestTest::ActionLog;
using Tandry::QstAction;
using Tandry::QstActionData;
using Tandry::QstActionsGroup;
using Tandry::QstActionsGroupData;
using Tandry::QstHintKind;
using Tandry::QstScene;

// A non-null owner that the shown code never dereferences; TestAction::Start writes the owner's
// integer value, so each start logged for it ends in "@16".
Tandry::QstItem* const kOwner = reinterpret_cast<Tandry::QstItem*>(std::uintptr_t(16));

// Adds one helper to the shared scene fixture, whose LoadGroups, Lines, scene and platform the
// tests use.
class QstActionsTest : public QuestTest::ActionSceneTest {
protected:
    // Lists the entry names in order and marks with "(ref)" each entry that has no data of its
    // own, which is how a UseAction reference shows up.
    static std::vector<std::string> EntryNames(const QstActionsGroupData* group)
    {
        std::vector<std::string> names;
        for (const auto& entry : group->Entries())
            names.push_back(entry.name + (entry.data == nullptr ? "(ref)" : ""));
        return names;
    }
};

TEST_F(QstActionsTest, UnnamedChildrenAreNumberedAndUnknownTagsSkipped)
{
    // Bogus is an unknown tag, Empty is a group with no children and Plain has no name attribute.
    const auto groups = LoadGroups("<S><OnClick name=\"g\"><Instant name=\"own\"/><Bogus/><Instant/>"
                                   "<UseAction name=\"other\"/><Instant time=\"1\"/></OnClick>"
                                   "<Empty/><Plain><Instant/></Plain></S>");
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0]->name, "g");
    // Only unnamed children take numbers, so the first bare Instant becomes g_00 and the timed one
    // g_01; "own" and the reference use up no number, and Bogus leaves no entry.
    EXPECT_EQ(EntryNames(groups[0]), (std::vector<std::string>{"own", "g_00", "other(ref)", "g_01"}));
    EXPECT_TRUE(groups[1]->Entries().empty());
    EXPECT_EQ(EntryNames(groups[2]), std::vector<std::string>{"Plain_00"});
    // Generated names are registered with the scene just as given names are.
    EXPECT_EQ(scene->FindActionsGroup("g_01"), groups[0]->Entries()[3].data);
    // A reference is only a name, so nothing is registered under "other".
    EXPECT_EQ(scene->FindActionsGroup("other"), nullptr);
    // Skipping the unknown tag produces no report line.
    EXPECT_TRUE(Lines().empty());
}

TEST_F(QstActionsTest, LoadNewTakesTheElementsName)
{
    TiXmlDocument document;
    document.Parse("<OnUse name=\"given\"><Instant/></OnUse>");
    Tandry::XmlElement root = Tandry::XmlElement::MakeRoot(scene->GetXmlReporter(), document.RootElement());
    // The element's own name attribute is preferred to the default name passed in, and it is also
    // the base for numbering the children.
    QstActionsGroupData* group = QstActionsGroupData::LoadNew(root, "door.open_OnUse00");
    EXPECT_EQ(group->name, "given");
    EXPECT_EQ(EntryNames(group), std::vector<std::string>{"given_00"});
    // Registers the group and each piece of its data with the scene, one visit at a time.
    group->ForEach(QstActionData::Visitor(scene.get(), &Tandry::QstItemListener::AddActionsGroup));
}

TEST_F(QstActionsTest, AUseActionWithoutNameFailsTheGroup)
{
    std::vector<bool> results;
    // A UseAction without a name makes the load of g fail, so the results list holds a single
    // false.
    const auto groups = LoadGroups("<S><OnClick name=\"g\"><Instant/><UseAction/><Instant/></OnClick></S>", &results);
    EXPECT_EQ(results, std::vector<bool>{false});
    // Loading stops at the failing child, so the Instant that follows it never becomes an entry.
    EXPECT_EQ(EntryNames(groups[0]), std::vector<std::string>{"g_00"});
    // The report names the file and the element path down to the failing tag.
    EXPECT_EQ(Lines(), std::vector<std::string>{
                           "(file: \"data\\scenes\\hall.xml; \"S/OnClick(\"g\")/UseAction): Attribute \"name\" not found\n"});
    // Besides the line, the failure puts one dialog box on the platform.
    EXPECT_EQ(platform->Dialogs().GetBoxes().size(), 1u);
}

TEST_F(QstActionsTest, ForEachVisitsTheGroupThenItsDataInOrder)
{
    TiXmlDocument document;
    document.Parse("<OnClick name=\"g\"><Instant name=\"a\"/><UseAction name=\"x\"/>"
                   "<Action name=\"n\"><Instant name=\"b\"/></Action><Instant name=\"c\"/></OnClick>");
    Tandry::XmlElement root = Tandry::XmlElement::MakeRoot(scene->GetXmlReporter(), document.RootElement());
    QstActionsGroupData* group = QstActionsGroupData::LoadNew(root, "g");
    struct Collect {
        bool Add(QstActionData* data)
        {
            seen.push_back(data->name);
            return owner->AddActionsGroup(data);
        }
        QstScene* owner;
        std::vector<std::string> seen;
    } collect{scene.get(), {}};
    // Add records each visit and then passes the data on to the scene, returning whatever the
    // scene's registration returns.
    group->ForEach(QstActionData::Visitor(&collect, &Collect::Add));
    // The group comes first, then its data depth-first in document order: n comes before its child
    // b, and the reference x is not visited because it has no data.
    EXPECT_EQ(collect.seen, (std::vector<std::string>{"g", "a", "n", "b", "c"}));
}

TEST_F(QstActionsTest, ASecondDataOfOneNameIsReportedAndStillOwned)
{
    const auto groups = LoadGroups("<S><One><Instant name=\"x\"/></One><Two><Instant name=\"x\" time=\"3\"/>"
                                   "<Action name=\"x\"><Instant name=\"deep\"/></Action></Two></S>");
    // Two clashes: the timed Instant x in Two and the Action x in Two each collide with the x from
    // One.
    const std::vector<std::string> expected(2, "(file: \"data\\scenes\\hall.xml\"): Action \"x\" already exists\n");
    EXPECT_EQ(Lines(), expected);
    EXPECT_EQ(platform->Dialogs().GetBoxes().size(), 2u);
    EXPECT_EQ(scene->FindActionsGroup("x"), groups[0]->Entries()[0].data);
    // A refused group's children are still registered, so "deep" can be found.
    EXPECT_NE(scene->FindActionsGroup("deep"), nullptr);
    // The refused data stays reachable from its parent; running the parent
    // makes the registered "x" for that entry.
    ASSERT_EQ(groups[1]->Entries().size(), 2u);
    EXPECT_NE(groups[1]->Entries()[0].data, scene->FindActionsGroup("x"));
    QstAction* two = scene->RunActionsGroup(kOwner, "Two", false, true);
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(two->done);
    delete two;
}

TEST_F(QstActionsTest, ANestedGroupThatFailsTakesItsChildrenWithIt)
{
    std::vector<bool> results;
    // The unnamed UseAction sits inside the nested n, below the further nested m.
    const auto groups = LoadGroups("<S><OnClick name=\"g\"><Instant/><Action name=\"n\"><Instant/>"
                                   "<Action name=\"m\"><Instant/></Action><UseAction/></Action>"
                                   "<Instant name=\"after\"/></OnClick></S>",
                                   &results);
    EXPECT_EQ(results, std::vector<bool>{false});
    // The failure inside n also fails g, so g keeps only the entry loaded before n, and "after" is
    // never read.
    EXPECT_EQ(EntryNames(groups[0]), std::vector<std::string>{"g_00"});
    // Neither n nor the numbered names of its children are registered.
    EXPECT_EQ(scene->FindActionsGroup("n"), nullptr);
    EXPECT_EQ(scene->FindActionsGroup("n_00"), nullptr);
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(QstActionsTest, RunningGroups)
{
    LoadGroups("<S><Three><Instant/><Instant/><Instant/></Three>"
               "<Mixed><Timed time=\"2\"/><Instant/></Mixed><Empty/>"
               "<Door><Instant name=\"door\"/><UseAction name=\"Key\"/></Door><Key><Instant name=\"key\"/></Key></S>");
    // An unknown group yields no action, and nothing is added to the running list even when the
    // third argument is true.
    EXPECT_EQ(scene->RunActionsGroup(kOwner, "Nothing", true, true), nullptr);
    EXPECT_TRUE(scene->GetRunningActions().empty());

    // With the fourth argument true the action is started at once; Three's children are all
    // instant, so it finishes during that call.
    QstAction* three = scene->RunActionsGroup(kOwner, "Three", false, true);
    ASSERT_NE(three, nullptr);
    EXPECT_TRUE(three->done);
    // Once finished, children leave the group and are destroyed, which is why the live count drops
    // to 0.
    EXPECT_TRUE(static_cast<QstActionsGroup*>(three)->Children().empty());
    EXPECT_EQ(ActionLog::Get().live, 0);
    // Children start in document order, and each start records its numbered name and the owner.
    EXPECT_EQ(ActionLog::Get().started, (std::vector<std::string>{"Three_00@16", "Three_01@16", "Three_02@16"}));
    delete three;

    // A null owner is accepted.
    QstAction* mixed = scene->RunActionsGroup(nullptr, "Mixed", false, true);
    EXPECT_FALSE(mixed->done);
    // Only the timed child is still alive.
    EXPECT_EQ(ActionLog::Get().live, 1);
    // Each update takes 0.5 off the 2 seconds: after three updates 0.5 is left, and the fourth
    // brings it to 0, where remaining <= 0 counts as done.
    for (int step = 0; step < 3; ++step) {
        mixed->Update(0.5f);
        EXPECT_FALSE(mixed->done) << step;
    }
    mixed->Update(0.5f);
    EXPECT_TRUE(mixed->done);
    EXPECT_EQ(ActionLog::Get().live, 0);
    delete mixed;

    // With the fourth argument false the action is only created; it does not count as done until
    // Start is called, and with no children that call finishes it.
    QstAction* empty = scene->RunActionsGroup(kOwner, "Empty", false, false);
    EXPECT_FALSE(empty->done);
    empty->Start();
    EXPECT_TRUE(empty->done);
    delete empty;

    ActionLog::Get().started.clear();
    // With the third argument true the action goes onto the scene's running list, and the test
    // does not delete it.
    QstAction* kept = scene->RunActionsGroup(kOwner, "Door", true, false);
    ASSERT_EQ(scene->GetRunningActions().size(), 1u);
    EXPECT_EQ(scene->GetRunningActions().back(), kept);
    // Creating an action without starting it logs no start.
    EXPECT_TRUE(ActionLog::Get().started.empty());
    kept->Start();
    // Door's UseAction expands into Key's data, so key starts right after door.
    EXPECT_EQ(ActionLog::Get().started, (std::vector<std::string>{"door@16", "key@16"}));
    EXPECT_EQ(kept->context, scene->GetActionContext());
    EXPECT_EQ(scene->GetActionContext()->scene, scene.get());
}

TEST_F(QstActionsTest, HintKindsOfGroups)
{
    struct HintCase {
        const char* group;
        QstHintKind kind;
        bool found;
        bool needsText;
    };
    // hint, found and needs_text are read by TestActionData; an Instant without hint takes 4, the
    // default in its Load.
    LoadGroups("<S><A><Instant hint=\"4\"/><Instant hint=\"6\"/></A>"
               "<B><Instant hint=\"6\"/><Instant hint=\"3\"/><Instant hint=\"1\" found=\"1\"/></B>"
               "<C/>"
               "<D><Instant hint=\"0\" found=\"1\"/><Instant hint=\"4\" needs_text=\"1\"/></D>"
               "<E><UseAction name=\"nowhere\"/><UseAction name=\"D\"/></E>"
               "<F><UseAction name=\"nowhere\"/></F>"
               "<G><Action><Instant hint=\"1\"/></Action><Instant hint=\"3\"/></G></S>");
    const HintCase cases[] = {
        {"A", QstHintKind::OpenField, false, false}, {"B", QstHintKind::Hog, false, false},
        {"C", QstHintKind::None, false, false},      {"D", QstHintKind::Change, true, true},
        {"E", QstHintKind::Change, true, true},      {"F", QstHintKind::None, false, false},
        {"G", QstHintKind::Leave, false, false},
    };
    // Each group is asked twice, once through the scene with its owner and once through its data
    // directly, and both answers must match the table.
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.group);
        std::string target;
        std::string sceneTarget;
        EXPECT_EQ(scene->GetGroupHintKind(kOwner, c.group, &target, &sceneTarget), c.kind);
        QstActionData* data = scene->FindActionsGroup(c.group);
        bool found = false;
        EXPECT_EQ(data->GetHintKind(scene->GetActionContext(), &target, &found, &sceneTarget), c.kind);
        // A child with found set does not by itself make the group's flag true, as B shows, while
        // D's does.
        EXPECT_EQ(found, c.found);
        // E takes its kind and needs-text from D through its reference; an unresolved reference
        // such as "nowhere" adds nothing, so F comes out as None.
        EXPECT_EQ(data->NeedsHintText(scene->GetActionContext(), nullptr, nullptr), c.needsText);
    }
    std::string target;
    scene->GetGroupHintKind(kOwner, "A", &target, nullptr);
    // For A the target ends up as the name of its second child.
    EXPECT_EQ(target, "A_01");
    // An unknown group gives None, and null output pointers are accepted.
    EXPECT_EQ(scene->GetGroupHintKind(kOwner, "unknown", nullptr, nullptr), QstHintKind::None);
    // Unresolved references produce no report line when hints are asked.
    EXPECT_TRUE(Lines().empty());
}

TEST_F(QstActionsTest, NamesThatLoopAreLeftOutOnce)
{
    // a refers to itself directly; b and c refer to each other.
    LoadGroups("<S><Self name=\"a\"><UseAction name=\"a\"/><Instant name=\"i\" hint=\"4\"/></Self>"
               "<Ping name=\"b\"><UseAction name=\"c\"/></Ping><Pong name=\"c\"><UseAction name=\"b\"/>"
               "<Instant name=\"j\" needs_text=\"1\"/></Pong></S>");
    // Two rounds show that each loop is reported only once, however often it is run or asked.
    for (int round = 0; round < 2; ++round) {
        QstAction* self = scene->RunActionsGroup(kOwner, "a", false, true);
        ASSERT_NE(self, nullptr);
        EXPECT_TRUE(self->done);
        delete self;
        // With its self-reference left out, a answers with the kind of its one Instant.
        EXPECT_EQ(scene->GetGroupHintKind(kOwner, "a", nullptr, nullptr), QstHintKind::Change);
        EXPECT_FALSE(scene->FindActionsGroup("a")->NeedsHintText(scene->GetActionContext(), nullptr, nullptr));

        // b is created but not started, so Pong's j is never logged as started.
        QstAction* ping = scene->RunActionsGroup(kOwner, "b", false, false);
        ASSERT_NE(ping, nullptr);
        // b holds c, whose own reference back to b is left out.
        const auto& children = static_cast<QstActionsGroup*>(ping)->Children();
        ASSERT_EQ(children.size(), 1u);
        // c holds only j, because its reference back to b is left out.
        EXPECT_EQ(static_cast<QstActionsGroup*>(children[0])->Children().size(), 1u);
        delete ping;
        EXPECT_EQ(scene->GetGroupHintKind(kOwner, "b", nullptr, nullptr), QstHintKind::Change);
        // b needs the hint text through c's j, which has needs_text set.
        EXPECT_TRUE(scene->FindActionsGroup("b")->NeedsHintText(scene->GetActionContext(), nullptr, nullptr));
    }
    // i starts once per round, and j never starts.
    EXPECT_EQ(ActionLog::Get().started, (std::vector<std::string>{"i@16", "i@16"}));
    // The data of b asked directly enters c first, so c is the one met again.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Action \"a\" refers to itself; it is left out\n",
                                                 "Action \"b\" refers to itself; it is left out\n",
                                                 "Action \"c\" refers to itself; it is left out\n"}));
    // Loops go only to the log lines; unlike a duplicate name, they raise no dialog box.
    EXPECT_TRUE(platform->Dialogs().GetBoxes().empty());
}

TEST_F(QstActionsTest, ABranchingChainStopsAtTheBudget)
{
    // Each g_i refers to g_{i+1} twice, so expanding the chain in full would reach the leaf 2^40
    // times.
    std::string xml = "<S>";
    for (int i = 0; i < 40; ++i)
        xml += Tandry::FormatString("<G name=\"g%d\"><UseAction name=\"g%d\"/><UseAction name=\"g%d\"/></G>", i, i + 1,
                                    i + 1);
    xml += "<G name=\"g40\"><Instant name=\"leaf\" hint=\"4\"/></G></S>";
    LoadGroups(xml);
    QstAction* chain = scene->RunActionsGroup(kOwner, "g0", false, true);
    ASSERT_NE(chain, nullptr);
    EXPECT_TRUE(chain->done);
    delete chain;
    // The leaf is still started some times, but expansion stops below the budget.
    const size_t starts = ActionLog::Get().started.size();
    EXPECT_GT(starts, 0u);
    EXPECT_LT(starts, size_t(Tandry::QstExpansionPath::kBudget));
    // Asking for the hint is cut off the same way and still gives an answer.
    EXPECT_EQ(scene->GetGroupHintKind(kOwner, "g0", nullptr, nullptr), QstHintKind::Change);
    EXPECT_FALSE(scene->FindActionsGroup("g0")->NeedsHintText(scene->GetActionContext(), nullptr, nullptr));
    const auto lines = Lines();
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines)
        EXPECT_NE(line.find("expands into too many actions"), std::string::npos) << line;

    // A new outermost call has the whole budget again.
    QstAction* again = scene->RunActionsGroup(kOwner, "g0", false, true);
    delete again;
    // The log was not cleared, so a second full budget doubles the count.
    EXPECT_EQ(ActionLog::Get().started.size(), 2 * starts);
}

TEST_F(QstActionsTest, ALongChainStopsAtTheGreatestDepth)
{
    std::string xml = "<S>";
    // A straight chain of 400 references, one per group, with the leaf only at the end.
    for (int i = 0; i < 400; ++i)
        xml += Tandry::FormatString("<G name=\"g%d\"><UseAction name=\"g%d\"/></G>", i, i + 1);
    xml += "<G name=\"g400\"><Instant name=\"leaf\"/></G></S>";
    LoadGroups(xml);
    QstAction* chain = scene->RunActionsGroup(kOwner, "g0", false, true);
    ASSERT_NE(chain, nullptr);
    delete chain;
    // The depth limit is reached before the leaf, so nothing starts and a single line is reported.
    EXPECT_TRUE(ActionLog::Get().started.empty());
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(QstActionsTest, RenamingItemsKeepsNamesUnique)
{
    // The rename is refused here, and a refused rename leaves the target name free.
    EXPECT_FALSE(scene->RenameItem(kOwner, "a", "b"));
    EXPECT_TRUE(scene->IsItemNameFree("b"));
}

} // namespace
