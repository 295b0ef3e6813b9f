// A diary record added by a scene over any notebook a profile holds: the
// first line of the input names the record (letters and digits; "7"
// otherwise), the rest is the profile's [Notebook] value of the lamphouse's
// cluster. The player data reads it, the small lamphouse adds the record,
// and the entry must hold it once, on a spread worked out here from the page
// counts as read, and save and read back the same.
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/PlayerInfo.h"
#include "game/profiles/ProfileManager.h"
#include "game/quest/scene/QstScene.h"
#include "resources/ini/GameIni.h"

#include "tests/fuzz/FuzzBytes.h"
#include "tests/fuzz/FuzzProfile.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tests/fuzz/game/quest/scene/FuzzLamphouse.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

constexpr char kCluster[] = "moor";

void Setup()
{
    static const bool done = [] {
        InstalledFuzzPlatform();
        Tandry::gGameIni.LoadText("[Clusters]\nmoor=lamphouse\n");
        UseFuzzProfile();
        return true;
    }();
    (void)done;
}

bool IsRecordId(const std::string& text)
{
    return !text.empty() && text.size() <= 8 &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// The spread that shows a record starting on this page (counted from 1):
// the left page of its pair, 0-based, as far as an int reaches.
int SpreadOf(int64_t page)
{
    if (page <= 2)
        return 0;
    const int64_t left = page % 2 != 0 ? page - 1 : page - 2;
    return left < INT_MAX ? static_cast<int>(left) : INT_MAX - 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Setup();
    InstalledFuzzPlatform().ForgetRecords();
    FuzzScratchFolder scratch;
    if (!FuzzQuest::AddLamphousePack())
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = text.find('\n');
    const std::string firstLine = text.substr(0, lineEnd);
    const std::string recordId = IsRecordId(firstLine) ? firstLine : "7";
    const std::string stored = lineEnd != std::string::npos ? text.substr(lineEnd + 1) : text;

    Tandry::ProfileManager& store = Tandry::GetProfileManager();
    FuzzCheck(store.LoadCurrentProfile());
    store.SetValue("Main", "Notebook", kCluster);
    store.SetValue("Notebook", kCluster, stored);
    {
        Tandry::PlayerInfo& player = Tandry::GetGameControllerCommon().GetPlayerInfo();
        player.Load();
        const Tandry::NotebookEntry before = player.notebooks[kCluster];
        int64_t firstPage = 1;
        bool listed = false;
        for (const Tandry::NotebookRecord& record : before.records) {
            FuzzCheck(record.pages >= Tandry::NotebookRecord::kMinPages &&
                      record.pages <= Tandry::NotebookRecord::kMaxPages);
            firstPage += record.pages;
            listed = listed || record.name == recordId;
        }

        Tandry::QstScene* scene = Tandry::GetQstGameControllerScene().GetSceneByName("lamphouse");
        FuzzCheck(scene != nullptr && scene->GetClusterName() == kCluster);
        scene->AddBookRecord(recordId);
        const Tandry::NotebookEntry& after = player.notebooks[kCluster];
        if (listed) {
            FuzzCheck(after.ToText() == before.ToText());
        } else {
            FuzzCheck(after.records.size() == before.records.size() + 1);
            FuzzCheck(after.records.back().name == recordId && after.records.back().pages == 1);
            FuzzCheck(after.spread == SpreadOf(firstPage));
            FuzzCheck(after.newRecord);
        }

        // Saved and read again, the entry is the same.
        const std::string written = after.ToText();
        player.Save();
        player.Load();
        FuzzCheck(player.notebooks[kCluster].ToText() == written);
    }
    store.RemoveSection("Notebook");
    FuzzQuest::ForgetScenes();
    return 0;
}
