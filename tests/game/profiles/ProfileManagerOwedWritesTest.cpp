// The profile store while its writes fail and after they work again: a home
// whose data folder cannot be made yet, folders that are read-only, a disk
// that is full. Every file whose write failed (a new traveller's, the
// settings naming the current one, the progress) is owed, and the first
// save after the fault is lifted writes them all, making the folders first.
#include "game/profiles/ProfileManager.h"

#include "platform/debug/DebugOutput.h"
#include "platform/fs/SafeWrite.h"
#include "util/StringUtils.h"

#include "tests/game/support/ProfileFolderFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Tandry::GetProfileManager;

// How a home keeps the game from writing.
enum class HomeShut {
    // The data folder is missing and its parent, the home, is read-only.
    ReadOnlyHome,
    // The data folder is missing and a file stands where its parent should be.
    FileInTheWay,
    // The data and profiles folders exist and are read-only.
    ReadOnlyFolders,
    // Every write fails, as on a full disk.
    FailingWrites,
};

// The save that comes after the fault is lifted.
enum class SaveAfterTheFix {
    // A save the game makes (entering a board, a record done): nothing new.
    Save,
    // The autosave, after a change.
    SaveIfChanged,
    // The autosave with nothing new of its own: only the files owed.
    Owed,
    // A clean exit.
    Exit,
};

class ProfileOwedWritesTest : public ShellTest::ProfileFolderFixture {
protected:
    void TearDown() override
    {
        Platform::SetDebugSink({});
        // The scratch folder must be removable whatever a row left.
        std::error_code ignored;
        for (const fs::path& folder : readOnly)
            fs::permissions(folder, fs::perms::owner_all, ignored);
        ProfileFolderFixture::TearDown();
    }

    // A home of its own for each case, whose data folder is as the start-up
    // forms it; nothing under the home is made yet.
    void UseHome(const std::string& name)
    {
        home = data.Path() / name;
        fs::create_directories(home);
        const fs::path folder = DataFolder();
        Tandry::gGameDataDir = Tandry::WidenString(folder.string());
        Tandry::gProfilesDir = Tandry::gGameDataDir + L"\\profiles\\";
    }
    fs::path DataFolder() const { return home / ".local" / "share" / "Hollowmere" / "Moorglen"; }
    fs::path ProfilesFolder() const { return DataFolder() / "profiles"; }

    // False when the folder takes new entries although read-only, as it
    // does for the superuser: a row that needs the permissions to hold
    // cannot be played then.
    bool MakeReadOnly(const fs::path& folder)
    {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        readOnly.push_back(folder);
        std::error_code error;
        if (!fs::create_directory(folder / "probe", error))
            return true;
        fs::remove(folder / "probe");
        return false;
    }
    void MakeWritable()
    {
        for (const fs::path& folder : readOnly)
            fs::permissions(folder, fs::perms::owner_all);
        readOnly.clear();
    }

    // False when the fault cannot be made here.
    bool Close(HomeShut shut)
    {
        switch (shut) {
        case HomeShut::ReadOnlyHome:
            return MakeReadOnly(home);
        case HomeShut::FileInTheWay:
            TestSupport::WriteFile(home / ".local", "");
            return true;
        case HomeShut::ReadOnlyFolders:
            return MakeReadOnly(ProfilesFolder()) && MakeReadOnly(DataFolder());
        case HomeShut::FailingWrites:
            Platform::SafeWrite::SetFaultForTests(Platform::SafeWrite::Fault::Write);
            return true;
        }
        return false;
    }
    void Open(HomeShut shut)
    {
        MakeWritable();
        if (shut == HomeShut::FileInTheWay)
            fs::remove(home / ".local");
        Platform::SafeWrite::SetFaultForTests(Platform::SafeWrite::Fault::None);
    }

    // The files under the home that a write left behind.
    std::vector<std::string> TemporaryFiles() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(home)) {
            if (entry.path().extension() == ".tmp")
                found.push_back(entry.path().string());
        }
        return found;
    }

    fs::path home;
    std::vector<fs::path> readOnly;
};

