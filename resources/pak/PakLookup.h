// Opens files as PakOpen does, for a caller that tries many names in a few
// folders and expects most of them to be missing: the image loader asks for
// up to eighteen names (extensions and alpha images) to find one picture.
// Each folder on disk is listed once for the lookup's life, through the
// resolver's folder cache, which notices any change made since its last
// listing. A name that no pack holds and that its folder does not list, in
// any letter case, is passed over without opening anything; every other name
// is opened for real, so the file found is always the one PakOpen finds.
// One lookup serves one task on one thread: a file added while it lives may
// be missed by it, never by the next one.
#pragma once

#include "platform/fs/FolderListing.h"
#include "resources/pak/PakFileHandle.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Tandry {

class PakInterface;

class PakLookup {
public:
    // As PakOpen(name, "rb"): a new handle, or null.
    PakFileHandle* Open(const std::string& name);

    // False only when opening name on disk surely fails: its folder or the
    // name itself is missing in every letter case.
    bool MayBeOnDisk(const std::string& name);

private:
    enum class FolderKind { Listed, Missing, Unknown };
    struct Folder {
        FolderKind kind = FolderKind::Unknown;
        std::string onDisk;
        std::shared_ptr<const Platform::FolderListing> listing;
    };

    bool MayOpen(const PakInterface& pak, const std::string& name);
    // The folder at a normalised path, as the resolver would find it.
    const Folder& FolderOf(const std::string& path);
    const Folder& Remember(const std::string& path, Folder folder);
    // The folder named component inside parent; lookedAt when path, its
    // spelling as asked, was already found not to be a folder.
    static Folder Step(const Folder& parent, std::string_view component, const std::string& path, bool lookedAt);

    std::unordered_map<std::string, Folder> mFolders;
};

} // namespace Tandry
