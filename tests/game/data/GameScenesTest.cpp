// The sample's scenes, read from the built game folder as files, before any
// scene object loads them: every scene file parses and has its picture
// layout, every picture the file names is a layer of that layout and is
// written as the layout's lower-case reader gives it, item pictures lie in
// their field, the masks of one scene are apart, every scene is reachable
// through its cluster, and every state the hint search can point at has its
// text. The one scene file test over the sample: later checks of the same
// data belong here.
#include "tests/game/data/GameFolder.h"
#include "tests/game/data/StartedGame.h"

#include "game/app/GlobalResources.h"
#include "game/layouts/GuiLayout.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/quest/field/QstField.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "game/sound/AmbientSounds.h"
#include "game/quest/scene/QstScene.h"
#include "resources/ini/GameIni.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessDialogs.h"
#include "game/layouts/GuiLayoutEntry.h"
#include "graphics/context/Font.h"
#include "graphics/display/DDImage.h"
#include "resources/ini/IniDocument.h"
#include "resources/ini/IniFile.h"
#include "resources/ini/LangTable.h"
#include "util/Format.h"
#include "util/StringUtils.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace GameDataTest;

// One scene file with its picture layout, as the scene loader reads them.
struct SampleScene {
    std::string name;
    std::unique_ptr<TiXmlDocument> document = std::make_unique<TiXmlDocument>();
    bool parsed = false;
    // The layout's record names, in its order.
    std::vector<std::string> records;

    const TiXmlElement* Root() const { return parsed ? document->RootElement() : nullptr; }
    bool HasRecord(const std::string& record) const
    {
        return std::find(records.begin(), records.end(), record) != records.end();
    }
    bool HasRecordBeginningWith(const std::string& prefix) const
    {
        return std::any_of(records.begin(), records.end(),
                           [&](const std::string& record) { return record.compare(0, prefix.size(), prefix) == 0; });
    }
};

std::string PictureFolder(const std::string& scene)
{
    return "data\\scenes\\" + scene + "\\";
}

SampleScene ReadScene(const std::string& name)
{
    SampleScene scene;
    scene.name = name;
    const std::string text = TestSupport::ReadFile(BuiltGameFolder() / "data" / "scenes" / (name + ".xml"));
    scene.document->Parse(text.c_str());
    scene.parsed = !scene.document->Error();
    Tandry::GuiLayout layout(PictureFolder(name), false);
    for (const auto& entry : layout.Entries())
        scene.records.push_back(entry->name);
    return scene;
}

bool Has(const TiXmlElement& element, const char* attribute)
{
    return element.Attribute(attribute) != nullptr;
}

std::string Value(const TiXmlElement& element, const char* attribute)
{
    const char* value = element.Attribute(attribute);
    return value != nullptr ? value : "";
}

// Every element below and including the given one, in document order.
void ForEachElement(const TiXmlElement& element, const std::function<void(const TiXmlElement&)>& visit)
{
    visit(element);
    for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
        ForEachElement(*child, visit);
}

bool IsLowerCase(const std::string& text)
{
    return std::none_of(text.begin(), text.end(), [](unsigned char c) { return std::isupper(c) != 0; });
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// An animation's mask as the layer reads it: one trailing '/' goes.
std::string AnimMask(const std::string& value)
{
    return !value.empty() && value.back() == '/' ? value.substr(0, value.size() - 1) : value;
}

const char* const kLayerTags[] = {"Image", "Anim", "Particles", "Text", "SeaBack"};

bool IsLayerTag(const std::string& tag)
{
    return std::find(std::begin(kLayerTags), std::end(kLayerTags), tag) != std::end(kLayerTags);
}

class GameScenesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const std::string& name : SampleSceneNames())
            mScenes.push_back(ReadScene(name));
    }
    // Scenes a test loaded go while the game object still stands.
    void TearDown() override
    {
        Tandry::ResetQstGameControllerScene();
        // Released sets wait in the list for an update that never comes.
        Tandry::AmbientSounds::FreeAll();
        Tandry::ResetGameControllerCommon();
        Tandry::ResetGameIni();
    }

    GameFolderCopy mFolder;
    StartedGame mStarted;
    std::vector<SampleScene> mScenes;
};