TEST_F(ProfileOwedWritesTest, TheFirstSaveAfterTheFaultIsLiftedWritesEveryOwedFileWithTheCurrentTraveller)
{
    const struct {
        const char* what;
        HomeShut shut;
        // The folders are made and Ann is saved and named current before.
        bool playedBefore;
    } rows[] = {
        {"the data folder missing under a read-only home", HomeShut::ReadOnlyHome, false},
        {"the data folder missing where a file stands in the way", HomeShut::FileInTheWay, false},
        {"read-only data and profiles folders", HomeShut::ReadOnlyFolders, true},
        {"writes that fail, as on a full disk", HomeShut::FailingWrites, true},
    };
    const struct {
        const char* what;
        SaveAfterTheFix save;
    } saves[] = {
        {"a save with nothing new", SaveAfterTheFix::Save},
        {"the autosave after a change", SaveAfterTheFix::SaveIfChanged},
        {"the autosave of the owed files alone", SaveAfterTheFix::Owed},
        {"a clean exit", SaveAfterTheFix::Exit},
    };
    int homes = 0;
    for (const auto& row : rows) {
        for (const auto& next : saves) {
            SCOPED_TRACE(std::string(row.what) + ", then " + next.what);
            UseHome("home" + std::to_string(homes++));
            if (row.playedBefore) {
                Tandry::MakeProfileFolders();
                UseNewProfile(L"Ann");
                GetProfileManager().SetValue("Main", "Progress", "5");
                Tandry::ShutdownProfileManager();
            }
            if (!Close(row.shut)) {
                std::cout << "[ NOT RUN  ] " << row.what << ": permissions do not hold for this user\n";
                Open(row.shut);
                break;
            }
            int lines = 0;
            Platform::SetDebugSink([&lines](const std::string& line) {
                lines += line.find("ProfileManager: cannot write") != std::string::npos ? 1 : 0;
            });

            // A new traveller confirmed on the profile screen, then played.
            Tandry::ProfileManager& store = GetProfileManager();
            ASSERT_TRUE(store.CreateProfile(L"Bo"));
            store.SelectProfile(L"Bo");
            EXPECT_FALSE(store.WriteAll());
            EXPECT_EQ(lines, 1) << "one line for the whole write";
            ASSERT_TRUE(store.LoadCurrentProfile());
            store.SetValue("Main", "Progress", "1");
            for (int attempt = 2; attempt <= 4; ++attempt) {
                store.SaveCurrentProfile();
                EXPECT_TRUE(store.WritesFailing());
                EXPECT_EQ(lines, attempt) << "one line for each failed save";
            }
            EXPECT_TRUE(store.HasOwedWrites());

            Open(row.shut);
            std::string progress = "1";
            switch (next.save) {
            case SaveAfterTheFix::Save:
                store.SaveCurrentProfile();
                break;
            case SaveAfterTheFix::SaveIfChanged:
                progress = "2";
                store.SetValue("Main", "Progress", progress);
                EXPECT_TRUE(store.SaveCurrentProfileIfChanged());
                break;
            case SaveAfterTheFix::Owed:
                EXPECT_TRUE(store.WriteOwed());
                EXPECT_FALSE(store.WriteOwed()) << "nothing is owed any more";
                break;
            case SaveAfterTheFix::Exit:
                Tandry::ShutdownProfileManager();
                break;
            }
            if (next.save != SaveAfterTheFix::Exit) {
                EXPECT_FALSE(store.WritesFailing());
                EXPECT_FALSE(store.HasOwedWrites());
            }
            EXPECT_EQ(lines, 4) << "nothing more once writing works";
            EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});

            // The disk as the next start reads it, before this run ends.
            {
                Tandry::ProfileManager fresh;
                std::vector<std::wstring> names;
                fresh.GetProfileNames(names);
                EXPECT_EQ(names, row.playedBefore ? (std::vector<std::wstring>{L"Ann", L"Bo"})
                                                  : (std::vector<std::wstring>{L"Bo"}));
                EXPECT_EQ(fresh.GetCurrentName(), L"Bo");
                EXPECT_TRUE(fresh.LoadCurrentProfile());
                EXPECT_EQ(fresh.GetString("Main", "Progress"), progress);
                if (row.playedBefore) {
                    fresh.SelectProfile(L"Ann");
                    EXPECT_TRUE(fresh.LoadCurrentProfile());
                    EXPECT_EQ(fresh.GetString("Main", "Progress"), "5");
                }
            }
            Tandry::ShutdownProfileManager();
            Platform::SetDebugSink({});
        }
    }
    EXPECT_TRUE(Dialogs().GetBoxes().empty());
}

// While the traveller's own save fails, the files owed besides are not
// tried: on a full disk each would fill it again.
TEST_F(ProfileOwedWritesTest, OwedFilesWaitForTheCurrentSaveToLand)
{
    UseHome("home");
    Tandry::MakeProfileFolders();
    UseNewProfile(L"Ann");
    Tandry::ProfileManager& store = GetProfileManager();
    store.CreateProfile(L"Bo");
    Platform::SetDebugSink([](const std::string&) {});
    Platform::SafeWrite::SetFaultForTests(Platform::SafeWrite::Fault::Write);
    EXPECT_FALSE(store.WriteAll());
    std::vector<std::string> tried;
    Platform::SetDebugSink([&tried](const std::string& line) { tried.push_back(line); });
    store.SetValue("Main", "Progress", "1");
    store.SaveCurrentProfile();
    ASSERT_EQ(tried.size(), 1u);
    EXPECT_NE(tried[0].find("profile0.prf"), std::string::npos);
    EXPECT_EQ(tried[0].find("profile1.prf"), std::string::npos) << tried[0];
    EXPECT_EQ(tried[0].find("settings.ini"), std::string::npos) << tried[0];

    Platform::SafeWrite::SetFaultForTests(Platform::SafeWrite::Fault::None);
    store.SaveCurrentProfile();
    EXPECT_EQ(tried.size(), 1u);
    EXPECT_EQ(TestSupport::NamesIn(ProfilesFolder()), (std::vector<std::string>{"profile0.prf", "profile1.prf"}));
    EXPECT_TRUE(fs::exists(DataFolder() / "settings.ini"));
}

} // namespace
