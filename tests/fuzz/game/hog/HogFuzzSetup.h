// What the hidden-object fuzz targets share: a scratch game folder with a
// profile, a widget host that gives a 4 x 4 picture for every path, the
// checks every chosen or restored item list must pass, and the end of an
// input, which puts back what the input added to the process's state.
#pragma once

#include "game/hog/TPaintElement.h"
#include "game/hog/TPicture.h"
#include "game/profiles/ProfileManager.h"
#include "platform/fs/FolderCache.h"
#include "resources/ini/LangTable.h"
#include "util/StringUtils.h"

#include "tests/fuzz/FuzzBytes.h"
#include "tests/fuzz/FuzzHeadlessPlatform.h"
#include "tests/fuzz/FuzzProfile.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tests/widgets/FakeWidgetHost.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace HogFuzz {

struct World {
    FuzzHeadlessPlatform* platform = nullptr;
    Tandry::FakeWidgetHost host;
};

inline World& Setup()
{
    static World* const world = [] {
        auto* made = new World(); // lives until the process ends
        auto platform = std::make_unique<FuzzHeadlessPlatform>();
        made->platform = platform.get();
        Platform::InstallPlatform(std::move(platform));
        UseFuzzProfile();
        std::filesystem::create_directories(FuzzScratchFolder::Path() / "res");
        made->host.make = [](const std::string&, Tandry::DDImage& image) {
            image.Create(4, 4);
            uint32_t* bits = image.GetBits();
            for (int i = 0; i < 16; ++i)
                bits[i] = i % 3 == 0 ? 0x00000000u : 0xFF446688u;
            return true;
        };
        return made;
    }();
    return *world;
}

// What an input leaves in the process goes with it, so that every input
// allocates no more than it frees and libFuzzer keeps looking for leaks.
inline void EndInput(World& world)
{
    world.host.paths.clear();
    world.host.commits.clear();
    world.platform->ForgetRecords();
    Tandry::ResetLangTableForTests();
    Platform::FolderCache::Reset();
}

// No element is listed twice, and every record counts the listed elements
// that carry its text.
inline void CheckLists(Tandry::TPicture& picture, bool countsMatch)
{
    std::vector<Tandry::TPaintElement*> listed = picture.GetElements();
    std::sort(listed.begin(), listed.end());
    FuzzCheck(std::adjacent_find(listed.begin(), listed.end()) == listed.end());
    if (!countsMatch)
        return;
    for (const Tandry::TNotepad::TRecord& record : picture.GetNotepad().GetRecords()) {
        const auto carriers = std::count_if(picture.GetElements().begin(), picture.GetElements().end(),
                                            [&record](const Tandry::TPaintElement* element) {
                                                return element->itemText == record.itemText;
                                            });
        FuzzCheck(carriers == record.count);
    }
}

} // namespace HogFuzz