TEST_F(GameScenesTest, EverySceneParsesAndHasItsPictureLayout)
{
    // The sample has at least its two first scenes.
    std::vector<std::string> names;
    for (const SampleScene& scene : mScenes)
        names.push_back(scene.name);
    for (const char* expected : {"lamphouse", "millrace", "study", "tower", "lookout", "workshop", "crypt"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;

    for (const SampleScene& scene : mScenes) {
        SCOPED_TRACE(scene.name);
        ASSERT_TRUE(scene.parsed) << scene.document->ErrorDesc();
        ASSERT_NE(scene.Root(), nullptr);
        EXPECT_STREQ(scene.Root()->Value(), "Scene");

        // The layout takes the keys of the section current at the end, so
        // the file's first line must open one.
        const fs::path layers = BuiltGameFolder() / "data" / "scenes" / scene.name / "layers.ini";
        ASSERT_TRUE(fs::exists(layers));
        const std::string text = TestSupport::ReadFile(layers);
        EXPECT_EQ(text.substr(0, 1), "[") << "the file begins with its section line";
        EXPECT_FALSE(scene.records.empty());
        for (const std::string& record : scene.records) {
            const fs::path picture = BuiltGameFolder() / "data" / "scenes" / scene.name / (record + ".png");
            EXPECT_TRUE(fs::exists(picture)) << record << " has no picture";
        }
    }
}

// The records are lower case, and the scene file's picture names are compared
// with them byte for byte: any other spelling never finds its picture.
TEST_F(GameScenesTest, EveryPictureTheScenesNameIsALowerCaseLayer)
{
    const char* const exactNames[] = {"image", "exit", "insert_after", "insert_before", "align_layer", "arrow",
                                      "dialog_center"};
    for (const SampleScene& scene : mScenes) {
        SCOPED_TRACE(scene.name);
        ASSERT_NE(scene.Root(), nullptr);
        ForEachElement(*scene.Root(), [&](const TiXmlElement& element) {
            const std::string tag = element.Value();
            for (const char* attribute : exactNames) {
                if (!Has(element, attribute))
                    continue;
                const std::string value = Value(element, attribute);
                EXPECT_TRUE(IsLowerCase(value)) << tag << " " << attribute << "=" << value;
                // A state's "image" may be empty: the state then has no picture of its own.
                if (!(value.empty() && tag == "State")) {
                    EXPECT_TRUE(scene.HasRecord(value)) << tag << " " << attribute << "=" << value;
                }
            }
            for (const char* attribute : {"mask", "anim_mask"}) {
                if (!Has(element, attribute))
                    continue;
                const std::string value = Value(element, attribute);
                EXPECT_TRUE(IsLowerCase(value)) << tag << " " << attribute << "=" << value;
                const std::string prefix = std::string(attribute) == "anim_mask" ? AnimMask(value) : value;
                EXPECT_TRUE(scene.HasRecordBeginningWith(prefix)) << tag << " " << attribute << "=" << value;
            }
        });
    }
}

// A field takes over only the item layers of pictures under its mask; the
// others stay the scene's own, which only the inventory draws.
TEST_F(GameScenesTest, ItemPicturesLieInTheirFieldExceptInventoryPictures)
{
    for (const SampleScene& scene : mScenes) {
        SCOPED_TRACE(scene.name);
        ASSERT_NE(scene.Root(), nullptr);
        for (const TiXmlElement* field = scene.Root()->FirstChildElement("Field"); field != nullptr;
             field = field->NextSiblingElement("Field")) {
            const std::string mask = Value(*field, "mask");
            for (const TiXmlElement* item = field->FirstChildElement("Item"); item != nullptr;
                 item = item->NextSiblingElement("Item")) {
                std::vector<std::string> pictures;
                for (const TiXmlElement* state = item->FirstChildElement("State"); state != nullptr;
                     state = state->NextSiblingElement("State")) {
                    for (const char* attribute : {"image", "exit"})
                        if (!Value(*state, attribute).empty())
                            pictures.push_back(Value(*state, attribute));
                    for (const TiXmlElement* layer = state->FirstChildElement(); layer != nullptr;
                         layer = layer->NextSiblingElement()) {
                        if (!IsLayerTag(layer->Value()))
                            continue;
                        for (const char* attribute : {"image", "insert_after", "insert_before"})
                            if (Has(*layer, attribute))
                                pictures.push_back(Value(*layer, attribute));
                        if (Has(*layer, "anim_mask"))
                            pictures.push_back(AnimMask(Value(*layer, "anim_mask")));
                    }
                }
                for (const std::string& picture : pictures) {
                    EXPECT_TRUE(StartsWith(picture, mask) || StartsWith(picture, "inv/"))
                        << "item " << Value(*item, "name") << ": " << picture << " is outside the mask " << mask;
                }
            }
        }
    }
}

TEST_F(GameScenesTest, EverySceneHasItsMainFieldClusterAndAmbientSet)
{
    Tandry::IniFile gameIni;
    gameIni.Load("res\\game.ini");
    std::vector<std::string> clusters;
    gameIni.GetKeyNames("clusters", clusters);
    std::set<std::string> clustered;
    for (const std::string& cluster : clusters) {
        std::vector<std::string> members;
        gameIni.GetValueList(members, cluster, "clusters");
        for (const std::string& member : members)
            clustered.insert(Tandry::TrimSpaces(member));
    }

    for (const SampleScene& scene : mScenes) {
        SCOPED_TRACE(scene.name);
        ASSERT_NE(scene.Root(), nullptr);
        EXPECT_EQ(clustered.count(scene.name), 1u) << "listed in [Clusters]";
        const std::string ambient = Value(*scene.Root(), "ambient_sounds");
        EXPECT_TRUE(fs::exists(BuiltGameFolder() / "data" / "ambient" / (ambient + ".ini")))
            << "ambient_sounds=" << ambient;

        std::vector<std::string> fieldNames;
        std::vector<std::string> masks;
        for (const TiXmlElement* field = scene.Root()->FirstChildElement("Field"); field != nullptr;
             field = field->NextSiblingElement("Field")) {
            fieldNames.push_back(Value(*field, "name"));
            masks.push_back(Value(*field, "mask"));
        }
        EXPECT_NE(std::find(fieldNames.begin(), fieldNames.end(), "main"), fieldNames.end()) << "a field \"main\"";
        // One picture belongs to one field at most.
        for (size_t i = 0; i < masks.size(); ++i)
            for (size_t j = 0; j < masks.size(); ++j)
                if (i != j) {
                    EXPECT_FALSE(StartsWith(masks[j], masks[i])) << masks[i] << " overlaps " << masks[j];
                }
    }
}

// The diary and the progress bar follow the road: every scene writes one
// record of its own, whose head and text the book's section holds (a text
// missing from it would show as "???" and be added to the table), and the
// scenes' progress steps add up to the bar's parts, so that the bar fills
// at the end of the road and not before. Each cluster keeps a diary of its
// own, so a cluster's scenes write again the records of the clusters listed
// before it, and the diary of the last one, where the road ends, holds every
// record. The sample has no cluster "boat", so every record is read from
// "book_new".
TEST_F(GameScenesTest, EverySceneWritesADiaryRecordWithItsTextsAndTheStepsFillTheBar)
{
    Tandry::WideIniDocument& lang = Tandry::GetLangTable();
    Tandry::IniFile gameIni;
    gameIni.Load("res\\game.ini");
    std::vector<std::string> clusters;
    gameIni.GetKeyNames("clusters", clusters);
    ASSERT_FALSE(clusters.empty());
    std::map<std::string, size_t> clusterOf;
    for (size_t index = 0; index < clusters.size(); ++index) {
        std::vector<std::string> members;
        gameIni.GetValueList(members, clusters[index], "clusters");
        for (const std::string& member : members)
            clusterOf[Tandry::TrimSpaces(member)] = index;
    }
    int steps = 0;
    std::map<std::string, std::vector<std::string>> written;
    std::vector<std::set<std::string>> byCluster(clusters.size());
    for (const SampleScene& scene : mScenes) {
        ASSERT_NE(scene.Root(), nullptr) << scene.name;
        ASSERT_EQ(clusterOf.count(scene.name), 1u) << scene.name;
        ForEachElement(*scene.Root(), [&](const TiXmlElement& element) {
            const std::string tag = element.Value();
            if (tag == "AddProgress")
                ++steps;
            else if (tag == "MsgBook")
                written[scene.name].push_back(Value(element, "record"));
        });
        byCluster[clusterOf[scene.name]].insert(written[scene.name].begin(), written[scene.name].end());
    }
    std::set<std::string> records;
    for (const SampleScene& scene : mScenes) {
        SCOPED_TRACE(scene.name);
        std::vector<std::string> own;
        for (const std::string& record : written[scene.name]) {
            const auto before = byCluster.begin() + static_cast<std::ptrdiff_t>(clusterOf[scene.name]);
            const bool earlier = std::any_of(byCluster.begin(), before, [&record](const std::set<std::string>& cluster) {
                return cluster.count(record) > 0;
            });
            if (!earlier)
                own.push_back(record);
        }
        EXPECT_EQ(own.size(), 1u) << "the scene's diary records";
        for (const std::string& record : own) {
            EXPECT_TRUE(records.insert(record).second) << "record " << record << " is another scene's too";
            const int number = std::atoi(record.c_str());
            EXPECT_GT(number, 0) << record;
            for (const char* key : {"head%02d", "rec%02d"}) {
                const std::string name = Tandry::FormatString(key, number);
                const auto found = lang.FindKey(L"book_new", Tandry::WidenString(name));
                ASSERT_NE(found, Tandry::WideIniDocument::NotFound()) << "[book_new] " << name;
                EXPECT_FALSE(found.GetValue().empty()) << "[book_new] " << name;
            }
        }
    }
    EXPECT_EQ(byCluster.back(), records) << "the last cluster's diary holds every record of the road";
    EXPECT_EQ(static_cast<float>(steps), gameIni.GetFloat("ProgressParts", "game", 0.0f));
}

// Colours are AARRGGBB: a shorter text reads with alpha 0, an invisible layer.
// Names go into the movie request's text form, which does not escape commas.
TEST_F(GameScenesTest, ColoursHaveEightDigitsAndNamesNoComma)
{
    for (const SampleScene& scene : mScenes) {
        SCOPED_TRACE(scene.name);
        ASSERT_NE(scene.Root(), nullptr);
        EXPECT_EQ(scene.name.find(','), std::string::npos);
        ForEachElement(*scene.Root(), [&](const TiXmlElement& element) {
            if (Has(element, "color")) {
                const std::string colour = Value(element, "color");
                EXPECT_TRUE(colour.size() == 8 && std::all_of(colour.begin(), colour.end(), [](unsigned char c) {
                                return std::isxdigit(c) != 0;
                            }))
                    << element.Value() << " color=" << colour;
            }
            for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute != nullptr;
                 attribute = attribute->Next()) {
                const std::string key = attribute->Name();
                const bool naming = key == "name" || key == "next_scene" || key == "target_item" ||
                                    (key.size() > 5 && key.compare(key.size() - 5, 5, "_name") == 0);
                if (naming) {
                    EXPECT_EQ(std::string(attribute->Value()).find(','), std::string::npos)
                        << element.Value() << " " << key << "=" << attribute->Value();
                }
            }
        });
    }
}

// A cut-scene a scene starts is a movie file of the sample, and the scene it
// leads back to is a sample scene: otherwise the board stays black until
// Escape, or the game opens a scene that is not there.
TEST_F(GameScenesTest, EveryMovieAScenePlaysExistsAndLeadsToASampleScene)
{
    const std::vector<std::string> sceneNames = SampleSceneNames();
    // "scene:movie" for every movie a scene plays.
    std::vector<std::string> movies;
    for (const SampleScene& scene : mScenes) {
        SCOPED_TRACE(scene.name);
        ASSERT_NE(scene.Root(), nullptr);
        ForEachElement(*scene.Root(), [&](const TiXmlElement& element) {
            if (std::string(element.Value()) != "ToMovie")
                return;
            const std::string movie = Value(element, "movie_name");
            movies.push_back(scene.name + ":" + movie);
            EXPECT_TRUE(std::filesystem::is_regular_file(BuiltGameFolder() / "res" / "movies" / (movie + ".dat")))
                << movie;
            const std::string next = Value(element, "next_scene");
            EXPECT_NE(std::find(sceneNames.begin(), sceneNames.end(), next), sceneNames.end()) << movie << " -> " << next;
        });
    }
    // The opening in the lamphouse, and the ending in the crypt once its
    // keeper sleeps, each played once: nothing on the way plays the ending
    // early.
    std::sort(movies.begin(), movies.end());
    EXPECT_EQ(movies, (std::vector<std::string>{"crypt:mov_22", "lamphouse:intro"}));
}

// The scenes draw both of the layer kinds' special paths.
TEST_F(GameScenesTest, TheScenesHoldASeaLayerAndADistortedScene)
{
    int seaLayers = 0;
    int distorted = 0;
    for (const SampleScene& scene : mScenes) {
        ASSERT_NE(scene.Root(), nullptr) << scene.name;
        if (Value(*scene.Root(), "distortion") == "1")
            ++distorted;
        ForEachElement(*scene.Root(), [&](const TiXmlElement& element) {
            if (std::string(element.Value()) == "SeaBack")
                ++seaLayers;
        });
    }
    EXPECT_GE(seaLayers, 1);
    EXPECT_GE(distorted, 1);
}

// Suffixes made of the format with 1, 2, ... while the scene has the
// layer (the first always), as the numbered lists of the games are read.
void AddNumbered(std::vector<std::string>& suffixes, const SampleScene& scene, const std::string& mask,
                 const std::vector<const char*>& formats)
{
    for (int number = 1; number == 1 || scene.HasRecord(mask + Tandry::FormatString(formats[0], number)); ++number)
        for (const char* format : formats)
            if (format == formats[0] || scene.HasRecord(mask + Tandry::FormatString(format, number)))
                suffixes.push_back(Tandry::FormatString(format, number));
}

// The picture layers each mini-game takes over, by its field's "type".
std::vector<std::string> ClaimedSuffixes(const std::string& type, const SampleScene& scene, const std::string& mask)
{
    std::vector<std::string> suffixes;
    if (type == "safe") {
        suffixes.push_back("r");
        for (int digit = 0; digit < 10; ++digit)
            suffixes.push_back(Tandry::FormatString("%02d_ac", digit));
    } else if (type == "buro") {
        suffixes.push_back("round/round");
        for (int number = 1; number <= 4; ++number) {
            suffixes.push_back(Tandry::FormatString("round/%02d_ac", number));
            suffixes.push_back(Tandry::FormatString("round/%02d_put", number));
        }
    } else if (type == "door_lock") {
        for (const char* suffix : {"hairpin", "round", "arrow", "01", "02", "03", "04"})
            suffixes.push_back(suffix);
    } else if (type == "puzzle") {
        suffixes.push_back("redy");
        AddNumbered(suffixes, scene, mask, {"parts/%02d"});
    } else if (type == "gorelka") {
        AddNumbered(suffixes, scene, mask, {"parts/part_%02d", "parts/_part_%02d_sh", "parts/part_%02d_alfa"});
        AddNumbered(suffixes, scene, mask, {"gorelka/st_%02d", "gorelka/_st_%02d_sh"});
    }
    return suffixes;
}

// A safe whose combination repeats a digit can never be opened (a pressed
// button takes no second press). A mini-game field is laid out around its
// own layers only, and the layers a game takes are none of them: without a
// layer no game claims it would have no size and take no click.
TEST_F(GameScenesTest, MinigameFieldsHaveAnUnclaimedLayerAndSafesDistinctDigits)
{
    int games = 0;
    for (const SampleScene& scene : mScenes) {
        SCOPED_TRACE(scene.name);
        ASSERT_NE(scene.Root(), nullptr);
        for (const TiXmlElement* field = scene.Root()->FirstChildElement("Field"); field != nullptr;
             field = field->NextSiblingElement("Field")) {
            const std::string type = Value(*field, "type");
            if (type.empty())
                continue;
            ++games;
            const std::string mask = Value(*field, "mask");
            std::vector<std::string> claimed;
            for (const std::string& suffix : ClaimedSuffixes(type, scene, mask))
                claimed.push_back(mask + suffix);
            for (const std::string& layer : claimed)
                EXPECT_TRUE(scene.HasRecord(layer)) << type << " needs " << layer;
            const bool unclaimed = std::any_of(scene.records.begin(), scene.records.end(), [&](const std::string& record) {
                return StartsWith(record, mask) &&
                       std::find(claimed.begin(), claimed.end(), record) == claimed.end();
            });
            EXPECT_TRUE(unclaimed) << Value(*field, "name") << " has no layer of its own";
            if (type == "safe") {
                const std::string combination = Value(*field, "combination");
                std::set<char> digits(combination.begin(), combination.end());
                EXPECT_EQ(digits.size(), combination.size()) << "combination " << combination;
                EXPECT_TRUE(std::all_of(combination.begin(), combination.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; }))
                    << "combination " << combination;
            }
        }
    }
    EXPECT_GE(games, 3);
}

