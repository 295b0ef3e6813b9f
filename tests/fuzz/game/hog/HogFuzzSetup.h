// What the hidden-object fuzz targets share: a scratch game folder with a
// profile, a widget host that gives a 4 x 4 picture for every path, and the
// checks every chosen or restored item list must pass.
#pragma once

#include "game/hog/TPaintElement.h"
#include "game/hog/TPicture.h"
#include "game/profiles/ProfileManager.h"
#include "util/StringUtils.h"

#include "tests/fuzz/FuzzBytes.h"
#include "tests/fuzz/FuzzHeadlessPlatform.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tests/widgets/FakeWidgetHost.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace HogFuzz {

inline void Setup()
{
    static const bool done = [] {
        Platform::InstallPlatform(std::make_unique<FuzzHeadlessPlatform>());
        Tandry::gGameDataDir = Tandry::WidenString(FuzzScratchFolder::Path().string());
        Tandry::gProfilesDir = Tandry::gGameDataDir + L"\\profiles\\";
        std::filesystem::create_directories(FuzzScratchFolder::Path() / "profiles");
        std::filesystem::create_directories(FuzzScratchFolder::Path() / "res");
        Tandry::ProfileManager& store = Tandry::GetProfileManager();
        store.CreateProfile(L"Fuzz");
        store.SelectProfile(L"Fuzz");
        static Tandry::FakeWidgetHost host;
        host.make = [](const std::string&, Tandry::DDImage& image) {
            image.Create(4, 4);
            uint32_t* bits = image.GetBits();
            for (int i = 0; i < 16; ++i)
                bits[i] = i % 3 == 0 ? 0x00000000u : 0xFF446688u;
            return true;
        };
        return true;
    }();
    (void)done;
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
