#include "resources/pak/PakLookup.h"

#include "resources/pak/PakFile.h"
#include "resources/pak/PakReadAndClose.h"
#include "resources/pak/PakTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using Tandry::PakLookup;
using TestSupport::WriteFile;
using TestSupport::WritePack;

// Every file holds its own name, so what was read tells which file opened.
using TestSupport::ReadAndClose;

std::string ByPakOpen(const std::string& name)
{
    return ReadAndClose(Tandry::PakOpen(name));
}

void Put(const std::string& path)
{
    WriteFile(path, path);
}

class PakLookupTest : public TestSupport::PakLayerTest {
protected:
    // Files on disk, in packs and behind aliases, spelled so that letter case,
    // separators, folder names and the order of the tries all matter.
    void MakeFixture()
    {
        for (const char* path : {"pics/door.png", "pics/BOTH.png", "pics/Both.png", "pics/both.png",
                                 "Gallery/Gate.PNG", "gallery/other.png", "a.b/c.png", "top.png",
                                 "deep/er/still/x.png", "folder.png/inner.txt", "data/german/local.png",
                                 "Data/German/upper.png", "prefixed/both.png"})
            Put(path);
        std::filesystem::create_symlink("pics/door.png", "link.png");
        std::filesystem::create_symlink("pics/gone.png", "dangling.png");
        WritePack("main.pak", {{"PACKED\\ONLY.PNG", "pack: packed/only"},
                                  {"PICS\\DOOR.PNG", "pack: pics/door"},
                                  {"DATA\\GERMAN\\PACKPREFIX.PNG", "pack: data/german/packprefix"}});
        ASSERT_TRUE(mPak->AddPakFile("main.pak"));
        mPak->Aliases()["DATA\\GONE.PNG"] = "PICS\\DOOR.PNG";
        mPak->Aliases()["MISSING\\ALIAS.PNG"] = "TOP.PNG";
        mPak->Aliases()["DATA\\NOWHERE.PNG"] = "NOWHERE\\ELSE.PNG";
    }

    // Each name through PakOpen, through a lookup of its own and through one
    // lookup shared by all: the same file, or none, every time.
    void ExpectSameFiles(const std::vector<std::string>& names, const std::string& context)
    {
        PakLookup shared;
        for (const std::string& name : names) {
            const std::string expected = ByPakOpen(name);
            PakLookup own;
            EXPECT_EQ(ReadAndClose(own.Open(name)), expected) << context << ": \"" << name << "\"";
            EXPECT_EQ(ReadAndClose(shared.Open(name)), expected) << context << " (shared): \"" << name << "\"";
        }
    }
};

TEST_F(PakLookupTest, OpensTheFilePakOpenOpensForEveryKindOfName)
{
    MakeFixture();
    const std::string here = std::filesystem::current_path().string();
    const std::string folderName = std::filesystem::current_path().filename().string();
    const std::vector<std::string> names = {
        // exact, other case, other separators
        "pics/door.png", "PICS\\DOOR.PNG", "Pics/Door.png", "a.b/c.png", "A.B\\C.PNG", "top.png", "TOP.PNG",
        "deep/er/still/x.png", "DEEP\\ER\\STILL\\X.PNG", "deep//er/./still\\\\x.png",
        // several spellings on disk: the exact one, else the first in sorted order
        "pics/both.png", "pics/Both.png", "pics/BOTH.png", "pics/bOTH.png",
        // two folders differing in case, each holding a different file
        "Gallery/Gate.PNG", "gallery/gate.png", "GALLERY/GATE.PNG", "gallery/other.png", "GALLERY/other.png",
        "Gallery/other.png",
        // dots and parents, relative and absolute
        "./top.png", "pics/../top.png", "nothere/../top.png", "pics/./../pics/door.png",
        "../" + folderName + "/top.png", here + "/top.png", here + "/PICS/door.png",
        here + "\\Deep\\Er\\Still\\x.png", "/", ".", "..", "", "pics", "pics/", "pics/door.png/", "..\\..",
        // folders are not files; links are followed, dangling ones open nothing
        "folder.png", "FOLDER.PNG", "folder.png/inner.txt", "FOLDER.PNG\\INNER.TXT", "link.png", "LINK.PNG",
        "dangling.png",
        // missing names and missing folders
        "missing.png", "pics/missing.png", "missing/dir/x.png", "top.png/x", "deep/er/missing/x.png",
        // packs before the disk, and only in packs
        "packed/only.png", "PACKED/Only.png", "packprefix.png", "data/german/packprefix.png",
        // through the prefix folder, on disk in either case
        "local.png", "LOCAL.PNG", "upper.png", "data/german/local.png", "both.png",
        // aliases, one leading nowhere
        "data/gone.png", "Data\\Gone.PNG", "missing/alias.png", "data/nowhere.png",
        // bytes the system stops at, and spaces
        std::string("top.png\0junk", 12), std::string("pics/door.png\0", 14), " top.png", "top.png ",
    };

    ExpectSameFiles(names, "no prefix folder");
    for (const char* prefix : {"data\\german\\", "DATA/GERMAN/", "prefixed\\", "missing\\"}) {
        mPak->SetPrefixFolder(prefix);
        ExpectSameFiles(names, std::string("prefix ") + prefix);
    }

    Tandry::PakInterface* published = mPak;
    Tandry::PublishPakInterface(nullptr);
    ExpectSameFiles(names, "no file layer published");
    Tandry::PublishPakInterface(published);
}