// Every layer element, item, field and tutorial step of the sample loads,
// and every use links, without a single report.
TEST_F(GameScenesTest, EverySceneLoadsAndLinksWithNoReport)
{
    std::string error;
    ASSERT_TRUE(mStarted.LoadResources(error)) << error;
    ASSERT_TRUE(Tandry::BindGlobalResources(mStarted.Resources()));
    Tandry::gGameIni.Load("res\\game.ini");
    auto& dialogs = dynamic_cast<Platform::HeadlessDialogs&>(Platform::GetPlatform().GetDialogs());
    Tandry::QstGameControllerScene& controller = Tandry::GetQstGameControllerScene();
    for (const SampleScene& sample : mScenes)
        controller.GetSceneByName(sample.name);
    for (const SampleScene& sample : mScenes) {
        Tandry::QstScene* scene = controller.GetSceneByName(sample.name);
        scene->LinkItems();
        scene->PrepareHints();
        scene->LoadImages();
        ASSERT_NE(scene->GetTopField(), nullptr) << sample.name;
        EXPECT_EQ(scene->GetTopField()->name, "main");
        EXPECT_FALSE(scene->GetClusterName().empty()) << sample.name;
    }
    for (const auto& box : dialogs.GetBoxes())
        ADD_FAILURE() << Tandry::WideToNarrow(box.caption) << ": " << Tandry::WideToNarrow(box.text);
}

// The incoming uses: OnUse entries naming an item ("<scene>:<item>") and a
// state, as "<scene>:<item>|<state>".
void CollectUses(const SampleScene& scene, std::set<std::string>& usedStates)
{
    ForEachElement(*scene.Root(), [&](const TiXmlElement& element) {
        if (std::string(element.Value()) != "OnUse")
            return;
        std::string target = Value(element, "target_item");
        if (target.find(':') == std::string::npos)
            target = scene.name + ":" + target;
        usedStates.insert(target + "|" + Value(element, "target_item_state"));
    });
}

// What the hint preparation of a state finds, judged from the file alone.
class HintJudge {
public:
    explicit HintJudge(const std::vector<SampleScene>& scenes)
    {
        for (const SampleScene& scene : scenes) {
            if (scene.Root() == nullptr)
                continue;
            ForEachElement(*scene.Root(), [&](const TiXmlElement& element) {
                if (Has(element, "name") && IsActionElement(element))
                    mNamedActions[{scene.name, Value(element, "name")}] = &element;
            });
            CollectUses(scene, mUsedStates);
        }
    }

    // The [Hint] key of a state, or empty when the state gets no hint.
    std::string HintKey(const std::string& scene, const std::string& item, const TiXmlElement& state) const
    {
        const std::string noHint = Has(state, "no_hint") ? Value(state, "no_hint") : "unchecked";
        if (noHint != "unchecked" || !Qualifies(scene, item, state))
            return "";
        const std::string layer = FirstHitLayer(state);
        return layer.empty() ? "" : scene + "." + layer;
    }

private:
    static bool IsActionElement(const TiXmlElement& element)
    {
        const std::string tag = element.Value();
        return tag != "Scene" && tag != "Field" && tag != "Item" && tag != "State" && tag != "VisibleGroup" &&
               !IsLayerTag(tag) && tag != "Tutorial";
    }

    bool Qualifies(const std::string& scene, const std::string& item, const TiXmlElement& state) const
    {
        const TiXmlElement* onClick = state.FirstChildElement("OnClick");
        if (onClick == nullptr)
            return true;
        bool found = false;
        bool needsText = false;
        WalkGroup(scene, *onClick, found, needsText, 0);
        return found || needsText || mUsedStates.count(scene + ":" + item + "|" + Value(state, "name")) != 0;
    }

