// game/profiles/ holds the profile store, the player data, the level records,
// the game controllers and the scenario: everything the game saves of a
// player. It may use the framework's ini, file and platform layers, and
// game/app/ for the game object that owns the running state.
//
// The profile store: one ini document per player profile in the profiles
// folder, the current profile, and single values read from it with the
// game's "res\\game.ini" as fallback. The player data, level records and
// saved scene states all read and write through it (GetProfileManager).
// Profile files and "settings.ini" are read from disk only and saved whole
// through the safe write. A file whose write failed stays owed: every later
// write of the store first makes the folders and then writes it too, so that
// a folder made writable or a disk freed while the game runs gets every file
// back, the current profile's name in "settings.ini" included.
#pragma once

#include "game/profiles/ProfileEntry.h"
#include "game/profiles/ProfileValue.h"
#include "game/profiles/StringTokenizer.h"
#include "resources/ini/IniDocument.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Tandry {

// The game's data folder (no trailing separator) and the profiles folder
// (with one); the start-up sets both before the store is first used.
extern std::wstring gGameDataDir;
extern std::wstring gProfilesDir;
// Back to "." and "profiles\\"; for tests.
void ResetGameFolders();
// Makes the data folder and then the profiles folder, each with every
// missing parent; one that cannot be made now is tried again at the store's
// next write.
void MakeProfileFolders();

class ProfileManager {
public:
    // Lists the profiles, loads the defaults and selects the profile that
    // "settings.ini" names, else the first one.
    ProfileManager();
    ProfileManager(const ProfileManager&) = delete;
    ProfileManager& operator=(const ProfileManager&) = delete;

    // True when a profile is current and its document is in memory, loading
    // and checking it first when needed.
    bool LoadCurrentProfile();
    // Stores the CRC and writes the current document when it is loaded,
    // then every file still owed. A write that fails calls the save-trouble
    // call; the document stays for the next try.
    void SaveCurrentProfile();
    // The same, but only when the document's bytes differ from what this
    // store last wrote to the file; true when everything it wrote landed.
    bool SaveCurrentProfileIfChanged();
    // Writes the files still owed, as every save does; for a caller whose
    // own document has nothing new. True when something was owed and
    // tried, whether it landed or not (WritesFailing tells).
    bool WriteOwed();
    // A file whose write failed has not been written since.
    bool HasOwedWrites() const;
    // The current document's bytes differ from what this store last wrote
    // to the file; false without a loaded document.
    bool CurrentProfileChanged();
    // The current document's text as a file would hold it, for a copy the
    // game may go back to; empty without a loaded document (none is loaded).
    std::string CurrentProfileText();
    // The current document becomes that text again (a copy of this profile
    // taken before); nothing without a loaded document. The file is not written.
    void PutBackCurrentProfile(const std::string& text);

    ProfileValue GetValue(const std::string& section, const std::string& key);
    std::string GetString(const std::string& section, const std::string& key);
    // A ',' tokenizer over GetString.
    StringTokenizer GetListReader(const std::string& section, const std::string& key);
    // Dropped when no profile can be loaded.
    void SetValue(const std::string& section, const std::string& key, const std::string& value);
    // The current profile's own document only; the defaults do not count.
    bool HasKey(const std::string& section, const std::string& key);
    // Appends the section's key names in document order; false without a
    // usable profile.
    bool GetKeyNames(const std::string& section, std::vector<std::string>& names);
    // Erases a section of the current document; nothing when none is loaded.
    void RemoveSection(const std::string& section);

    bool Exists(const std::wstring& name) const;
    // No profile is current when there is none of that name. Choosing
    // another profile clears the failed-check marks, so a repaired file is
    // read again; putting back the current one changes nothing.
    void SelectProfile(const std::wstring& name);
    // The profile's file failed its check since it was last chosen: it
    // cannot be used, and it is never written.
    bool FailedCheck(const std::wstring& name) const;
    std::wstring GetCurrentName() const;
    void GetProfileNames(std::vector<std::wstring>& names) const;

    // A new profile with a free file name, neither selected nor written yet;
    // false when the name exists.
    bool CreateProfile(const std::wstring& name);
    // Deletes the file and the entry; a deleted current profile hands over to
    // the next one in list order. False for an unknown name.
    bool DeleteProfile(const std::wstring& name);
    // Re-files the entry (and its document) under the new name, loading the
    // document first so that the new name reaches the file. A renamed current
    // profile stays current. False when old is unknown or new exists.
    bool RenameProfile(const std::wstring& oldName, const std::wstring& newName);

    // Every loaded document, then the current name into "settings.ini";
    // false when a file could not be written. Run by ShutdownProfileManager,
    // and whenever the player has confirmed a change of profiles; its
    // callers tell the player themselves. Tries every file even after one
    // failed, unlike the saves, which stop at the first.
    bool WriteAll();

    // The last write failed: a run of failed writes that the next write
    // that lands ends.
    bool WritesFailing() const { return mWritesFailing; }
    // True the first time it is asked within a run of failed writes: the
    // caller tells the player, and nobody else does until writing has
    // worked again and failed anew.
    bool TakeUntoldWriteTrouble();

    // The first "profile<N>.prf" that neither a file of the folder nor an
    // entry uses, compared without regard to ASCII case.
    std::string FirstFreeFileName() const;

private:
    using Map = std::map<std::wstring, ProfileEntry>;

    void LoadAllProfiles();
    // The names of the "*.prf" files of the profiles folder.
    std::set<std::string> ListFolderFiles() const;
    // Loads and checks the entry's document; false when unreadable or damaged.
    bool LoadEntry(const std::wstring& name, ProfileEntry& entry);
    // False when the file could not be written; the entry is owed then.
    bool SaveEntry(const std::wstring& name, ProfileEntry& entry);
    // The current name into "settings.ini", owed when it fails; nothing to
    // write, and nothing owed, without a current profile.
    bool WriteSettings();
    // The folders, the current document when asked, then, once that has
    // landed, every file still owed, stopping at the first failure: on a
    // full disk each write fills it up again, and one line says so.
    bool WriteCurrentAndOwed(bool current);
    // False when the file could not be written; its path is kept for the
    // one line the write's outcome gives.
    bool WriteDiskFile(const std::string& path, const std::string& bytes);
    // A save of the current profile: noted, and a failure passed on to the
    // save-trouble call. Returns written.
    bool NoteSave(bool written);
    // Ends or begins a run of failed writes, and names the files that
    // could not be written in one line.
    void NoteWrite(bool written);
    void SelectFromSettings();

    Map mProfiles;
    Map::iterator mCurrent;
    NarrowIniDocument mDefaults;
    bool mWritesFailing = false;
    bool mTroubleTold = false;
    // A write of "settings.ini" failed and none has landed since.
    bool mSettingsOwed = false;
    // The files the write under way could not replace.
    std::vector<std::string> mUnwritten;
};

// The one store, built on first use.
ProfileManager& GetProfileManager();
// The store when it is built, else null; never builds it, so that what runs
// before the start-up has set the profile folders cannot build it in the wrong one.
ProfileManager* FindProfileManager();
// Called at every failed save of the current profile (the autosave, a
// board's save, a player's data stored), from inside the game's updates and
// actions, so that the game can tell the player; null tells nobody, and is
// the reset for tests.
using ProfileSaveTroubleCall = void (*)();
void SetProfileSaveTroubleCall(ProfileSaveTroubleCall call);

// Runs the store's final write and destroys it; the next GetProfileManager
// builds a new one. Does nothing when no store exists. Runs at exit too when
// it has not run.
void ShutdownProfileManager();

} // namespace Tandry
