// Loading a scene whole, without its pictures, on the started sample game: a
// fresh scene's Load (the file read from the pack, the parse, the picture
// layer records, the fields, items, states and action groups, "main" opened)
// for the sample's "lamphouse" and "millrace" and for a generated scene of
// 50 KB whose picture folder lists one layer per state, all held in packs.
// Beside each, TinyXML's Parse of the same bytes already in memory. Goal:
// within 3 x. The scene's destruction is timed with its load, and so is the
// deletion of the ambient sound set it released: a set that never played is
// kept in the global list until everything is freed, so without it every
// iteration would leave one more set there, and the release, which walks
// that list, would grow with the iteration count.
#include "bench/game/support/SampleScenes.h"
#include "game/quest/scene/QstScene.h"
#include "game/sound/AmbientSounds.h"
#include "resources/pak/PakFile.h"
#include "resources/pak/PakWriter.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kSceneNames[] = {"lamphouse", "millrace", "generated"};
constexpr size_t kGeneratedBytes = 50 * 1024;
constexpr int kItemsPerField = 6;

// Fields of items, each item with a picture state and a clicked state whose
// actions open a popup, wait and set a state back, until the file holds
// 50 KB; every picture a layer of the folder's "layers.ini".
struct GeneratedScene {
    GeneratedScene()
    {
        xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Scene ambient_sounds=\"moor\">\n";
        ini = "[layers]\nmain/back=0 0 0 0 0 0 0\n";
        for (int f = 0; xml.size() < kGeneratedBytes; ++f) {
            const std::string field = f == 0 ? "main" : "field" + std::to_string(f);
            xml += "    <Field name=\"" + field + "\" mask=\"" + field + "/\">\n";
            for (int i = 0; i < kItemsPerField; ++i) {
                const std::string item = field + "_item" + std::to_string(i);
                const std::string image = field + "/" + item;
                for (const char* state : {"", "_open"})
                    ini += image + state + "=" + std::to_string(i * 90 % 900) + " " + std::to_string(f * 40 % 700) +
                           " 0 0 0 0 " + std::to_string(i + 1) + "\n";
                xml += "        <Item name=\"" + item + "\">\n";
                xml += "            <State name=\"normal\" image=\"" + image + "\">\n";
                xml += "                <OnClick>\n";
                xml += "                    <SetState new_state=\"open\"/>\n";
                xml += "                    <Wait time=\"0.5\">\n";
                xml += "                        <SetState new_state=\"normal\"/>\n";
                xml += "                    </Wait>\n";
                xml += "                </OnClick>\n";
                xml += "            </State>\n";
                xml += "            <State name=\"open\" image=\"" + image + "_open\"/>\n";
                xml += "        </Item>\n";
                ++items;
            }
            xml += "    </Field>\n";
        }
        xml += "</Scene>\n";
    }
    std::string xml;
    std::string ini;
    size_t items = 0;
};

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The sample game with the generated scene in a pack of its own; the bytes
// of the scene's file as the pack holds them.
struct LoadRig {
    explicit LoadRig(const std::string& sceneName) : name(sceneName)
    {
        if (!scenes.Ready())
            return;
        const GeneratedScene generated;
        std::vector<Tandry::PakWriteEntry> entries;
        entries.push_back(Tandry::PakWriteEntry::FromBytes("data\\scenes\\generated.xml", Bytes(generated.xml)));
        entries.push_back(
            Tandry::PakWriteEntry::FromBytes("data\\scenes\\generated\\layers.ini", Bytes(generated.ini)));
        std::vector<uint8_t> pack;
        std::string error;
        if (!Tandry::WritePakToMemory(entries, pack, error) ||
            !Tandry::GetSharedPakInterface()->AddPakMemory("generated.dat", std::move(pack)))
            return;
        const std::unique_ptr<char[]> whole(Tandry::PakReadWholeFile("data\\scenes\\" + name + ".xml"));
        if (whole == nullptr)
            return;
        text = whole.get();
        // One load must give every item, and no box.
        Tandry::QstScene scene(name);
        scene.Load();
        ready = !scene.GetItems().empty() && scene.FindField("main") != nullptr &&
                (name != "generated" || scene.GetItems().size() == generated.items);
    }
    BenchGame::SampleScenes scenes;
    std::string name;
    std::string text;
    bool ready = false;
};

// False, with the row skipped, when the rig is not ready.
bool Started(benchmark::State& state, const LoadRig& rig)
{
    if (!rig.ready) {
        state.SkipWithError("the scene did not load");
        return false;
    }
    state.SetLabel(rig.name);
    return true;
}

void BM_SampleSceneLoad_Scene(benchmark::State& state)
{
    LoadRig rig(kSceneNames[state.range(0)]);
    if (!Started(state, rig))
        return;
    Tandry::AmbientSounds::FreeAll();
    for (auto _ : state) {
        {
            Tandry::QstScene scene(rig.name);
            scene.Load();
            benchmark::DoNotOptimize(scene.GetItems().size());
        }
        Tandry::AmbientSounds::FreeAll();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(rig.text.size()));
}

void BM_SampleSceneLoad_TinyXmlParse(benchmark::State& state)
{
    LoadRig rig(kSceneNames[state.range(0)]);
    if (!Started(state, rig))
        return;
    for (auto _ : state) {
        TiXmlDocument document;
        document.Parse(rig.text.c_str());
        benchmark::DoNotOptimize(document.Error());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(rig.text.size()));
}

} // namespace

// 0 "lamphouse", 1 "millrace", 2 the generated 50 KB scene.
BENCHMARK(BM_SampleSceneLoad_Scene)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SampleSceneLoad_TinyXmlParse)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