    // A group's children: a condition anywhere in the group tree sets the
    // found flag; a bubble without text asks the state's own hint text.
    // Nested groups of "Wait", "ToHOG" and "ToMovie" count for neither.
    void WalkGroup(const std::string& scene, const TiXmlElement& group, bool& found, bool& needsText, int depth) const
    {
        if (depth > 32)
            return;
        for (const TiXmlElement* child = group.FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            const std::string tag = child->Value();
            const TiXmlElement* groupElement = child;
            if (tag == "UseAction") {
                const auto named = mNamedActions.find({scene, Value(*child, "name")});
                if (named == mNamedActions.end())
                    continue;
                groupElement = named->second;
            }
            const std::string kind = groupElement->Value();
            if (kind == "CheckState")
                found = true;
            if (kind == "MsgBubble" && Value(*groupElement, "text").empty())
                needsText = true;
            if (kind == "Action" || kind == "CheckState" || kind == "OnClick" || kind == "OnUse")
                WalkGroup(scene, *groupElement, found, needsText, depth + 1);
        }
    }

    // The name of the first layer of the state that is enabled and can be
    // hit: its own picture, its exit picture, then its layer elements.
    static std::string FirstHitLayer(const TiXmlElement& state)
    {
        if (!Value(state, "image").empty())
            return Value(state, "image");
        if (!Value(state, "exit").empty())
            return Value(state, "exit");
        for (const TiXmlElement* layer = state.FirstChildElement(); layer != nullptr;
             layer = layer->NextSiblingElement()) {
            const std::string tag = layer->Value();
            if (!IsLayerTag(tag) || tag == "Particles")
                continue;
            const std::string name = tag == "Anim" ? AnimMask(Value(*layer, "anim_mask")) : Value(*layer, "image");
            // The common attributes first: true exactly for "1", unchanged when absent.
            bool mouseVisible = !Has(*layer, "mouse_visible") || Value(*layer, "mouse_visible") == "1";
            bool disabled = Value(*layer, "disabled") == "1";
            if (tag == "Anim") {
                // Then the picture-name rule of animation masks.
                if (name.size() >= 3 && name.compare(name.size() - 3, 3, "_fx") == 0)
                    mouseVisible = false;
                const size_t slash = name.rfind('/');
                if (slash != std::string::npos && slash + 1 < name.size() && name[slash + 1] == '_')
                    disabled = true;
            }
            if (mouseVisible && !disabled)
                return name;
        }
        return "";
    }

    std::map<std::pair<std::string, std::string>, const TiXmlElement*> mNamedActions;
    std::set<std::string> mUsedStates;
};

// A text reload prepares every state's hint, and a key missing from the
// language table would be written into it: every state that qualifies has
// its text. (A use whose target state is left empty, meaning the target's
// state at link time, is not judged here.)
TEST_F(GameScenesTest, EveryStateThatQualifiesForAHintHasItsText)
{
    Tandry::WideIniDocument& lang = Tandry::GetLangTable();
    const HintJudge judge(mScenes);
    int hinted = 0;
    for (const SampleScene& scene : mScenes) {
        SCOPED_TRACE(scene.name);
        ASSERT_NE(scene.Root(), nullptr);
        ForEachElement(*scene.Root(), [&](const TiXmlElement& item) {
            if (std::string(item.Value()) != "Item")
                return;
            for (const TiXmlElement* state = item.FirstChildElement("State"); state != nullptr;
                 state = state->NextSiblingElement("State")) {
                const std::string key = judge.HintKey(scene.name, Value(item, "name"), *state);
                if (key.empty())
                    continue;
                ++hinted;
                const auto found = lang.FindKey(L"Hint", Tandry::WidenString(key));
                ASSERT_NE(found, Tandry::WideIniDocument::NotFound()) << "[Hint] " << key;
                EXPECT_FALSE(found.GetValue().empty()) << "[Hint] " << key;
            }
        });
    }
    EXPECT_GT(hinted, 0);
}

// The pixels the picture covers at its place on the screen, where its alpha
// is above the limit.
std::set<std::pair<int, int>> Covered(const Tandry::GuiLayoutEntry& entry, uint32_t alphaAbove)
{
    std::set<std::pair<int, int>> covered;
    if (entry.image == nullptr)
        return covered;
    for (int y = 0; y < entry.image->mHeight; ++y)
        for (int x = 0; x < entry.image->mWidth; ++x)
            if ((entry.image->GetPixel(x, y) >> 24) > alphaAbove)
                covered.insert({entry.x + x, entry.y + y});
    return covered;
}

// The pixels of the HUD pictures whose layout names begin with one of the
// prefixes, at their places on the screen.
std::set<std::pair<int, int>> HudPixels(std::initializer_list<const char*> prefixes)
{
    Tandry::GuiLayout hud("data/gui/interface/", true);
    std::set<std::pair<int, int>> pixels;
    for (const auto& entry : hud.Entries())
        for (const char* prefix : prefixes)
            if (StartsWith(entry->name, prefix)) {
                EXPECT_NE(entry->image, nullptr) << entry->name;
                const std::set<std::pair<int, int>> covered = Covered(*entry, 0);
                pixels.insert(covered.begin(), covered.end());
                break;
            }
    return pixels;
}

// Whatever a player has to click in a scene's main view (a state with a
// click, an exit or an item used on it) has at most the given share of its
// pixels among the HUD's: returns how many pictures it judged.
int ExpectNothingToClickUnder(const std::vector<SampleScene>& scenes, const std::set<std::pair<int, int>>& hudPixels,
                              double shareUnder, const char* hudPart)
{
    std::set<std::string> usedStates;
    for (const SampleScene& scene : scenes) {
        EXPECT_NE(scene.Root(), nullptr) << scene.name;
        if (scene.Root() != nullptr)
            CollectUses(scene, usedStates);
    }

    int checked = 0;
    for (const SampleScene& scene : scenes) {
        if (scene.Root() == nullptr)
            continue;
        SCOPED_TRACE(scene.name);
        Tandry::GuiLayout layout(PictureFolder(scene.name), true);
        for (const TiXmlElement* field = scene.Root()->FirstChildElement("Field"); field != nullptr;
             field = field->NextSiblingElement("Field")) {
            if (Value(*field, "name") != "main")
                continue;
            for (const TiXmlElement* item = field->FirstChildElement("Item"); item != nullptr;
                 item = item->NextSiblingElement("Item")) {
                const std::string itemName = Value(*item, "name");
                for (const TiXmlElement* state = item->FirstChildElement("State"); state != nullptr;
                     state = state->NextSiblingElement("State")) {
                    const bool clicked = state->FirstChildElement("OnClick") != nullptr || Has(*state, "exit") ||
                                         usedStates.count(scene.name + ":" + itemName + "|" + Value(*state, "name")) != 0;
                    if (!clicked)
                        continue;
                    for (const char* attribute : {"image", "exit"}) {
                        const Tandry::GuiLayoutEntry* picture = layout.FindEntry(Value(*state, attribute));
                        if (picture == nullptr)
                            continue;
                        ++checked;
                        const std::set<std::pair<int, int>> shown = Covered(*picture, 10);
                        int under = 0;
                        for (const std::pair<int, int>& pixel : shown)
                            under += static_cast<int>(hudPixels.count(pixel));
                        EXPECT_LE(under, shareUnder * static_cast<double>(shown.size()))
                            << itemName << "." << Value(*state, "name") << " " << picture->name << " has " << under
                            << " of its " << shown.size() << " pixels under " << hudPart;
                    }
                }
            }
        }
    }
    return checked;
}

// The portrait and the compass stand over the scene in its lower corners: a
// covered corner is a door or a safe the player misses.
TEST_F(GameScenesTest, NoThingToClickLiesUnderThePortraitOrTheCompass)
{
    const std::set<std::pair<int, int>> hudPixels = HudPixels({"animated_faces/", "compass/"});
    ASSERT_FALSE(hudPixels.empty());
    EXPECT_GT(ExpectNothingToClickUnder(mScenes, hudPixels, 0.0, "the portrait or the compass"), 10);
}

// The wooden strip at the foot of the screen takes the clicks on its wood,
// its buttons and its progress bar, and the bag takes those on its flap and
// on the bar that rises from it: a way out drawn there can never be used.
// A thing standing on the floor may hide its foot behind the strip, as long
// as most of it shows above.
TEST_F(GameScenesTest, NoThingToClickLiesUnderTheStripAtTheFootOfTheScreen)
{
    const std::set<std::pair<int, int>> hudPixels =
        HudPixels({"interface", "inventory/", "menu/", "book/", "progress/"});
    ASSERT_FALSE(hudPixels.empty());
    EXPECT_GT(ExpectNothingToClickUnder(mScenes, hudPixels, 0.25, "the strip at the foot of the screen"), 10);
}

