// Names as data gives them, looked up through a PakLookup: the input builds a
// small tree of files and folders whose names collide in letter case, a pack,
// an alias and a prefix folder, then names to open. Each name must open the
// file PakOpen opens (each file holds its own path), or nothing when PakOpen
// opens nothing, through a lookup of its own and through one shared by all.
#include "tests/fuzz/FuzzBytes.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tests/fuzz/ImageFuzzPack.h"
#include "tests/resources/pak/PakReadAndClose.h"

#include "platform/fs/FolderCache.h"
#include "resources/pak/NormalizePakPath.h"
#include "resources/pak/PakFile.h"
#include "resources/pak/PakLookup.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char* const kParts[] = {"a", "A", "b.png", "B.PNG", "b.Png", "c", "..", ".", ""};

// Mostly parts that collide, now and then raw bytes (separators, NULs,
// anything) as data might hold them.
std::string Component(FuzzBytes& in)
{
    const uint8_t kind = in.Byte();
    if (kind < 224)
        return kParts[kind % std::size(kParts)];
    std::string raw;
    for (int n = in.Range(0, 6); n > 0; --n)
        raw += static_cast<char>(in.Byte());
    return raw;
}

// Files are made with '/' only; names asked for use either separator.
std::string Name(FuzzBytes& in, bool forDisk = false)
{
    std::string name = in.Bool() ? "t" : "T";
    for (int depth = in.Range(1, 4); depth > 0; --depth)
        name += (forDisk || in.Bool() ? "/" : "\\") + Component(in);
    return name;
}

// A path made before, spelled again in other letter cases and separators.
std::string Respelled(FuzzBytes& in, const std::string& path)
{
    std::string name = path;
    for (char& c : name) {
        if (!in.Bool())
            continue;
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        else if (c == '/')
            c = '\\';
    }
    return name;
}

void RemoveTrees()
{
    std::error_code ignored;
    std::filesystem::remove_all("t", ignored);
    std::filesystem::remove_all("T", ignored);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzScratchFolder inside;
    RemoveTrees();
    Platform::FolderCache::Reset();
    FuzzBytes in(data, size);

    // Files on the way, each holding its own path; a name a folder took, or
    // that the system refuses, is passed over.
    std::error_code ignored;
    std::vector<std::string> made;
    for (int files = in.Range(0, 12); files > 0; --files) {
        const std::string path = Name(in, true);
        const std::filesystem::path file(path);
        // Only inside the tree, and only names the system takes as written.
        if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos ||
            path.find("..") != std::string::npos)
            continue;
        std::filesystem::create_directories(file.parent_path(), ignored);
        if (std::filesystem::exists(file, ignored))
            continue;
        std::ofstream(file, std::ios::binary) << path;
        made.push_back(path);
    }
    std::vector<Tandry::PakWriteEntry> members;
    for (int count = in.Range(0, 3); count > 0; --count) {
        const std::string member = Name(in);
        members.push_back(Tandry::PakWriteEntry::FromBytes(member, std::vector<uint8_t>(member.begin(), member.end())));
    }
    if (!AddMemoryPack(std::move(members)))
        Tandry::GetSharedPakInterface()->Reset();
    Tandry::PakInterface* pak = Tandry::GetSharedPakInterface();
    if (in.Bool())
        pak->SetPrefixFolder(Name(in) + "\\");
    if (in.Bool())
        pak->Aliases()[Tandry::NormalizePakPath(Name(in))] = Tandry::NormalizePakPath(Name(in));
    const bool unpublished = in.Bool();
    if (unpublished)
        Tandry::PublishPakInterface(nullptr);

    Tandry::PakLookup shared;
    while (!in.Empty()) {
        const std::string name = !made.empty() && in.Bool() ? Respelled(in, made[in.Byte() % made.size()]) : Name(in);
        const std::string expected = TestSupport::ReadAndClose(Tandry::PakOpen(name));
        Tandry::PakLookup own;
        FuzzCheck(TestSupport::ReadAndClose(own.Open(name)) == expected);
        FuzzCheck(TestSupport::ReadAndClose(shared.Open(name)) == expected);
    }

    if (unpublished)
        Tandry::PublishPakInterface(pak);
    pak->Reset();
    RemoveTrees();
    return 0;
}
