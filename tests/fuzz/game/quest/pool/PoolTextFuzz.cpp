// An inventory pool's saved text from any bytes, as a player's profile hands
// it over, loaded with a small lamphouse present: the pool is laid out on an
// interface layout without pictures, updated, drawn and saved; that text
// loaded into a fresh pool saves the same again.
#include "game/layouts/GuiLayout.h"
#include "game/quest/pool/QstPoolData.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"

#include "tests/fuzz/FuzzBytes.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tests/fuzz/ImageFuzzPack.h"
#include "tests/fuzz/game/quest/scene/FuzzLamphouse.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr char kInterfaceLayers[] = "[layers]\n"
                                    "inventory/inventory=162 656 0 0 0 0 1\n"
                                    "inventory/1=182 672 0 0 0 0 1\n"
                                    "inventory/2=282 672 0 0 0 0 1\n"
                                    "inventory/place=182 672 0 0 0 0 2\n"
                                    "inventory/lowarrow=492 640 0 0 0 0 2\n"
                                    "inventory/lowerline=162 760 0 0 0 0 2\n";

bool AddInterfacePack()
{
    std::vector<Tandry::PakWriteEntry> members;
    members.push_back(Tandry::PakWriteEntry::FromBytes(
        "data\\gui\\interface\\layers.ini",
        std::vector<uint8_t>(kInterfaceLayers, kInterfaceLayers + sizeof kInterfaceLayers - 1)));
    return AddMemoryPack(std::move(members));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstalledFuzzPlatform().ForgetRecords();
    FuzzScratchFolder scratch;
    if (!FuzzQuest::AddLamphousePack() || !AddInterfacePack())
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        Tandry::GuiLayout layout("data/gui/interface/", true);
        Tandry::QstPoolData pool;
        pool.SetLayoutData(&layout);
        pool.Load(text);
        pool.SetLayout();
        FuzzCheck(pool.GetSlots().size() >= 5);
        for (int update = 0; update < 50; ++update)
            pool.UpdatePool(0.01f);
        Tandry::MemoryImage canvas;
        canvas.Create(1024, 768);
        Tandry::Graphics g(&canvas);
        pool.Draw(&g);
        const std::string first = pool.Save();
        Tandry::QstPoolData fresh;
        fresh.Load(first);
        FuzzCheck(fresh.Save() == first);
    }
    FuzzQuest::ForgetScenes();
    return 0;
}
