// What the screenshot and image dump tests share: the game's application on
// the real headless display, and a look at the files they leave.
#pragma once

#include "app/TandryAppBase.h"
#include "platform/fs/FileFinder.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/FindData.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace ShotTest {

// The game's names and screen size, so that Init brings the display up.
class ShotApp : public Tandry::TandryAppBase {
public:
    explicit ShotApp(bool autoEnable3D = false)
    {
        mCompanyName = "Hollowmere";
        mProductName = "Moorglen";
        mRegistryKey = "Hollowmere\\Moorglen";
        mWidth = 1024;
        mHeight = 768;
        mAutoEnable3D = autoEnable3D;
    }
};

// The whole file; empty when it cannot be read.
inline std::string FileBytes(const std::string& path)
{
    std::string bytes;
    FILE* file = Platform::OpenFile(path, "rb");
    if (file == nullptr)
        return bytes;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.append(buffer, got);
    std::fclose(file);
    return bytes;
}

inline bool Exists(const std::string& path)
{
    return Platform::GetFileAttributes(path) != Platform::kInvalidFileAttributes;
}

// Every name in the folder but "." and "..", as listed.
inline std::vector<std::string> Listing(const std::string& folder)
{
    std::vector<std::string> names;
    Platform::FindData data;
    std::unique_ptr<Platform::FileFinder> finder = Platform::FileFinder::First(folder + "/*.*", data);
    if (!finder)
        return names;
    do {
        if (data.name != "." && data.name != "..")
            names.push_back(data.name);
    } while (finder->Next(data));
    return names;
}

} // namespace ShotTest