// A spy glass never runs the field's own update, and that update is what
// gives a field its exit labels, through which alone a click on a way to
// another scene goes: such a way in a spy glass would be drawn and dead.
// The glass sends the player back by itself once its time is up.
TEST_F(GameScenesTest, NoSpyGlassHoldsAWayToAnotherScene)
{
    int glasses = 0;
    for (const SampleScene& scene : mScenes) {
        ASSERT_NE(scene.Root(), nullptr) << scene.name;
        for (const TiXmlElement* field = scene.Root()->FirstChildElement("Field"); field != nullptr;
             field = field->NextSiblingElement("Field")) {
            if (Value(*field, "type") != "spy_glass")
                continue;
            ++glasses;
            for (const TiXmlElement* item = field->FirstChildElement("Item"); item != nullptr;
                 item = item->NextSiblingElement("Item"))
                ForEachElement(*item, [&](const TiXmlElement& element) {
                    const std::string tag = element.Value();
                    EXPECT_FALSE(tag == "ToScene" || tag == "ToMovie" || Has(element, "exit"))
                        << scene.name << ": " << Value(*item, "name") << " leads out of the spy glass by a " << tag;
                });
        }
    }
    EXPECT_GT(glasses, 0);
}

// The lamphouse tutorial's steps that point at the HUD: the arrow's layer,
// the layer its text box centres on and the HUD picture it points at.
struct ArrowAtTheHud {
    const char* arrow;
    const char* box;
    const char* target;
};

const ArrowAtTheHud kArrowsAtTheHud[] = {
    {"tut/arrow_pool", "tut/box_low", "inventory/lowarrow"},
    {"tut/arrow_book", "tut/box_low", "book/book_in"},
};

// An arrow's tip and the way it points: the tutorial's arrows turn
// downwards, so the tip is the middle of the lowest solid row, and the arrow
// points from the middle of its solid pixels through the tip.
struct Pointing {
    double tipX = 0.0;
    double tipY = 0.0;
    double towardsX = 0.0;
    double towardsY = 0.0;
};

Pointing ArrowPointing(const Tandry::GuiLayoutEntry& arrow)
{
    const std::set<std::pair<int, int>> solid = Covered(arrow, 128);
    Pointing pointing;
    if (solid.empty())
        return pointing;
    double sumX = 0.0;
    double sumY = 0.0;
    int lowest = INT_MIN;
    for (const auto& [x, y] : solid) {
        sumX += x;
        sumY += y;
        lowest = std::max(lowest, y);
    }
    int rowSum = 0;
    int rowCount = 0;
    for (const auto& [x, y] : solid)
        if (y == lowest) {
            rowSum += x;
            ++rowCount;
        }
    pointing.tipX = static_cast<double>(rowSum) / rowCount;
    pointing.tipY = lowest;
    const double dx = pointing.tipX - sumX / static_cast<double>(solid.size());
    const double dy = pointing.tipY - sumY / static_cast<double>(solid.size());
    const double length = std::hypot(dx, dy);
    pointing.towardsX = dx / length;
    pointing.towardsY = dy / length;
    return pointing;
}

// The HUD strip is drawn over the scene and its tutorial, so an arrow can
// only point at the bag's flap or the book button from above the strip: its
// tip shows, lies close to the picture it points at, and the arrow's line
// runs through the middle of that picture (the bag is drawn in the middle of
// its flap). The arrow also shows whole beside its text box, which is drawn
// over it.
TEST_F(GameScenesTest, TheTutorialsArrowsPointAtTheBagAndTheBookOfTheHud)
{
    // How far a tip may stop short of the picture it points at.
    constexpr int kShortOf = 28;
    // How far the arrow's line may pass beside the middle of the picture.
    constexpr double kBeside = 8.0;
    Tandry::GuiLayout hud("data/gui/interface/", true);
    const std::set<std::pair<int, int>> hudPixels =
        HudPixels({"interface", "inventory/", "menu/", "book/", "progress/", "compass/", "animated_faces/"});
    Tandry::GuiLayout panel("data/gui/ramka_tutorial/", true);
    Tandry::GuiLayout lamphouse(PictureFolder("lamphouse"), true);
    const Tandry::GuiLayoutEntry* back = panel.FindEntry("_back");
    ASSERT_TRUE(back != nullptr && back->image != nullptr);
    for (const ArrowAtTheHud& step : kArrowsAtTheHud) {
        SCOPED_TRACE(step.arrow);
        const Tandry::GuiLayoutEntry* arrow = lamphouse.FindEntry(step.arrow);
        const Tandry::GuiLayoutEntry* box = lamphouse.FindEntry(step.box);
        const Tandry::GuiLayoutEntry* target = hud.FindEntry(step.target);
        ASSERT_TRUE(arrow != nullptr && arrow->image != nullptr);
        ASSERT_TRUE(box != nullptr && box->image != nullptr);
        ASSERT_TRUE(target != nullptr && target->image != nullptr);

        Tandry::GuiLayoutEntry placedBack = *back;
        placedBack.x = box->x + box->image->mWidth / 2 - back->image->mWidth / 2;
        placedBack.y = box->y + box->image->mHeight / 2 - back->image->mHeight / 2;
        const std::set<std::pair<int, int>> panelPixels = Covered(placedBack, 10);
        int underPanel = 0;
        int underHud = 0;
        for (const std::pair<int, int>& pixel : Covered(*arrow, 10)) {
            underPanel += static_cast<int>(panelPixels.count(pixel));
            underHud += static_cast<int>(hudPixels.count(pixel));
        }
        EXPECT_EQ(underPanel, 0) << "pixels of the arrow under its text box";
        EXPECT_EQ(underHud, 0) << "pixels of the arrow under the HUD";

        const Pointing pointing = ArrowPointing(*arrow);
        const std::set<std::pair<int, int>> targetPixels = Covered(*target, 128);
        double nearest = 1e9;
        for (const auto& [x, y] : targetPixels)
            nearest = std::min(nearest, std::max(std::abs(x - pointing.tipX), std::abs(y - pointing.tipY)));
        EXPECT_LE(nearest, kShortOf) << "the tip at " << pointing.tipX << ", " << pointing.tipY << " stops short of "
                                     << step.target;

        const double middleX = target->x + target->image->mWidth / 2.0;
        const double middleY = target->y + target->image->mHeight / 2.0;
        const double along = (middleX - pointing.tipX) * pointing.towardsX + (middleY - pointing.tipY) * pointing.towardsY;
        const double beside = std::abs((middleX - pointing.tipX) * pointing.towardsY -
                                       (middleY - pointing.tipY) * pointing.towardsX);
        EXPECT_GT(along, 0.0) << "the arrow points away from " << step.target;
        EXPECT_LE(beside, kBeside) << "the arrow's line passes " << beside << " pixels beside the middle of "
                                   << step.target;
    }
}

// A jigsaw's pieces run from 01 without a gap, its neighbour lists name
// only its pieces, and its scatter cloth less the 20 pixels kept on each
// side holds its largest piece, so every loose piece is laid inside it.
TEST_F(GameScenesTest, JigsawPiecesAreNumberedTheirListsNamePiecesAndTheClothHoldsThem)
{
    int jigsaws = 0;
    for (const SampleScene& scene : mScenes) {
        SCOPED_TRACE(scene.name);
        ASSERT_NE(scene.Root(), nullptr);
        for (const TiXmlElement* field = scene.Root()->FirstChildElement("Field"); field != nullptr;
             field = field->NextSiblingElement("Field")) {
            if (Value(*field, "type") != "puzzle")
                continue;
            ++jigsaws;
            const std::string mask = Value(*field, "mask");
            int pieces = 0;
            while (scene.HasRecord(mask + Tandry::FormatString("parts/%02d", pieces + 1)))
                ++pieces;
            EXPECT_GE(pieces, 2);
            for (const std::string& record : scene.records)
                if (StartsWith(record, mask + "parts/")) {
                    const int number = std::atoi(record.c_str() + mask.size() + 6);
                    EXPECT_TRUE(number >= 1 && number <= pieces) << record << " lies past a gap";
                }
            const TiXmlElement* lists = field->FirstChildElement("Sosedi");
            ASSERT_NE(lists, nullptr);
            for (const TiXmlAttribute* list = lists->FirstAttribute(); list != nullptr; list = list->Next()) {
                const int owner = std::atoi(list->Name() + 1);
                EXPECT_TRUE(owner >= 1 && owner <= pieces) << list->Name();
                std::vector<int> named;
                Tandry::ParseIntList(named, list->Value());
                for (const int number : named)
                    EXPECT_TRUE(number >= 1 && number <= pieces) << list->Name() << " names " << number;
            }
            Tandry::GuiLayout layout(PictureFolder(scene.name), true);
            const Tandry::Rect cloth = layout.GetEntryRect(mask + "redy", false);
            for (int number = 1; number <= pieces; ++number) {
                const Tandry::Rect piece = layout.GetEntryRect(mask + Tandry::FormatString("parts/%02d", number), false);
                EXPECT_LE(piece.width, cloth.width - 40) << number;
                EXPECT_LE(piece.height, cloth.height - 40) << number;
            }
        }
    }
    EXPECT_GE(jigsaws, 1);
}


