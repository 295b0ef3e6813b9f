/*
 * Builds and reads back the profile texts a test stores before a start and checks after it, and
 * wraps one game start per RunWith call. The constructor clears earlier runs and hooks the road's
 * advance to the watch. StandIn writes a selected profile through WithProfiles, RunWith runs the
 * game and checks the script's outcome, and Stored and its readers load the profile again.
 * FilesNow and PutBackAsKilled snapshot and restore the data folder.
 */
#include "tests/game/support/StandingRoadTest.h"

#include "game/app/BoardRegistry.h"
#include "game/profiles/ProfileManager.h"
#include "tests/game/support/LevelTestSupport.h"
#include "tests/game/support/SampleSceneState.h"
#include "tests/platform/fs/ScratchFolder.h"

#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace ShellTest {

namespace {

namespace fs = std::filesystem;

// What a process start finds: nothing of the run before it but its files.
void ForgetTheRun()
{
    // Runs on construction, after each RunWith and on destruction, so every start rebuilds its
    // state from the profile files alone.
    ResetSampleSceneState();
    ResetControllersAndScenario();
    Tandry::ResetBoardRegistry();
}

std::string Printed(TiXmlDocument& document)
{
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.CStr();
}

} // namespace

std::string SavedSceneText(const ItemStates& states)
{
    TiXmlDocument document;
    auto* root = static_cast<TiXmlElement*>(document.LinkEndChild(new TiXmlElement("Scene")));
    // One Item element is written per pair, in vector order; a repeated name is written twice, and
    // ReadSavedStates keeps the later one.
    for (const auto& [item, state] : states) {
        auto* element = new TiXmlElement("Item");
        element->SetAttribute("state", state.c_str());
        element->SetAttribute("name", item.c_str());
        root->LinkEndChild(element);
    }
    return Printed(document);
}

std::map<std::string, std::string> ReadSavedStates(const std::string& text)
{
    std::map<std::string, std::string> states;
    TiXmlDocument document;
    document.Parse(text.c_str());
    // A parse error or a missing Scene root, as with an empty text, yields the empty map.
    const TiXmlElement* root = document.Error() ? nullptr : document.FirstChildElement("Scene");
    if (root == nullptr)
        return states;
    for (const TiXmlElement* item = root->FirstChildElement("Item"); item != nullptr;
         item = item->NextSiblingElement("Item")) {
        const char* name = item->Attribute("name");
        const char* state = item->Attribute("state");
        // An Item lacking either attribute is skipped.
        if (name != nullptr && state != nullptr)
            states[name] = state;
    }
    return states;
}

std::string SavedPoolText(const std::vector<std::string>& references)
{
    // With no references this returns an empty string, not an empty Pool element.
    if (references.empty())
        return std::string();
    TiXmlDocument document;
    auto* root = static_cast<TiXmlElement*>(document.LinkEndChild(new TiXmlElement("Pool")));
    for (const std::string& reference : references) {
        auto* element = new TiXmlElement("PoolPlace");
        element->SetAttribute("item", reference.c_str());
        element->SetAttribute("item_state", "pool");
        root->LinkEndChild(element);
    }
    return Printed(document);
}

std::vector<std::string> ReadPoolReferences(const std::string& text)
{
    std::vector<std::string> references;
    TiXmlDocument document;
    document.Parse(text.c_str());
    // An empty or malformed text, or one without a Pool root, gives no references; places without
    // an item attribute are skipped.
    const TiXmlElement* root = document.Error() ? nullptr : document.FirstChildElement("Pool");
    if (root == nullptr)
        return references;
    for (const TiXmlElement* place = root->FirstChildElement("PoolPlace"); place != nullptr;
         place = place->NextSiblingElement("PoolPlace"))
        if (const char* item = place->Attribute("item"))
            references.emplace_back(item);
    return references;
}

StandingRoadTest::StandingRoadTest()
{
    ForgetTheRun();
    SkipLogos();
    // Each advance samples the watch, so Seen can show what the game displayed before a script
    // stalled.
    mRoad.onAdvance = [this] { watch.Sample(); };
}

StandingRoadTest::~StandingRoadTest()
{
    ForgetTheRun();
}

void StandingRoadTest::StandIn(const std::string& sceneName, const ItemStates& states,
                              const std::vector<std::string>& glenPool)
{
    WithProfiles([&](Tandry::ProfileManager& store) {
        ASSERT_TRUE(store.CreateProfile(L"Tester"));
        store.SelectProfile(L"Tester");
        ASSERT_TRUE(store.LoadCurrentProfile());
        // For example, the scene name study is stored as scene:study. The Scenes and Pools entries
        // below are written only for non-empty inputs.
        store.SetValue("Main", "LastScene", "scene:" + sceneName);
        store.SetValue("Main", "IsShowTutorial", "0");
        if (!states.empty())
            store.SetValue("Scenes", sceneName, SavedSceneText(states));
        if (!glenPool.empty()) {
            store.SetValue("Main", "Pools", "glen");
            store.SetValue("Pools", "glen", SavedPoolText(glenPool));
        }
    });
}

void StandingRoadTest::RunWith(std::function<void(ScriptedInput&)> script)
{
    mRoad.script = std::move(script);
    // Run must return 0, and the script must have been built with every step taken and no timeout.
    // Each miss becomes its own failure. Because EXPECT does not return, the run is always
    // forgotten afterwards.
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(mRoad.scriptMade);
    EXPECT_EQ(mRoad.scriptPending, 0u) << "steps not taken; the watch saw:\n" << Seen();
    EXPECT_FALSE(mRoad.scriptTimedOut);
    for (const std::string& miss : mRoad.scriptMisses)
        ADD_FAILURE() << "missed " << miss;
    ForgetTheRun();
}

std::string StandingRoadTest::Stored(const std::string& section, const std::string& key)
{
    std::string value;
    WithProfiles([&](Tandry::ProfileManager& store) {
        // The profile is loaded again on every call, so the value is whatever the store holds now.
        ASSERT_TRUE(store.LoadCurrentProfile());
        value = store.GetString(section, key);
    });
    return value;
}

std::map<std::string, std::string> StandingRoadTest::StoredStates(const std::string& sceneName)
{
    return ReadSavedStates(Stored("Scenes", sceneName));
}

std::vector<std::string> StandingRoadTest::StoredGlenPool()
{
    return ReadPoolReferences(Stored("Pools", "glen"));
}

StandingRoadTest::FolderFiles StandingRoadTest::FilesNow()
{
    FolderFiles files;
    // Only regular files are read, in binary, keyed and ordered by path.
    for (const auto& entry : fs::recursive_directory_iterator(DataFolder())) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path()].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

void StandingRoadTest::PutBackAsKilled(const FolderFiles& files)
{
    // Files that appeared after the snapshot are removed first. Then each snapshot file is
    // rewritten with its recorded bytes, truncating what the exit wrote.
    for (const auto& [path, bytes] : FilesNow())
        if (files.count(path) == 0)
            fs::remove(path);
    for (const auto& [path, bytes] : files) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
}

std::string StandingRoadTest::Seen() const
{
    std::string text;
    for (const std::string& line : watch.Lines())
        text += "  " + line + "\n";
    return text;
}

} // namespace ShellTest
