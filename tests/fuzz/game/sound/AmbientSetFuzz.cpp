// Ambient sets on an arbitrary "data/ambient/<name>.ini": the input is the
// file; the set is loaded, started, advanced 500 updates (5 s) over a sound
// manager on the headless mixer, stopped, released, advanced 500 more and
// freed. No more than the 32 instance slots are ever held, and afterwards
// all are free. The mixer renders a quarter of the frames the updates span,
// ten updates' worth at a time: sounds still end, only later in game time
// (so more of them overlap), and the run spends its time in the ambient
// code rather than in mixing.
#include "audio/DSoundManager.h"
#include "audio/SoundBank.h"
#include "audio/SoundInstance.h"
#include "game/app/GameApp.h"
#include "game/sound/AmbientSounds.h"
#include "platform/dsound/DSoundRuntime.h"
#include "platform/headless/HeadlessPlatform.h"
#include "resources/ini/GameIni.h"

#include "tests/fuzz/FuzzBytes.h"
#include "tests/fuzz/FuzzScratchFolder.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>


namespace {

struct World {
    Platform::HeadlessPlatform* platform = nullptr;
    Tandry::GameApp* game = nullptr;
    Tandry::DSoundManager* manager = nullptr;
};

// A short sound the bank's names play, written once into the scratch folder.
void WriteClick()
{
    std::vector<uint8_t> wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                1, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0, 2, 0, 16, 0, 'd', 'a', 't', 'a'};
    const uint32_t bytes = 2 * 2000;
    for (int shift = 0; shift < 32; shift += 8)
        wav.push_back(static_cast<uint8_t>(bytes >> shift));
    for (uint32_t i = 0; i < bytes; ++i)
        wav.push_back(static_cast<uint8_t>(i * 7));
    std::filesystem::create_directories("data/sound");
    if (FILE* file = std::fopen("data/sound/click.wav", "wb")) {
        std::fwrite(wav.data(), 1, wav.size(), file);
        std::fclose(file);
    }
}

World& Setup()
{
    static World world = [] {
        World made;
        made.platform = &Platform::InstallHeadlessPlatform();
        made.game = new Tandry::GameApp(); // lives until the process ends
        FuzzScratchFolder scratch;
        WriteClick();
        made.manager = new Tandry::DSoundManager(reinterpret_cast<Platform::WindowHandle>(0x40), false);
        Tandry::SoundBank& bank = Tandry::GetUiSoundBank();
        bank.SetSoundManager(made.manager);
        const std::string document = "[sounds]\nwind=click\nbird=click\nwater=click,click\nsilent=\n";
        Tandry::NarrowIniDocument::LoadBytes(document.data(), document.size(), bank.document);
        bank.Preload("wind");
        Tandry::gGameIni.LoadText("[Game]\nAmbientMul=1\n");
        return made;
    }();
    return world;
}

int HeldInstances()
{
    int held = 0;
    for (const auto& entry : Tandry::AmbientSounds::Entries())
        for (const auto& sound : entry.set->sounds)
            held += static_cast<int>(sound->playing.size());
    return held;
}

constexpr int kUpdates = 500;
constexpr int kUpdatesPerRender = 10;
constexpr uint32_t kFramesPerRender = 441 * kUpdatesPerRender / 4;

void Advance(World& world)
{
    for (int i = 1; i <= kUpdates; ++i) {
        Tandry::AmbientSounds::UpdateAll(0.01f);
        FuzzCheck(HeldInstances() <= Tandry::DSoundManager::kInstanceSlots);
        if (i % kUpdatesPerRender == 0)
            world.platform->Audio().Render(kFramesPerRender);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    World& world = Setup();
    FuzzScratchFolder scratch;
    std::filesystem::create_directories("data/ambient");
    if (FILE* file = std::fopen("data/ambient/fuzz.ini", "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    Tandry::AmbientSet* set = Tandry::AmbientSounds::Load("fuzz");
    Tandry::AmbientSet::Preload(set);
    Tandry::AmbientSet::Start(set);
    Advance(world);
    Tandry::AmbientSet::Stop(set);
    Tandry::AmbientSounds::Release(set);
    Advance(world);
    Tandry::AmbientSounds::FreeAll();
    std::vector<Tandry::SoundInstance*> taken;
    const int id = world.manager->LoadSoundFile("data\\sound\\click");
    while (Tandry::SoundInstance* instance = world.manager->NewSoundInstance(id))
        taken.push_back(instance);
    FuzzCheck(taken.size() == static_cast<size_t>(Tandry::DSoundManager::kInstanceSlots));
    for (Tandry::SoundInstance* instance : taken)
        instance->Discard();
    std::filesystem::remove("data/ambient/fuzz.ini");
    // The runtime's call log would grow over the run, which libFuzzer takes
    // for a leak and stops looking for real ones.
    Platform::DSoundRuntime::Get().ClearCallLog();
    return 0;
}
