// The road through the sample's scene files, walked as a player could go:
// from the start scene, every field a reached field opens (its items' clicks
// and uses, its win group), every scene an exit leads to, every hidden-object
// search started and every scene a movie goes on to. Every mini-game of the
// sample must lie on that road, every scene of the game must be reached, and
// the ending must be played in exactly one place, on the road.
#include "tests/game/data/GameFolder.h"

#include <tinyxml.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace GameDataTest;
using Strings = std::set<std::string>;

constexpr const char* kEnding = "mov_22";

// The mini-game kinds the sample shows, one field each.
const Strings kMinigames = {"safe",   "buro",      "door_lock", "lock15", "puzzle",
                            "gorelka", "spy_glass", "musicbox",  "chain",  "mummy"};

// The value of the key in the section of an ini text; empty when absent.
std::string IniValue(const std::string& text, const std::string& section, const std::string& key)
{
    std::istringstream lines(text);
    std::string line;
    bool inSection = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[')
            inSection = line == "[" + section + "]";
        else if (inSection && line.compare(0, key.size() + 1, key + "=") == 0)
            return line.substr(key.size() + 1);
    }
    return std::string();
}

Strings SceneFiles()
{
    const std::vector<std::string> names = SampleSceneNames();
    return Strings(names.begin(), names.end());
}

// The attribute, or empty.
std::string AttributeOf(const TiXmlElement& element, const char* name)
{
    const char* value = element.Attribute(name);
    return value != nullptr ? value : std::string();
}

// What the walk found.
struct WalkedRoad {
    Strings scenes;
    // "scene.field" of every field reached.
    Strings fields;
    // The kind of every mini-game field reached, and where.
    std::map<std::string, Strings> minigames;
    Strings searches;
    Strings movies;
    // Scenes an action leads to that have no file.
    Strings missingScenes;
    // "scene.field" opened but not declared.
    Strings missingFields;
};

class RoadWalk {
public:
    WalkedRoad Walk(const std::string& start)
    {
        std::deque<std::string> scenes{start};
        while (!scenes.empty()) {
            const std::string scene = scenes.front();
            scenes.pop_front();
            if (!mRoad.scenes.insert(scene).second)
                continue;
            WalkScene(scene, scenes);
        }
        return std::move(mRoad);
    }

private:
    void WalkScene(const std::string& scene, std::deque<std::string>& scenes)
    {
        auto document = std::make_unique<TiXmlDocument>();
        const std::string path = (BuiltGameFolder() / "data" / "scenes" / (scene + ".xml")).string();
        const TiXmlElement* root = document->LoadFile(path.c_str()) ? document->FirstChildElement("Scene") : nullptr;
        if (root == nullptr) {
            mRoad.missingScenes.insert(scene);
            return;
        }
        std::map<std::string, const TiXmlElement*> declared;
        for (const TiXmlElement* field = root->FirstChildElement("Field"); field != nullptr;
             field = field->NextSiblingElement("Field"))
            declared[AttributeOf(*field, "name")] = field;
        // The main field shows when the scene does; the rest when opened.
        std::deque<std::string> fields{"main"};
        while (!fields.empty()) {
            const std::string name = fields.front();
            fields.pop_front();
            const auto found = declared.find(name);
            if (found == declared.end()) {
                mRoad.missingFields.insert(scene + "." + name);
                continue;
            }
            if (!mRoad.fields.insert(scene + "." + name).second)
                continue;
            const std::string type = AttributeOf(*found->second, "type");
            if (!type.empty())
                mRoad.minigames[type].insert(scene + "." + name);
            WalkActions(*found->second, fields, scenes);
        }
    }

    // Every action below the element, whatever group holds it.
    void WalkActions(const TiXmlElement& element, std::deque<std::string>& fields, std::deque<std::string>& scenes)
    {
        for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            const std::string tag = child->Value();
            if (tag == "AddPopupField")
                fields.push_back(AttributeOf(*child, "field_name"));
            else if (tag == "ToScene")
                scenes.push_back(AttributeOf(*child, "scene_name"));
            else if (tag == "ToHOG")
                mRoad.searches.insert(AttributeOf(*child, "scene_name"));
            else if (tag == "ToMovie") {
                mRoad.movies.insert(AttributeOf(*child, "movie_name"));
                scenes.push_back(AttributeOf(*child, "next_scene"));
            }
            WalkActions(*child, fields, scenes);
        }
    }

    WalkedRoad mRoad;
};

// Every ToMovie of the ending in every scene file, as "scene.field".
std::vector<std::string> PlacesPlaying(const std::string& movie)
{
    std::vector<std::string> places;
    const std::function<void(const std::string&, const TiXmlNode&, const std::string&)> visit =
        [&](const std::string& scene, const TiXmlNode& element, const std::string& field) {
            for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
                 child = child->NextSiblingElement()) {
                const std::string tag = child->Value();
                if (tag == "ToMovie" && AttributeOf(*child, "movie_name") == movie)
                    places.push_back(scene + "." + field);
                visit(scene, *child, tag == "Field" ? AttributeOf(*child, "name") : field);
            }
        };
    for (const std::string& scene : SceneFiles()) {
        TiXmlDocument document;
        const std::string path = (BuiltGameFolder() / "data" / "scenes" / (scene + ".xml")).string();
        if (document.LoadFile(path.c_str()))
            visit(scene, document, std::string());
    }
    return places;
}

TEST(GameRoadWalkTest, FromTheStartSceneEveryMinigameAndTheOneEndingLieOnTheRoad)
{
    const std::string settings = TestSupport::ReadFile(BuiltGameFolder() / "res" / "game.ini");
    const std::string start = IniValue(settings, "Game", "StartScene");
    ASSERT_EQ(start, "lamphouse");
    EXPECT_EQ(IniValue(settings, "Clusters", "moor"), "lamphouse");

    const WalkedRoad road = RoadWalk().Walk(start);

    EXPECT_TRUE(road.missingScenes.empty()) << *road.missingScenes.begin();
    EXPECT_TRUE(road.missingFields.empty()) << *road.missingFields.begin();
    // No scene of the game lies off the road.
    EXPECT_EQ(road.scenes, SceneFiles());
    Strings kinds;
    for (const auto& [kind, fields] : road.minigames) {
        kinds.insert(kind);
        EXPECT_EQ(fields.size(), 1u) << kind;
    }
    EXPECT_EQ(kinds, kMinigames);
    // The attic's search is behind the study's hatch, and its pictures are there.
    EXPECT_EQ(road.searches, Strings{"attic"});
    EXPECT_TRUE(std::filesystem::exists(BuiltGameFolder() / "data" / "hog" / "attic" / "layers.ini"));
    EXPECT_EQ(road.movies, (Strings{"intro", kEnding}));

    EXPECT_EQ(PlacesPlaying(kEnding), std::vector<std::string>{"crypt.tomb"});
}

} // namespace
