// Reading a 50 KB scene file whose picture folder's "layers.ini" lists 200
// layers, both pack members held in memory as in the game's data pack:
// - the scene's load (the file read from the pack, the nesting check, the
//   parse, the picture layer records and the root handle) beside TinyXML's
//   Parse of the same bytes plus the layout's load of the same "layers.ini"
//   made directly. Goal: the scene within 1.1 x that sum;
// - every attribute of every element read through the handle's readers by
//   its kind (int, float, colour, string) beside TinyXML's Attribute with the
//   C library's strtol, strtod and strtoul (base 16). Goal: within 1.3 x.
#include "game/layouts/GuiLayout.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/xml/XmlElement.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessPlatform.h"
#include "resources/pak/PakFile.h"
#include "resources/pak/PakInterface.h"
#include "resources/pak/PakWriter.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kSceneName = "bench";
const char* const kScenePath = "data\\scenes\\bench.xml";
const char* const kPictureFolder = "data\\scenes\\bench\\";
constexpr size_t kSceneBytes = 50 * 1024;
constexpr int kLayers = 200;

enum class Kind { Int, Float, Color, String };

// Every attribute name of the file and how its loader reads it.
struct AttributeKind {
    const char* name;
    Kind kind;
};
const AttributeKind kKinds[] = {
    {"name", Kind::String},  {"image", Kind::String}, {"sound", Kind::String}, {"text", Kind::String},
    {"x", Kind::Int},        {"y", Kind::Int},        {"layer", Kind::Int},    {"count", Kind::Int},
    {"alpha", Kind::Float},  {"scale", Kind::Float},  {"time", Kind::Float},   {"color", Kind::Color},
};

Kind KindOf(const char* name)
{
    for (const AttributeKind& entry : kKinds)
        if (std::strcmp(entry.name, name) == 0)
            return entry.kind;
    return Kind::String;
}

// Fields of items of states, with action groups on the items, as a scene
// file nests them, repeated until the file holds 50 KB.
std::string MakeSceneText()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Scene name=\"bench\" color=\"FF2B0E00\">\n";
    for (int f = 0; xml.size() < kSceneBytes; ++f) {
        const std::string field = "field" + std::to_string(f);
        xml += "  <Field name=\"" + field + "\" x=\"" + std::to_string(f * 37 % 1024) + "\" y=\"" +
               std::to_string(f * 53 % 768) + "\" layer=\"" + std::to_string(f % 7) + "\">\n";
        for (int i = 0; i < 4; ++i) {
            const std::string item = field + "_item" + std::to_string(i);
            xml += "    <Item name=\"" + item + "\" x=\"" + std::to_string(i * 21 - 40) + "\" y=\"" +
                   std::to_string(i * 13) + "\" alpha=\"0." + std::to_string(i * 2 + 1) + "\" scale=\"1." +
                   std::to_string(i * 25) + "\" color=\"80FF" + std::to_string(10 + i * 11) + "00\">\n";
            xml += "      <State name=\"normal\" image=\"" + item + "_normal\" count=\"" + std::to_string(i + 1) +
                   "\"/>\n";
            xml += "      <State name=\"open\" image=\"" + item + "_open\" sound=\"creak" + std::to_string(i) +
                   "\" time=\"" + std::to_string(i) + ".75\"/>\n";
            xml += "      <OnClick name=\"" + item + "_click\">\n";
            xml += "        <Message text=\"It is locked.\" time=\"2.5\" color=\"FFFFF398\"/>\n";
            xml += "        <UseAction name=\"" + field + "_open\"/>\n";
            xml += "      </OnClick>\n";
            xml += "    </Item>\n";
        }
        xml += "  </Field>\n";
    }
    xml += "</Scene>\n";
    return xml;
}

// The painted picture's layers, in no order of layer number.
std::string MakeLayersText()
{
    std::string ini = "[layers]\n";
    for (int i = 0; i < kLayers; ++i)
        ini += "layer" + std::to_string(i) + "=" + std::to_string(i * 5 % 1024) + " " + std::to_string(i * 3 % 768) +
               " 0 0 0 0 " + std::to_string(i * 7 % 11) + "\n";
    return ini;
}

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The headless platform and a pack in memory holding the scene file and its
// picture folder's "layers.ini". Nothing is written to disk.
class Rig {
public:
    Rig()
    {
        Platform::InstallPlatform(std::make_unique<Platform::HeadlessPlatform>());
        sceneText = MakeSceneText();
        std::vector<Tandry::PakWriteEntry> entries;
        entries.push_back(Tandry::PakWriteEntry::FromBytes(kScenePath, Bytes(sceneText)));
        entries.push_back(
            Tandry::PakWriteEntry::FromBytes(std::string(kPictureFolder) + "layers.ini", Bytes(MakeLayersText())));
        std::vector<uint8_t> pack;
        std::string error;
        Tandry::PakInterface* pak = Tandry::GetSharedPakInterface();
        pak->Reset();
        ready = Tandry::WritePakToMemory(entries, pack, error) && pak->AddPakMemory("scene.dat", std::move(pack));
    }
    ~Rig()
    {
        Tandry::GetSharedPakInterface()->Reset();
        Platform::ResetPlatform();
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    bool ready = false;
    std::string sceneText;
};

// The file's reading up to the root handle: what the reference does. The
// root's own loading (ambient set, items, fields) is not timed here.
class FileOnlyScene : public Tandry::QstScene {
public:
    using QstScene::QstScene;

protected:
    bool LoadRoot(Tandry::XmlElement&) override { return true; }
};

void BM_SceneLoad_Scene(benchmark::State& state)
{
    Rig rig;
    FileOnlyScene scene(kSceneName);
    if (!rig.ready || !scene.LoadSceneFile() || scene.GetPicture().layers.size() != kLayers) {
        state.SkipWithError("the scene did not load");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.LoadSceneFile());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(rig.sceneText.size()));
}