// The scene a state's click leaves for, as the exit labels name it:
// "scene_<name>" or "movie_<name>"; empty when its click stays.
std::string LeaveKey(const TiXmlElement& state)
{
    std::string key;
    for (const TiXmlElement* click = state.FirstChildElement("OnClick"); click != nullptr && key.empty();
         click = click->NextSiblingElement("OnClick"))
        ForEachElement(*click, [&key](const TiXmlElement& element) {
            const std::string tag = element.Value();
            if (key.empty() && tag == "ToScene")
                key = "scene_" + Value(element, "scene_name");
            else if (key.empty() && tag == "ToMovie")
                key = "movie_" + Value(element, "movie_name");
        });
    return key;
}

// The label of every way out, in every field of every scene, is written
// whole inside the window: centred under its exit picture (above it when
// that reaches below y 700), or under the door mark at the middle of the
// state's picture without one.
TEST_F(GameScenesTest, EveryExitLabelLiesInsideTheWindow)
{
    std::string error;
    ASSERT_TRUE(mStarted.LoadResources(error)) << error;
    ASSERT_TRUE(Tandry::BindGlobalResources(mStarted.Resources()));
    Tandry::Font* font = Tandry::FONT_TEXT_BOLD;
    ASSERT_NE(font, nullptr);
    ASSERT_NE(Tandry::IMAGE_CURSOR_DOOR, nullptr);
    const int ascent = font->GetAscent();
    const int descent = font->GetDescent();

    int checked = 0;
    for (const SampleScene& scene : mScenes) {
        ASSERT_NE(scene.Root(), nullptr) << scene.name;
        Tandry::GuiLayout layout(PictureFolder(scene.name), true);
        ForEachElement(*scene.Root(), [&](const TiXmlElement& state) {
            if (std::string(state.Value()) != "State")
                return;
            const std::string key = LeaveKey(state);
            if (key.empty())
                return;
            const bool hasExit = Has(state, "exit");
            const Tandry::GuiLayoutEntry* picture = layout.FindEntry(Value(state, hasExit ? "exit" : "image"));
            if (picture == nullptr || picture->image == nullptr)
                return;
            const int w = picture->image->mWidth;
            const int h = picture->image->mHeight;
            const int tx = picture->x + w / 2;
            int ty = 0;
            if (hasExit) {
                ty = picture->y + h;
                if (ty > 700)
                    ty = picture->y - ascent - 20;
            } else {
                ty = picture->y + h / 2 + Tandry::IMAGE_CURSOR_DOOR->mHeight / 2;
            }
            const std::wstring text = Tandry::GetLangString(key, Tandry::GetLangTable(), L"Scenes");
            const int width = font->StringWidth(text, 1.0f, 1.0f, 0.0f);
            const int left = tx - width / 2;
            const int baseline = ascent + ty + 5;
            ++checked;
            // The dark outline reaches one pixel further on each side.
            EXPECT_TRUE(left - 1 >= 0 && left + width + 1 <= 1024 && baseline - ascent - 1 >= 0 &&
                        baseline + descent + 1 <= 768)
                << scene.name << " " << picture->name << " \"" << Tandry::WideToNarrow(text) << "\" spans x "
                << left << ".." << left + width << ", y " << baseline - ascent << ".." << baseline + descent;
        });
    }
    EXPECT_GE(checked, 10);
}

// How high each scene lies, as the sample's texts tell it: the lamphouse on
// the moor above the glen; the millrace, the study in its mill house and the
// workshop by the race; the tower above the study, its spy glass with it; the
// crypt under the workshop.
const std::map<std::string, int> kSceneHeights = {
    {"lamphouse", 2}, {"millrace", 1}, {"study", 1}, {"workshop", 1}, {"tower", 2}, {"lookout", 2}, {"crypt", 0},
};

// A label that says "Up" or "Down" is read as the way the player goes: an exit
// label is one text for every way into its scene, so it names a direction
// only where every way in goes that way.
TEST_F(GameScenesTest, EveryExitLabelThatNamesADirectionGoesThatWay)
{
    int checked = 0;
    for (const SampleScene& scene : mScenes) {
        ASSERT_NE(scene.Root(), nullptr) << scene.name;
        ForEachElement(*scene.Root(), [&](const TiXmlElement& state) {
            if (std::string(state.Value()) != "State")
                return;
            const std::string key = LeaveKey(state);
            if (!StartsWith(key, "scene_"))
                return;
            const std::string target = key.substr(6);
            const auto from = kSceneHeights.find(scene.name);
            const auto to = kSceneHeights.find(target);
            ASSERT_TRUE(from != kSceneHeights.end() && to != kSceneHeights.end())
                << scene.name << " to " << target << ": how high the scene lies is not known";
            const std::string label =
                Tandry::WideToNarrow(Tandry::GetLangString(key, Tandry::GetLangTable(), L"Scenes"));
            ++checked;
            if (StartsWith(label, "Up ")) {
                EXPECT_GT(to->second, from->second) << scene.name << " to " << target << ": \"" << label << "\"";
            }
            if (StartsWith(label, "Down ")) {
                EXPECT_LT(to->second, from->second) << scene.name << " to " << target << ": \"" << label << "\"";
            }
        });
    }
    EXPECT_GE(checked, 10);
}

// An item that a won close-up puts into the bag (a puzzle's prize, a find
// through the spy glass) arrives with a bubble that says where it came from;
// an item the player picks up, or a hidden-object find with its own dialog,
// needs none.
TEST_F(GameScenesTest, EveryItemACloseUpsWinPutsInTheBagComesWithABubble)
{
    Tandry::WideIniDocument& lang = Tandry::GetLangTable();
    int prizes = 0;
    for (const SampleScene& scene : mScenes) {
        ASSERT_NE(scene.Root(), nullptr) << scene.name;
        ForEachElement(*scene.Root(), [&](const TiXmlElement& win) {
            if (std::string(win.Value()) != "OnWin")
                return;
            std::vector<std::string> items;
            std::vector<std::string> bubbles;
            ForEachElement(win, [&](const TiXmlElement& action) {
                const std::string tag = action.Value();
                if (tag == "ToPool")
                    items.push_back(Value(action, "item"));
                else if (tag == "MsgBubble")
                    bubbles.push_back(Value(action, "text"));
            });
            if (items.empty())
                return;
            prizes += static_cast<int>(items.size());
            EXPECT_FALSE(bubbles.empty()) << scene.name << ": " << items.front() << " reaches the bag without a word";
            for (const std::string& bubble : bubbles)
                EXPECT_NE(lang.FindKey(L"MsgBubble", Tandry::WidenString(bubble)), Tandry::WideIniDocument::NotFound())
                    << scene.name << ": " << bubble;
        });
    }
    EXPECT_GE(prizes, 4);
}