TEST_F(PakLookupTest, RandomTreesAndNamesOpenWhatPakOpenOpens)
{
    // Components that collide in every letter case, as files and as folders.
    const std::vector<std::string> parts = {"a", "A", "b", "B", "ab.png", "AB.png", "Ab.PNG", "c"};
    std::mt19937 random(20261213);
    auto pick = [&](size_t count) { return static_cast<size_t>(random() % count); };

    for (int tree = 0; tree < 8; ++tree) {
        const std::string root = "r" + std::to_string(tree);
        for (int file = 0; file < 24; ++file) {
            std::string path = root;
            const size_t depth = 1 + pick(3);
            for (size_t level = 0; level < depth; ++level)
                path += "/" + parts[pick(parts.size())];
            // A name taken by a folder, or with a file on its way, is passed over.
            std::error_code failed;
            const std::filesystem::path parent = std::filesystem::path(path).parent_path();
            std::filesystem::create_directories(parent, failed);
            if (failed || !std::filesystem::is_directory(parent) || std::filesystem::exists(path))
                continue;
            Put(path);
        }

        std::vector<std::string> names;
        for (int n = 0; n < 300; ++n) {
            std::string name = pick(2) == 0 ? root : "R" + root.substr(1);
            const size_t depth = 1 + pick(4);
            for (size_t level = 0; level < depth; ++level) {
                const size_t kind = pick(16);
                name += pick(2) == 0 ? "/" : "\\";
                name += kind == 0 ? ".." : kind == 1 ? "." : kind == 2 ? "" : parts[pick(parts.size())];
            }
            names.push_back(name);
        }
        mPak->SetPrefixFolder(tree % 2 == 0 ? "" : root + "\\a\\");
        ExpectSameFiles(names, "tree " + root);
    }
}

TEST_F(PakLookupTest, AFileOrFolderMadeAfterALookupIsFoundByTheNext)
{
    PakLookup before;
    EXPECT_EQ(ReadAndClose(before.Open("later.png")), "<none>");
    EXPECT_EQ(ReadAndClose(before.Open("new/later.png")), "<none>");

    Put("later.png");
    Put("new/later.png");
    PakLookup after;
    EXPECT_EQ(ReadAndClose(after.Open("later.png")), "later.png");
    EXPECT_EQ(ReadAndClose(after.Open("NEW\\Later.png")), "new/later.png");

    std::filesystem::remove("later.png");
    std::filesystem::rename("new", "moved");
    PakLookup gone;
    EXPECT_EQ(ReadAndClose(gone.Open("later.png")), "<none>");
    EXPECT_EQ(ReadAndClose(gone.Open("new/later.png")), "<none>");
    EXPECT_EQ(ReadAndClose(gone.Open("moved/later.png")), "new/later.png");
}

} // namespace
