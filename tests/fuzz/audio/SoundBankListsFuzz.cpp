// Arbitrary bytes as "res\\sounds.ini", the UI sound bank's [sounds] lists of
// comma-separated file names, played and preloaded by every name the input
// holds and by a few it may not, the way boards play them. A fake manager
// loads every file whose name does not end in "x" and fails the rest. Every
// file asked for lies under "data\\sound\\", a name's ids are ones the manager
// handed out, and releasing the bank frees each loaded id exactly once.
#include "audio/SoundBank.h"
#include "resources/ini/IniDocument.h"

#include "tests/app/SoundManagerStub.h"
#include "tests/fuzz/FuzzBytes.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

class LoadingManager : public AppTest::SoundManagerStub {
public:
    int LoadSoundFile(const std::string& name) override
    {
        FuzzCheck(name.rfind("data\\sound\\", 0) == 0);
        if (name.empty() || name.back() == 'x' || loaded.size() >= 5000)
            return -1;
        const int id = static_cast<int>(loaded.size());
        loaded.push_back(name);
        return id;
    }
    void FreeSound(int id) override
    {
        FuzzCheck(id >= 0 && static_cast<size_t>(id) < loaded.size());
        ++freed[id];
    }

    std::vector<std::string> loaded;
    std::map<int, int> freed;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LoadingManager manager;
    Tandry::SoundBank bank;
    bank.SetSoundManager(&manager);
    Tandry::NarrowIniDocument::LoadBytes(data, size, bank.document);

    std::vector<std::string> names = {"buttonPress", "", "missing"};
    auto walk = bank.document.FindSection("sounds");
    if (walk.GetKind() == Tandry::IniKind::Section) {
        walk.SetMask(Tandry::IniKind::Key | Tandry::IniKind::WithinSection);
        for (int kind = walk.Next(); kind == Tandry::IniKind::Key; kind = walk.Next())
            names.push_back(walk.GetKeyName());
    }
    for (const std::string& name : names) {
        bank.Preload(name);
        // No manager instance plays here: the stub makes none.
        bank.Play(name, true, false, true, 0.5, 0.0);
        bank.Play(name, true, false, false, 0.0, 1.0);
    }
    for (const auto& [name, ids] : bank.soundIds) {
        for (int id : ids)
            FuzzCheck(id >= 0 && static_cast<size_t>(id) < manager.loaded.size());
    }
    bank.Release();
    FuzzCheck(bank.soundIds.empty());
    FuzzCheck(manager.freed.size() == manager.loaded.size());
    for (const auto& [id, times] : manager.freed)
        FuzzCheck(times == 1);
    return 0;
}
