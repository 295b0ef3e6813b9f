// A scene's saved state from any bytes, as a player's profile hands it over:
// the bytes are restored into a small copy of the sample's lamphouse, which
// is saved, restored again and saved again: the two saves are the same text.
// Every report is one box.
#include "game/quest/field/QstField.h"
#include "game/quest/scene/QstScene.h"

#include "tests/fuzz/FuzzBytes.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tests/fuzz/game/quest/scene/FuzzLamphouse.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstalledFuzzPlatform().ForgetRecords();
    FuzzScratchFolder scratch;
    if (!FuzzQuest::AddLamphousePack())
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        Tandry::QstScene* scene = Tandry::GetQstGameControllerScene().GetSceneByName("lamphouse");
        FuzzCheck(scene->GetTopField() != nullptr);
        scene->LoadStateText(text);
        const std::string first = scene->SaveStateText();
        // A restore over open popups leaves exactly the saved ones.
        scene->LoadStateText(first);
        scene->LoadStateText(first);
        const std::string second = scene->SaveStateText();
        FuzzCheck(first == second);
        FuzzCheck(scene->GetTopField() != nullptr && scene->GetDrawnFields().front()->name == "main");
        for (int update = 0; update < 3; ++update)
            scene->UpdateScene(0.01f);
    }
    FuzzQuest::ForgetScenes();
    return 0;
}