// A tutorial step shown while a close-up is open (a click asked on one of
// its items, or its closing) puts its box beside the close-up's frame, not over
// it. The frame stands 20 pixels left and right of the close-up's pictures
// and 25 above and below them.
TEST_F(GameScenesTest, TutorialBoxesKeepOffTheOpenCloseUp)
{
    Tandry::GuiLayout frame("data/gui/ramka_tutorial/", true);
    const Tandry::GuiLayoutEntry* back = frame.FindEntry("_back");
    ASSERT_TRUE(back != nullptr && back->image != nullptr);
    int checked = 0;
    for (const SampleScene& scene : mScenes) {
        ASSERT_NE(scene.Root(), nullptr) << scene.name;
        const TiXmlElement* tutorial = scene.Root()->FirstChildElement("Tutorial");
        if (tutorial == nullptr)
            continue;
        Tandry::GuiLayout layout(PictureFolder(scene.name), true);
        // Item -> the mask of its field, for fields other than the main one.
        std::map<std::string, std::string> fieldOf;
        for (const TiXmlElement* field = scene.Root()->FirstChildElement("Field"); field != nullptr;
             field = field->NextSiblingElement("Field"))
            if (Value(*field, "name") != "main")
                for (const TiXmlElement* item = field->FirstChildElement("Item"); item != nullptr;
                     item = item->NextSiblingElement("Item"))
                    fieldOf[scene.name + ":" + Value(*item, "name")] = Value(*field, "mask");
        std::string open;
        for (const TiXmlElement* step = tutorial->FirstChildElement(); step != nullptr;
             step = step->NextSiblingElement()) {
            const std::string kind = step->Value();
            const auto found = fieldOf.find(Value(*step, "item_name"));
            if (kind == "Click" && found != fieldOf.end())
                open = found->second;
            else if (kind != "CloseClick")
                open.clear();
            if (open.empty())
                continue;
            bool any = false;
            int left = 0, top = 0, right = 0, bottom = 0;
            for (const auto& entry : layout.Entries()) {
                if (!StartsWith(entry->name, open) || entry->image == nullptr)
                    continue;
                const int r = entry->x + entry->image->mWidth;
                const int b = entry->y + entry->image->mHeight;
                left = any ? std::min(left, entry->x) : entry->x;
                top = any ? std::min(top, entry->y) : entry->y;
                right = any ? std::max(right, r) : r;
                bottom = any ? std::max(bottom, b) : b;
                any = true;
            }
            ASSERT_TRUE(any) << open;
            const Tandry::GuiLayoutEntry* spot = layout.FindEntry(Value(*step, "dialog_center"));
            ASSERT_TRUE(spot != nullptr && spot->image != nullptr) << Value(*step, "dialog_center");
            const int boxLeft = spot->x + spot->image->mWidth / 2 - back->image->mWidth / 2;
            const int boxTop = spot->y + spot->image->mHeight / 2 - back->image->mHeight / 2;
            const int boxRight = boxLeft + back->image->mWidth;
            const int boxBottom = boxTop + back->image->mHeight;
            ++checked;
            EXPECT_TRUE(boxRight <= left - 20 || boxLeft >= right + 20 || boxBottom <= top - 25 ||
                        boxTop >= bottom + 25)
                << scene.name << " " << step->Value() << " " << Value(*step, "lang_id") << ": box " << boxLeft << ","
                << boxTop << ".." << boxRight << "," << boxBottom << " over the close-up " << left - 20 << ","
                << top - 25 << ".." << right + 20 << "," << bottom + 25;
        }
    }
    EXPECT_GE(checked, 1);
}

