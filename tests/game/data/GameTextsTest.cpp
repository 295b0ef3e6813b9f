// The sample's language table as the game reads it: every text written in
// the table reaches the game whole. The table's reader takes ";" and "#"
// (and "//") in a value for the start of a comment, so a text that holds
// one would lose its end without a word said.
#include "tests/game/data/GameFolder.h"
#include "tests/game/data/StartedGame.h"

#include "resources/ini/IniDocument.h"
#include "resources/ini/LangTable.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace GameDataTest;

// The lines of a UTF-16LE text with its byte-order mark, split at CR LF.
std::vector<std::wstring> Utf16Lines(const std::vector<uint8_t>& bytes)
{
    std::vector<std::wstring> lines(1);
    for (size_t at = 2; at + 1 < bytes.size(); at += 2) {
        const wchar_t unit = static_cast<wchar_t>(bytes[at] | (bytes[at + 1] << 8));
        if (unit == L'\n')
            lines.emplace_back();
        else if (unit != L'\r')
            lines.back() += unit;
    }
    return lines;
}

// A value as the table's grammar reads its escapes: a backslash and "n" is a
// line feed, a backslash and "r" a carriage return, a backslash and any other
// character that character.
std::wstring UnescapedLangValue(const std::wstring& written)
{
    std::wstring value;
    for (size_t at = 0; at < written.size(); ++at) {
        wchar_t c = written[at];
        if (c == L'\\' && at + 1 < written.size()) {
            c = written[++at];
            c = c == L'n' ? L'\n' : c == L'r' ? L'\r' : c;
        }
        value += c;
    }
    return value;
}

class GameTextsTest : public ::testing::Test {
protected:
    GameFolderCopy mFolder;
};

TEST_F(GameTextsTest, EveryTextOfTheLanguageTableReachesTheGameWhole)
{
    StartedGame started;
    Tandry::WideIniDocument& lang = Tandry::GetLangTable();
    std::wstring section;
    int texts = 0;
    for (const std::wstring& line : Utf16Lines(ReadBytes(BuiltGameFolder() / "res" / "lang.ini"))) {
        if (line.empty())
            continue;
        if (line.front() == L'[') {
            section = line.substr(1, line.find(L']') - 1);
            continue;
        }
        const size_t equals = line.find(L'=');
        ASSERT_NE(equals, std::wstring::npos) << Tandry::WideToNarrow(line);
        const std::wstring key = line.substr(0, equals);
        const auto found = lang.FindKey(section, key);
        ASSERT_NE(found, Tandry::WideIniDocument::NotFound()) << Tandry::WideToNarrow(section + L"/" + key);
        EXPECT_EQ(Tandry::WideToNarrow(found.GetValue()),
                  Tandry::WideToNarrow(UnescapedLangValue(line.substr(equals + 1))))
            << Tandry::WideToNarrow(section + L"/" + key);
        ++texts;
    }
    EXPECT_GT(texts, 100);
}

} // namespace
