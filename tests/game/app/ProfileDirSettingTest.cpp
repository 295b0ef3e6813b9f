// The "ProfileDir" value of res\game.ini: a folder under the data folder, and
// never a way out of it.
#include "game/app/ProfileDirSetting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Tandry::DataFolderWithProfileDir;

TEST(ProfileDirSetting, AFolderInsideIsAppendedAndAWayOutIsRefused)
{
    struct Case {
        const char* value;
        const wchar_t* folder;
    };
    const Case cases[] = {
        {"", L"D"},
        {"sub", L"D\\sub"},
        {"sub\\deeper", L"D\\sub\\deeper"},
        {"./a/b", L"D\\./a/b"},
        {"a..b", L"D\\a..b"},
        {"...", L"D\\..."},
        {"..", L"D"},
        {"..\\..", L"D"},
        {"a\\..\\..\\x", L"D"},
        {"a/../..", L"D"},
        {"sub\\..", L"D"},
        {"\\etc", L"D"},
        {"/etc", L"D"},
        {"C:\\Windows", L"D"},
        {"C:x", L"D"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataFolderWithProfileDir(L"D", c.value), c.folder) << c.value;
}

} // namespace
