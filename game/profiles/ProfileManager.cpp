#include "game/profiles/ProfileManager.h"

#include "game/app/ShellConstants.h"
#include "platform/Platform.h"
#include "platform/debug/DebugOutput.h"
#include "platform/dialog/DialogService.h"
#include "platform/fs/FileFinder.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/PathResolver.h"
#include "platform/fs/SafeWrite.h"
#include "resources/ini/IniCaseCompare.h"
#include "resources/ini/IniStdIFile.h"
#include "resources/pak/FileUtils.h"
#include "util/StringUtils.h"

#include <cstdio>
#include <memory>

namespace Tandry {

std::wstring gGameDataDir{FallbackDataFolder};
std::wstring gProfilesDir{ProfilesFolderPrefix};

void ResetGameFolders()
{
    gGameDataDir = FallbackDataFolder;
    gProfilesDir = ProfilesFolderPrefix;
}

namespace {

bool IsFolder(const std::string& path)
{
    const uint32_t attributes = Platform::GetFileAttributes(path);
    return attributes != Platform::kInvalidFileAttributes && (attributes & Platform::kFileAttributeDirectory) != 0;
}

// The folders were widened byte by byte from the file system's names.
std::string FolderBytes(const std::wstring& folder)
{
    std::string bytes;
    bytes.reserve(folder.size());
    for (const wchar_t c : folder)
        bytes += static_cast<char>(c);
    return bytes;
}

std::string ProfilePath(const std::string& fileName)
{
    return FolderBytes(gProfilesDir) + fileName;
}

std::string DataPath(std::string_view fileName)
{
    return FolderBytes(gGameDataDir) + "\\" + std::string(fileName);
}

// The whole file from disk, never from a pack: a pack must not shadow a
// player's own file.
bool ReadDiskFile(const std::string& path, std::string& bytes)
{
    FILE* file = Platform::OpenFile(path, "rb");
    if (file == nullptr)
        return false;
    bytes.clear();
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, n);
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

constexpr char kMain[] = "Main";
constexpr char kName[] = "Name";
constexpr char kCrc[] = "CRC";

void StoreCrc(NarrowIniDocument& doc)
{
    const uint16_t crc = doc.ComputeCrc16(kCrc);
    doc.FindOrAddKey(doc.FindOrAddSection(kMain), kCrc).SetValue(std::to_string(crc));
}

// The name is read back from the last key "Name" of the first [Main] or any
// later section, so a stray one further on (a damaged or hand-made file)
// would give the file another traveller's name at the next start than the
// one it was written under: only [Main]'s own is kept.
void StoreName(NarrowIniDocument& doc, const std::wstring& name)
{
    NarrowIniDocument::Cursor main = doc.FindOrAddSection(kMain);
    doc.FindOrAddKey(main, kName).SetValue(WideStringToHex(name));
    const int mainIndex = main.GetSectionIndex();
    NarrowIniDocument::Cursor cursor = main;
    cursor.SetMask(IniKind::Key);
    cursor.Next();
    while (cursor.GetKind() != IniKind::None) {
        if (cursor.GetSectionIndex() != mainIndex && AsciiCaseEqual(cursor.GetKeyName(), std::string(kName)))
            cursor = doc.Erase(cursor);
        else
            cursor.Next();
    }
}

// The stored name: the last key "Name" (any case) from the first section
// "Main" to the end of the document, later sections included.
bool FindStoredName(NarrowIniDocument& doc, std::wstring& name)
{
    NarrowIniDocument::Cursor cursor = doc.FindSection(kMain);
    if (cursor == NarrowIniDocument::NotFound())
        return false;
    cursor.SetMask(IniKind::Key);
    bool found = false;
    while (cursor.Next() != IniKind::None) {
        if (AsciiCaseEqual(cursor.GetKeyName(), std::string(kName))) {
            name = HexToWideString(cursor.GetValue());
            found = true;
        }
    }
    return found;
}

// A damaged file and one left empty are told alike, by their file name and,
// when the file still gives it, the player's name.
void TellBadCrc(const std::string& fileName, const std::wstring* name)
{
    std::wstring text = L"Bad CRC: \"" + WidenString(fileName) + L"\"";
    if (name != nullptr)
        text += L" (" + *name + L")";
    Platform::GetPlatform().GetDialogs().MessageBoxW(nullptr, text, L"Error!",
                                                     Platform::MB_OK | Platform::MB_ICONWARNING);
}

} // namespace

void MakeProfileFolders()
{
    for (const std::wstring* folder : {&gGameDataDir, &gProfilesDir}) {
        const std::string path = FolderBytes(*folder);
        if (!IsFolder(path))
            CreateDirectories(path);
    }
}

namespace {

ProfileSaveTroubleCall& SaveTroubleCall()
{
    static ProfileSaveTroubleCall call = nullptr;
    return call;
}

std::unique_ptr<ProfileManager>& Store()
{
    static std::unique_ptr<ProfileManager> store;
    return store;
}

// Runs the final write at exit when ShutdownProfileManager has not (an exit
// through DoExit).
struct ExitWriter {
    ~ExitWriter() { ShutdownProfileManager(); }
};

} // namespace

ProfileManager::ProfileManager()
    : mCurrent(mProfiles.end())
{
    LoadAllProfiles();
    NarrowIniDocument::Load(std::string(GameIniPath), mDefaults);
    SelectFromSettings();
    if (mCurrent == mProfiles.end())
        mCurrent = mProfiles.begin();
}

void ProfileManager::SelectFromSettings()
{
    std::string bytes;
    if (!ReadDiskFile(DataPath(SettingsFileName), bytes))
        return;
    WideIniDocument settings;
    WideIniDocument::LoadBytes(bytes.data(), bytes.size(), settings);
    const WideIniDocument::Cursor found = settings.FindKey(L"Main", L"Profile");
    if (found == WideIniDocument::NotFound())
        return;
    const std::wstring value = found.GetValue();
    if (value.size() > 2 && value.front() == L'"' && value.back() == L'"')
        mCurrent = mProfiles.find(value.substr(1, value.size() - 2));
}

std::set<std::string> ProfileManager::ListFolderFiles() const
{
    std::set<std::string> names;
    Platform::FindData data;
    const std::string pattern = ProfilePath("*" + std::string(ProfileFileExtension));
    if (std::unique_ptr<Platform::FileFinder> finder = Platform::FileFinder::First(pattern, data)) {
        do {
            if ((data.attributes & Platform::kFileAttributeDirectory) == 0 && data.name != "." && data.name != "..")
                names.insert(data.name);
        } while (finder->Next(data));
    }
    for (const auto& [name, entry] : mProfiles)
        names.insert(entry.fileName);
    return names;
}

void ProfileManager::LoadAllProfiles()
{
    mProfiles.clear();
    mCurrent = mProfiles.end();
    for (const std::string& fileName : ListFolderFiles()) {
        IniStdIFile file(ProfilePath(fileName));
        if (file.Failed())
            continue;
        NarrowIniDocument doc;
        NarrowIniDocument::LoadStream(file, doc);
        std::wstring name;
        if (!FindStoredName(doc, name)) {
            // Nothing at all is what a write that lost everything leaves (a
            // disk that filled up under a program that wrote in place): a
            // player's file, gone as surely as a damaged one. The file stays
            // as it is, and no new player takes its name.
            std::string bytes;
            if (ReadDiskFile(ProfilePath(fileName), bytes) && bytes.empty())
                TellBadCrc(fileName, nullptr);
            continue;
        }
        // The earlier file keeps a name that two files store.
        mProfiles.try_emplace(name, ProfileEntry{fileName, nullptr, false, {}, false});
    }
}

std::string ProfileManager::FirstFreeFileName() const
{
    std::set<std::string, AsciiCaseLess<char>> used;
    for (const std::string& name : ListFolderFiles())
        used.insert(name);
    for (unsigned n = 0;; ++n) {
        std::string candidate =
            std::string(ProfileFilePrefix) + std::to_string(n) + std::string(ProfileFileExtension);
        if (used.count(candidate) == 0)
            return candidate;
    }
}

bool ProfileManager::LoadEntry(const std::wstring& name, ProfileEntry& entry)
{
    if (entry.document != nullptr)
        return true;
    if (entry.failedCheck)
        return false;
    IniStdIFile file(ProfilePath(entry.fileName));
    if (file.Failed())
        return false;
    auto doc = std::make_unique<NarrowIniDocument>();
    NarrowIniDocument::LoadStream(file, *doc);
    const NarrowIniDocument::Cursor crcKey = doc->FindOrAddKey(doc->FindOrAddSection(kMain), kCrc);
    if (ParseLeadingInt(crcKey.GetValue()) != int(doc->ComputeCrc16(kCrc))) {
        entry.failedCheck = true;
        // The file name alone does not tell the player which traveller it is.
        TellBadCrc(entry.fileName, &name);
        return false;
    }
    // The stored name always follows the map, which a rename may have changed.
    StoreName(*doc, name);
    entry.document = std::move(doc);
    return true;
}

bool ProfileManager::LoadCurrentProfile()
{
    return mCurrent != mProfiles.end() && LoadEntry(mCurrent->first, mCurrent->second);
}

bool ProfileManager::SaveEntry(const std::wstring& name, ProfileEntry& entry)
{
    if (entry.document == nullptr)
        return true;
    // A key written since the load may be one the name is read from.
    StoreName(*entry.document, name);
    StoreCrc(*entry.document);
    std::string bytes = NarrowIniDocument::SaveBytes(*entry.document);
    entry.writeOwed = !WriteDiskFile(ProfilePath(entry.fileName), bytes);
    if (entry.writeOwed)
        return false;
    entry.writtenBytes = std::move(bytes);
    return true;
}

bool ProfileManager::WriteSettings()
{
    mSettingsOwed = false;
    if (mCurrent == mProfiles.end())
        return true;
    const std::string path = DataPath(SettingsFileName);
    WideIniDocument settings;
    std::string bytes;
    if (ReadDiskFile(path, bytes))
        WideIniDocument::LoadBytes(bytes.data(), bytes.size(), settings);
    settings.FindOrAddKey(settings.FindOrAddSection(L"Main"), L"Profile").SetValue(L"\"" + mCurrent->first + L"\"");
    mSettingsOwed = !WriteDiskFile(path, WideIniDocument::SaveBytes(settings));
    return !mSettingsOwed;
}

bool ProfileManager::WriteDiskFile(const std::string& path, const std::string& bytes)
{
    if (Platform::SafeWrite::WriteBytes(path, bytes.data(), bytes.size()))
        return true;
    // The path as the file system spells it, not as the game built it.
    mUnwritten.push_back(Platform::PathResolver::Resolve(path));
    return false;
}

bool ProfileManager::HasOwedWrites() const
{
    if (mSettingsOwed)
        return true;
    for (const auto& [name, entry] : mProfiles) {
        if (entry.writeOwed)
            return true;
    }
    return false;
}

bool ProfileManager::WriteCurrentAndOwed(bool current)
{
    // The folders may have gone, or never been made, since the start.
    MakeProfileFolders();
    if (current && !SaveEntry(mCurrent->first, mCurrent->second))
        return false;
    for (auto& [name, entry] : mProfiles) {
        if (entry.writeOwed && !SaveEntry(name, entry))
            return false;
    }
    return !mSettingsOwed || WriteSettings();
}

void ProfileManager::SaveCurrentProfile()
{
    const bool current = mCurrent != mProfiles.end() && mCurrent->second.document != nullptr;
    if (current || HasOwedWrites())
        NoteSave(WriteCurrentAndOwed(current));
}

bool ProfileManager::SaveCurrentProfileIfChanged()
{
    return CurrentProfileChanged() && NoteSave(WriteCurrentAndOwed(true));
}

bool ProfileManager::WriteOwed()
{
    if (!HasOwedWrites())
        return false;
    NoteSave(WriteCurrentAndOwed(false));
    return true;
}

bool ProfileManager::NoteSave(bool written)
{
    NoteWrite(written);
    if (!written && SaveTroubleCall() != nullptr)
        SaveTroubleCall()();
    return written;
}

void ProfileManager::NoteWrite(bool written)
{
    mWritesFailing = !written;
    if (written)
        mTroubleTold = false;
    if (mUnwritten.empty())
        return;
    std::string line = "ProfileManager: cannot write";
    for (const std::string& path : mUnwritten)
        line += " \"" + path + "\"";
    Platform::OutputDebugStringA((line + "\n").c_str());
    mUnwritten.clear();
}

bool ProfileManager::TakeUntoldWriteTrouble()
{
    if (!mWritesFailing || mTroubleTold)
        return false;
    mTroubleTold = true;
    return true;
}

bool ProfileManager::CurrentProfileChanged()
{
    if (mCurrent == mProfiles.end() || mCurrent->second.document == nullptr)
        return false;
    ProfileEntry& entry = mCurrent->second;
    StoreName(*entry.document, mCurrent->first);
    StoreCrc(*entry.document);
    return NarrowIniDocument::SaveBytes(*entry.document) != entry.writtenBytes;
}

std::string ProfileManager::CurrentProfileText()
{
    if (mCurrent == mProfiles.end() || mCurrent->second.document == nullptr)
        return std::string();
    return NarrowIniDocument::SaveBytes(*mCurrent->second.document);
}

void ProfileManager::PutBackCurrentProfile(const std::string& text)
{
    if (mCurrent == mProfiles.end() || mCurrent->second.document == nullptr)
        return;
    NarrowIniDocument& doc = *mCurrent->second.document;
    NarrowIniDocument::LoadBytes(text.data(), text.size(), doc);
    // Renamed since the copy, the profile keeps its new name.
    StoreName(doc, mCurrent->first);
}

ProfileValue ProfileManager::GetValue(const std::string& section, const std::string& key)
{
    NarrowIniDocument* profile = LoadCurrentProfile() ? mCurrent->second.document.get() : nullptr;
    return ProfileValue(profile, &mDefaults, section, key);
}

std::string ProfileManager::GetString(const std::string& section, const std::string& key)
{
    return GetValue(section, key).GetString();
}

StringTokenizer ProfileManager::GetListReader(const std::string& section, const std::string& key)
{
    return StringTokenizer(GetString(section, key), ',');
}

void ProfileManager::SetValue(const std::string& section, const std::string& key, const std::string& value)
{
    GetValue(section, key).SetString(value);
}

bool ProfileManager::HasKey(const std::string& section, const std::string& key)
{
    return LoadCurrentProfile() && mCurrent->second.document->HasKey(section, key);
}

bool ProfileManager::GetKeyNames(const std::string& section, std::vector<std::string>& names)
{
    if (!LoadCurrentProfile())
        return false;
    NarrowIniDocument& doc = *mCurrent->second.document;
    NarrowIniDocument::Cursor cursor = doc.FindSection(section);
    if (cursor == NarrowIniDocument::NotFound())
        return true;
    cursor.SetMask(IniKind::Key | IniKind::WithinSection);
    while (cursor.Next() != IniKind::None)
        names.push_back(cursor.GetKeyName());
    return true;
}

void ProfileManager::RemoveSection(const std::string& section)
{
    if (mCurrent == mProfiles.end() || mCurrent->second.document == nullptr)
        return;
    NarrowIniDocument& doc = *mCurrent->second.document;
    const NarrowIniDocument::Cursor found = doc.FindSection(section);
    if (!(found == NarrowIniDocument::NotFound()))
        doc.Erase(found);
}

bool ProfileManager::Exists(const std::wstring& name) const
{
    return mProfiles.count(name) != 0;
}

void ProfileManager::SelectProfile(const std::wstring& name)
{
    const Map::iterator found = mProfiles.find(name);
    // Putting back the profile that is current already is no new choice: a
    // damaged file is not checked, nor the player told, once more for it.
    if (found == mCurrent)
        return;
    for (auto& [entryName, entry] : mProfiles)
        entry.failedCheck = false;
    mCurrent = found;
}

bool ProfileManager::FailedCheck(const std::wstring& name) const
{
    const Map::const_iterator found = mProfiles.find(name);
    return found != mProfiles.end() && found->second.failedCheck;
}

std::wstring ProfileManager::GetCurrentName() const
{
    return mCurrent == mProfiles.end() ? std::wstring() : mCurrent->first;
}

void ProfileManager::GetProfileNames(std::vector<std::wstring>& names) const
{
    names.clear();
    names.reserve(mProfiles.size());
    for (const auto& [name, entry] : mProfiles)
        names.push_back(name);
}

bool ProfileManager::CreateProfile(const std::wstring& name)
{
    if (Exists(name))
        return false;
    auto doc = std::make_unique<NarrowIniDocument>();
    StoreName(*doc, name);
    mProfiles.try_emplace(name, ProfileEntry{FirstFreeFileName(), std::move(doc), false, {}, false});
    return true;
}

bool ProfileManager::DeleteProfile(const std::wstring& name)
{
    const Map::iterator found = mProfiles.find(name);
    if (found == mProfiles.end())
        return false;
    // A missing file is not an error.
    Platform::RemoveFile(ProfilePath(found->second.fileName));
    const Map::iterator next = mProfiles.erase(found);
    if (mCurrent == found)
        mCurrent = next;
    return true;
}

bool ProfileManager::RenameProfile(const std::wstring& oldName, const std::wstring& newName)
{
    const Map::iterator found = mProfiles.find(oldName);
    if (found == mProfiles.end() || Exists(newName))
        return false;
    // Loaded now, the document carries the new name to the next write; a file
    // that cannot be read or fails its check is left as it is.
    if (LoadEntry(oldName, found->second))
        StoreName(*found->second.document, newName);
    const bool wasCurrent = mCurrent == found;
    ProfileEntry moved = std::move(found->second);
    mProfiles.erase(found);
    const Map::iterator added = mProfiles.try_emplace(newName, std::move(moved)).first;
    if (wasCurrent)
        mCurrent = added;
    return true;
}

bool ProfileManager::WriteAll()
{
    MakeProfileFolders();
    bool tried = mCurrent != mProfiles.end();
    bool written = true;
    for (auto& [name, entry] : mProfiles) {
        tried = tried || entry.document != nullptr;
        written = SaveEntry(name, entry) && written;
    }
    written = WriteSettings() && written;
    // One outcome for the whole: a small file that fits where a large one
    // did not has not made the writes work again.
    if (tried)
        NoteWrite(written);
    return written;
}

ProfileManager& GetProfileManager()
{
    std::unique_ptr<ProfileManager>& store = Store();
    // Made after the store's holder, so it is destroyed before it.
    static ExitWriter exitWriter;
    if (store == nullptr)
        store = std::make_unique<ProfileManager>();
    return *store;
}

ProfileManager* FindProfileManager()
{
    return Store().get();
}

void SetProfileSaveTroubleCall(ProfileSaveTroubleCall call)
{
    SaveTroubleCall() = call;
}

void ShutdownProfileManager()
{
    std::unique_ptr<ProfileManager> store = std::move(Store());
    if (store != nullptr)
        store->WriteAll();
}

} // namespace Tandry
