#include "resources/pak/PakLookup.h"

#include "platform/fs/FolderCache.h"
#include "platform/fs/PathResolver.h"
#include "resources/pak/NormalizePakPath.h"
#include "resources/pak/PakInterface.h"

#include <algorithm>
#include <string_view>

namespace Tandry {
namespace {

constexpr const char* kReadMode = "rb";

std::string JoinOnDisk(const std::string& folder, const std::string& entry)
{
    if (folder == ".")
        return entry;
    if (folder == "/")
        return folder + entry;
    return folder + '/' + entry;
}

} // namespace

PakFileHandle* PakLookup::Open(const std::string& name)
{
    PakInterface* pak = GetSharedPakInterface();
    if (pak == nullptr)
        return MayBeOnDisk(name) ? PakFileHandle::OpenLoose(name, kReadMode) : nullptr;
    return pak->OpenInOrder(name, kReadMode, [this, pak](const std::string& candidate) {
        return MayOpen(*pak, candidate);
    });
}

bool PakLookup::MayOpen(const PakInterface& pak, const std::string& name)
{
    return pak.Records().contains(NormalizePakPath(name)) || MayBeOnDisk(name);
}

bool PakLookup::MayBeOnDisk(const std::string& name)
{
    // The system reads a name only up to a NUL, which the resolver does not.
    if (name.find('\0') != std::string::npos)
        return true;
    // Opening for reading tries this spelling, then the resolver's: both lie
    // in the folder the resolver finds for the parent, under a name that
    // equals the last component in some letter case.
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!Platform::PathResolver::IsNormal(path))
        path = Platform::PathResolver::Normalize(path);
    const size_t slash = path.rfind('/');
    const std::string_view leaf = slash == std::string::npos ? std::string_view(path)
                                                             : std::string_view(path).substr(slash + 1);
    if (leaf.empty() || leaf == "." || leaf == "..")
        return true;
    const Folder& folder = FolderOf(slash == std::string::npos ? std::string(".")
                                    : slash == 0             ? std::string("/")
                                                             : path.substr(0, slash));
    if (folder.kind != FolderKind::Listed)
        return folder.kind == FolderKind::Unknown;
    return folder.listing->Match(leaf) != nullptr;
}

const PakLookup::Folder& PakLookup::FolderOf(const std::string& path)
{
    if (auto it = mFolders.find(path); it != mFolders.end())
        return it->second;
    // Mostly the folder exists as written: one look at it.
    if (auto listing = Platform::FolderCache::Get(path))
        return Remember(path, {FolderKind::Listed, path, std::move(listing)});
    if (path == "." || path == "/")
        return Remember(path, {});

    // Else down from the root, a component at a time, as the resolver goes.
    const bool absolute = path[0] == '/';
    const Folder* folder = &FolderOf(absolute ? "/" : ".");
    for (size_t start = absolute ? 1 : 0;;) {
        const size_t found = path.find('/', start);
        const size_t end = found == std::string::npos ? path.size() : found;
        std::string prefix = path.substr(0, end);
        auto it = mFolders.find(prefix);
        if (it == mFolders.end()) {
            Folder next = Step(*folder, std::string_view(path).substr(start, end - start), prefix, end == path.size());
            it = mFolders.emplace(std::move(prefix), std::move(next)).first;
        }
        // References to the map's elements outlive later insertions.
        folder = &it->second;
        if (end == path.size())
            return *folder;
        start = end + 1;
    }
}

const PakLookup::Folder& PakLookup::Remember(const std::string& path, Folder folder)
{
    return mFolders.insert_or_assign(path, std::move(folder)).first->second;
}

PakLookup::Folder PakLookup::Step(const Folder& parent, std::string_view component, const std::string& path,
                                  bool lookedAt)
{
    if (parent.kind != FolderKind::Listed)
        return {parent.kind, {}, nullptr};
    const std::string* entry = parent.listing->Match(component);
    if (entry == nullptr)
        return {FolderKind::Missing, {}, nullptr};
    std::string onDisk = JoinOnDisk(parent.onDisk, *entry);
    // An entry that cannot be listed (a file, or a folder this process may
    // not read but may still open files in) leaves only opening to tell.
    if (lookedAt && onDisk == path)
        return {};
    if (auto listing = Platform::FolderCache::Get(onDisk))
        return {FolderKind::Listed, std::move(onDisk), std::move(listing)};
    return {};
}

} // namespace Tandry