// The reference: TinyXML's parse of the bytes already in memory and the
// layout's load of the same "layers.ini", in the same pass.
void BM_SceneLoad_ParsePlusLayout(benchmark::State& state)
{
    Rig rig;
    if (!rig.ready) {
        state.SkipWithError("the pack could not be made");
        return;
    }
    for (auto _ : state) {
        TiXmlDocument document;
        document.Parse(rig.sceneText.c_str());
        const Tandry::GuiLayout layout(kPictureFolder, false);
        if (document.Error() || layout.Entries().size() != kLayers) {
            state.SkipWithError("the reference did not load");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(rig.sceneText.size()));
}

// The two halves of the reference alone, to show where the time goes.
void BM_SceneLoad_ParseAlone(benchmark::State& state)
{
    const std::string text = MakeSceneText();
    for (auto _ : state) {
        TiXmlDocument document;
        document.Parse(text.c_str());
        benchmark::DoNotOptimize(document.Error());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_SceneLoad_LayoutAlone(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state) {
        const Tandry::GuiLayout layout(kPictureFolder, false);
        benchmark::DoNotOptimize(layout.Entries().size());
    }
}

// Every element of the parsed file, each with its attributes' names and kinds.
struct ElementPlan {
    TiXmlElement* node;
    std::vector<AttributeKind> attributes;
};

// The attributes of one kind only when only is 0 to 3 (int, float, colour,
// string), of every kind otherwise.
void Plan(TiXmlElement* node, int only, std::vector<ElementPlan>& plan)
{
    ElementPlan entry{node, {}};
    for (const TiXmlAttribute* a = node->FirstAttribute(); a != nullptr; a = a->Next())
        if (only < 0 || static_cast<int>(KindOf(a->Name())) == only)
            entry.attributes.push_back({a->Name(), KindOf(a->Name())});
    plan.push_back(std::move(entry));
    for (TiXmlElement* child = node->FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
        Plan(child, only, plan);
}

// The parsed file and its plan, for the attribute benchmarks.
struct ParsedScene {
    explicit ParsedScene(int only)
    {
        const std::string text = MakeSceneText();
        document.Parse(text.c_str());
        if (TiXmlElement* root = document.RootElement())
            Plan(root, only, plan);
        for (const ElementPlan& element : plan)
            attributes += static_cast<int64_t>(element.attributes.size());
    }
    TiXmlDocument document;
    std::vector<ElementPlan> plan;
    int64_t attributes = 0;
};

bool NoReport(void*, const std::string&, const TiXmlElement*)
{
    return false;
}

void BM_SceneAttributes_Handle(benchmark::State& state)
{
    ParsedScene scene(static_cast<int>(state.range(0)));
    const Tandry::XmlReporter reporter{nullptr, &NoReport};
    const Tandry::Color white(255, 255, 255, 255);
    const std::string none;
    for (auto _ : state) {
        for (const ElementPlan& element : scene.plan) {
            const Tandry::XmlElement handle = Tandry::XmlElement::MakeRoot(reporter, element.node);
            for (const AttributeKind& attribute : element.attributes) {
                switch (attribute.kind) {
                case Kind::Int:
                    benchmark::DoNotOptimize(handle.GetIntAttribute(attribute.name, 0));
                    break;
                case Kind::Float:
                    benchmark::DoNotOptimize(handle.GetFloatAttribute(attribute.name, 0.0f));
                    break;
                case Kind::Color:
                    benchmark::DoNotOptimize(handle.GetColorAttribute(white));
                    break;
                case Kind::String:
                    benchmark::DoNotOptimize(handle.GetStringAttribute(attribute.name, none));
                    break;
                }
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * scene.attributes);
}

// The C library's readers on TinyXML's texts. A string is the text itself,
// or, with copy set, an owned copy of it as the handle's string reader gives
// and as a loader that keeps the name makes.
template <bool copy>
void TimeTinyXmlStrto(benchmark::State& state)
{
    ParsedScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const ElementPlan& element : scene.plan) {
            for (const AttributeKind& attribute : element.attributes) {
                const char* text = element.node->Attribute(attribute.name);
                switch (attribute.kind) {
                case Kind::Int:
                    benchmark::DoNotOptimize(std::strtol(text, nullptr, 10));
                    break;
                case Kind::Float:
                    benchmark::DoNotOptimize(std::strtod(text, nullptr));
                    break;
                case Kind::Color:
                    benchmark::DoNotOptimize(std::strtoul(text, nullptr, 16));
                    break;
                case Kind::String:
                    if constexpr (copy)
                        benchmark::DoNotOptimize(std::string(text));
                    else
                        benchmark::DoNotOptimize(text);
                    break;
                }
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * scene.attributes);
}

void BM_SceneAttributes_TinyXmlStrto(benchmark::State& state)
{
    TimeTinyXmlStrto<false>(state);
}

void BM_SceneAttributes_TinyXmlStrtoCopy(benchmark::State& state)
{
    TimeTinyXmlStrto<true>(state);
}

} // namespace

BENCHMARK(BM_SceneLoad_Scene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneLoad_ParsePlusLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneLoad_ParseAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneLoad_LayoutAlone)->Unit(benchmark::kMicrosecond);
// Argument -1 reads every attribute (the goal's rows); 0 to 3 one kind alone.
BENCHMARK(BM_SceneAttributes_Handle)->DenseRange(-1, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneAttributes_TinyXmlStrto)->DenseRange(-1, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneAttributes_TinyXmlStrtoCopy)->Arg(-1)->Arg(3)->Unit(benchmark::kMicrosecond);