// A box of a picture's pixels whose alpha is above 10, at its place on the
// screen.
struct DrawnBox {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

DrawnBox ShownBox(const Tandry::GuiLayoutEntry& entry)
{
    const std::set<std::pair<int, int>> shown = Covered(entry, 10);
    DrawnBox box;
    bool any = false;
    for (const auto& [x, y] : shown) {
        box.left = any ? std::min(box.left, static_cast<double>(x)) : x;
        box.top = any ? std::min(box.top, static_cast<double>(y)) : y;
        box.right = any ? std::max(box.right, x + 1.0) : x + 1.0;
        box.bottom = any ? std::max(box.bottom, y + 1.0) : y + 1.0;
        any = true;
    }
    return box;
}

// A way out drawn as a doorway, with the picture of the doorway and the
// exit mark its label draws again over it.
struct DrawnDoorway {
    const char* scene;
    const char* doorway;
    const char* mark;
};

const DrawnDoorway kDrawnDoorways[] = {
    {"workshop", "main/door_open", "main/door_exit"},     {"workshop", "main/tower_stair", "main/tower_exit"},
    {"crypt", "main/workshop_door", "main/workshop_exit"}, {"tower", "main/trapdoor_open", "main/trapdoor_exit"},
    {"tower", "main/study_exit", "main/study_exit"},       {"study", "main/millrace_exit", "main/millrace_exit"},
};

// A way's doorway and exit mark as its scene's layout holds them, each with
// its picture (the test fails when either is missing).
struct LaidOutDoorway {
    explicit LaidOutDoorway(const DrawnDoorway& way)
        : layout(PictureFolder(way.scene), true), doorway(layout.FindEntry(way.doorway)),
          mark(layout.FindEntry(way.mark))
    {
    }
    bool Drawn() const
    {
        return doorway != nullptr && doorway->image != nullptr && mark != nullptr && mark->image != nullptr;
    }
    Tandry::GuiLayout layout;
    const Tandry::GuiLayoutEntry* doorway;
    const Tandry::GuiLayoutEntry* mark;
};

// The exit label draws its way's mark once more, enlarged about the mark
// picture's middle: by a tenth while the label shows, by a fifth under the
// pointer. Either way the mark lies on the doorway: it covers the doorway's
// drawn box, short of none of its edges by more than a few pixels, and it
// stands over its middle rather than beside it.
TEST_F(GameScenesTest, EveryDrawnDoorwaysExitMarkLiesOverTheDoorway)
{
    constexpr double kShortOf = 10.0;
    constexpr double kBeside = 8.0;
    for (const DrawnDoorway& way : kDrawnDoorways) {
        SCOPED_TRACE(std::string(way.scene) + " " + way.mark);
        const LaidOutDoorway laidOut(way);
        ASSERT_TRUE(laidOut.Drawn());
        const Tandry::GuiLayoutEntry* doorway = laidOut.doorway;
        const Tandry::GuiLayoutEntry* mark = laidOut.mark;
        const DrawnBox door = ShownBox(*doorway);
        const DrawnBox drawn = ShownBox(*mark);
        const double cx = mark->x + mark->image->mWidth * 0.5;
        const double cy = mark->y + mark->image->mHeight * 0.5;
        for (const double scale : {1.1, 1.2}) {
            const DrawnBox enlarged{cx + (drawn.left - cx) * scale, cy + (drawn.top - cy) * scale,
                                    cx + (drawn.right - cx) * scale, cy + (drawn.bottom - cy) * scale};
            const std::string seen = "the mark at x " + std::to_string(enlarged.left) + ".." +
                                     std::to_string(enlarged.right) + ", y " + std::to_string(enlarged.top) + ".." +
                                     std::to_string(enlarged.bottom) + " enlarged by " + std::to_string(scale) +
                                     ", the doorway at x " + std::to_string(door.left) + ".." +
                                     std::to_string(door.right) + ", y " + std::to_string(door.top) + ".." +
                                     std::to_string(door.bottom);
            EXPECT_TRUE(enlarged.left <= door.left + kShortOf && enlarged.right >= door.right - kShortOf &&
                        enlarged.top <= door.top + kShortOf && enlarged.bottom >= door.bottom - kShortOf)
                << seen;
            EXPECT_LE(std::abs((enlarged.left + enlarged.right) - (door.left + door.right)) * 0.5, kBeside) << seen;
            EXPECT_LE(std::abs((enlarged.top + enlarged.bottom) - (door.top + door.bottom)) * 0.5, kBeside) << seen;
        }
    }
}

// A mark drawn over a doorway of its own lets that doorway show through
// it: the label draws the mark enlarged, so a solid mark (a copy of the
// doorway, say) would show every edge of the doorway twice, a little apart.
// Its outline may be solid; most of what it covers is not.
TEST_F(GameScenesTest, EveryExitMarkOverADoorwayOfItsOwnLetsTheDoorwayShowThrough)
{
    constexpr double kSolidShare = 0.5;
    int checked = 0;
    for (const DrawnDoorway& way : kDrawnDoorways) {
        if (std::string(way.doorway) == way.mark)
            continue;
        SCOPED_TRACE(std::string(way.scene) + " " + way.mark);
        Tandry::GuiLayout layout(PictureFolder(way.scene), true);
        const Tandry::GuiLayoutEntry* mark = layout.FindEntry(way.mark);
        ASSERT_TRUE(mark != nullptr && mark->image != nullptr);
        const size_t drawn = Covered(*mark, 10).size();
        const size_t solid = Covered(*mark, 200).size();
        ASSERT_GT(drawn, 0u);
        EXPECT_LE(static_cast<double>(solid), kSolidShare * static_cast<double>(drawn))
            << solid << " of the mark's " << drawn << " drawn pixels are solid";
        ++checked;
    }
    EXPECT_GE(checked, 4);
}

// A way out whose exit mark is drawn as an outline around its doorway.
const DrawnDoorway kOutlinedDoorways[] = {
    {"workshop", "main/tower_stair", "main/tower_exit"},
};

// An outline keeps its whole doorway inside it at every size the label
// draws it, from a tenth to a fifth larger than its picture: every solid
// pixel of the doorway lies under a drawn pixel of the enlarged mark, or
// within a pixel of one.
TEST_F(GameScenesTest, AnOutlineExitMarkKeepsItsWholeDoorwayInsideAtEverySizeTheLabelDrawsIt)
{
    for (const DrawnDoorway& way : kOutlinedDoorways) {
        SCOPED_TRACE(std::string(way.scene) + " " + way.mark);
        const LaidOutDoorway laidOut(way);
        ASSERT_TRUE(laidOut.Drawn());
        const Tandry::GuiLayoutEntry* doorway = laidOut.doorway;
        const Tandry::GuiLayoutEntry* mark = laidOut.mark;
        const auto drawnAt = [&mark](int x, int y) {
            return x >= 0 && y >= 0 && x < mark->image->mWidth && y < mark->image->mHeight &&
                   (mark->image->GetPixel(x, y) >> 24) > 10;
        };
        const double cx = mark->x + mark->image->mWidth * 0.5;
        const double cy = mark->y + mark->image->mHeight * 0.5;
        for (int hundredths = 110; hundredths <= 120; ++hundredths) {
            const double scale = hundredths / 100.0;
            int outside = 0;
            std::string first;
            for (int y = 0; y < doorway->image->mHeight; ++y)
                for (int x = 0; x < doorway->image->mWidth; ++x) {
                    if ((doorway->image->GetPixel(x, y) >> 24) <= 128)
                        continue;
                    // The mark's pixel drawn there, in the mark's picture.
                    const double sx = doorway->x + x + 0.5;
                    const double sy = doorway->y + y + 0.5;
                    const int mx = static_cast<int>(std::floor(cx + (sx - cx) / scale)) - mark->x;
                    const int my = static_cast<int>(std::floor(cy + (sy - cy) / scale)) - mark->y;
                    bool covered = false;
                    for (int dy = -1; dy <= 1 && !covered; ++dy)
                        for (int dx = -1; dx <= 1 && !covered; ++dx)
                            covered = drawnAt(mx + dx, my + dy);
                    if (!covered && outside++ == 0)
                        first = std::to_string(doorway->x + x) + "," + std::to_string(doorway->y + y);
                }
            EXPECT_EQ(outside, 0) << "enlarged by " << scale << ": doorway pixels outside the mark, the first at "
                                  << first;
        }
    }
}

// How far a colour lies from the colours between two others, in RGB.
double OffTheBlend(uint32_t colour, uint32_t from, uint32_t to)
{
    double p[3];
    double a[3];
    double d[3];
    for (int c = 0; c < 3; ++c) {
        const int shift = 16 - 8 * c;
        p[c] = (colour >> shift) & 0xFF;
        a[c] = (from >> shift) & 0xFF;
        d[c] = static_cast<double>((to >> shift) & 0xFF) - a[c];
    }
    const double length = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    double t = length > 0.0 ? ((p[0] - a[0]) * d[0] + (p[1] - a[1]) * d[1] + (p[2] - a[2]) * d[2]) / length : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    double off = 0.0;
    for (int c = 0; c < 3; ++c)
        off += (p[c] - a[c] - t * d[c]) * (p[c] - a[c] - t * d[c]);
    return std::sqrt(off);
}

// A view of the lookout's moor: sky, far hill and near hill, and the
// edges between them.
class MoorView {
public:
    explicit MoorView(Tandry::DDImage& picture)
        : mPicture(picture), mSky(picture.GetPixel(0, 0)), mFarHill(picture.GetPixel(10, 500)),
          mNearHill(picture.GetPixel(10, 700))
    {
    }
    // The pixel is sky, hill or an edge between them: nothing stands there.
    bool IsBareMoor(int x, int y) const
    {
        constexpr double kTolerance = 6.0;
        const uint32_t pixel = mPicture.GetPixel(x, y);
        return OffTheBlend(pixel, mSky, mFarHill) <= kTolerance ||
               OffTheBlend(pixel, mFarHill, mNearHill) <= kTolerance;
    }

private:
    Tandry::DDImage& mPicture;
    uint32_t mSky;
    uint32_t mFarHill;
    uint32_t mNearHill;
};

// The spy glass shows through its lens a picture the plain view does not
// show: where the lens finds the well and its key, the plain view shows
// bare moor, not a dim copy of them.
TEST_F(GameScenesTest, TheLookoutsPlainViewShowsNothingOfWhatOnlyTheLensShows)
{
    Tandry::GuiLayout layout(PictureFolder("lookout"), true);
    const Tandry::GuiLayoutEntry* plain = layout.FindEntry("main/back");
    const Tandry::GuiLayoutEntry* lens = layout.FindEntry("main/_back_01");
    ASSERT_TRUE(plain != nullptr && plain->image != nullptr);
    ASSERT_TRUE(lens != nullptr && lens->image != nullptr);
    // Both are drawn at the same place on the screen (the spy glass test
    // checks the lens picture's place).
    ASSERT_EQ(plain->image->mWidth, lens->image->mWidth);
    ASSERT_EQ(plain->image->mHeight, lens->image->mHeight);
    const MoorView plainView(*plain->image);
    const MoorView lensView(*lens->image);
    int hidden = 0;
    int shownPlainly = 0;
    std::string first;
    for (int y = 0; y < lens->image->mHeight; ++y)
        for (int x = 0; x < lens->image->mWidth; ++x) {
            if (lensView.IsBareMoor(x, y))
                continue;
            ++hidden;
            if (plainView.IsBareMoor(x, y))
                continue;
            if (shownPlainly++ == 0)
                first = std::to_string(x) + "," + std::to_string(y);
        }
    EXPECT_GT(hidden, 500) << "the lens shows the well and its key";
    EXPECT_EQ(shownPlainly, 0) << "of " << hidden << " pixels only the lens should show, the first at " << first;
}

// A spy glass has no way back of its own (its field's own update, which
// runs the exit labels and the buttons, does not run, and Escape does not
// close a scene's main field): it takes the player back once its time is
// up. The way into it says so in a bubble.
TEST_F(GameScenesTest, EveryWayIntoASpyGlassSaysThatTheGlassLeadsBackByItself)
{
    std::set<std::string> glasses;
    for (const SampleScene& scene : mScenes) {
        ASSERT_NE(scene.Root(), nullptr) << scene.name;
        for (const TiXmlElement* field = scene.Root()->FirstChildElement("Field"); field != nullptr;
             field = field->NextSiblingElement("Field"))
            if (Value(*field, "name") == "main" && Value(*field, "type") == "spy_glass")
                glasses.insert(scene.name);
    }
    ASSERT_FALSE(glasses.empty());
    Tandry::WideIniDocument& lang = Tandry::GetLangTable();
    int ways = 0;
    for (const SampleScene& scene : mScenes)
        ForEachElement(*scene.Root(), [&](const TiXmlElement& click) {
            if (std::string(click.Value()) != "OnClick")
                return;
            bool intoAGlass = false;
            std::vector<std::string> bubbles;
            ForEachElement(click, [&](const TiXmlElement& action) {
                const std::string tag = action.Value();
                if (tag == "ToScene" && glasses.count(Value(action, "scene_name")) != 0)
                    intoAGlass = true;
                else if (tag == "MsgBubble")
                    bubbles.push_back(Value(action, "text"));
            });
            if (!intoAGlass)
                return;
            ++ways;
            EXPECT_FALSE(bubbles.empty()) << scene.name << ": a way into a spy glass without a word";
            for (const std::string& bubble : bubbles)
                EXPECT_NE(lang.FindKey(L"MsgBubble", Tandry::WidenString(bubble)), Tandry::WideIniDocument::NotFound())
                    << scene.name << ": " << bubble;
        });
    EXPECT_GE(ways, 1);
}

} // namespace
