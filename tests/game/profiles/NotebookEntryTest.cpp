// A stored notebook read back: page counts outside what a diary record can
// fill (at least one page, at most kMaxPages) are brought to the nearest
// count it can, with a debug line naming the record, and the rest of the
// entry reads as it would without them.
#include "game/profiles/NotebookEntry.h"
#include "platform/debug/DebugOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tandry::NotebookEntry;
using Tandry::NotebookRecord;

class NotebookEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::SetDebugSink([this](const std::string& text) { debug.push_back(text); });
    }
    void TearDown() override { Platform::SetDebugSink({}); }

    static NotebookEntry Read(const std::string& text)
    {
        NotebookEntry entry;
        Tandry::StringTokenizer tokens(text, ',');
        entry.Parse(tokens);
        return entry;
    }

    std::vector<std::string> debug;
};

TEST_F(NotebookEntryTest, PageCountsOutOfRangeAreReadAsTheNearestOneInRange)
{
    const int max = NotebookRecord::kMaxPages;
    struct Case {
        const char* text;
        std::vector<int> pages;
        // The debug line of the record whose count was out of range; empty for none.
        const char* debugLine;
    };
    const Case cases[] = {
        {"0,0,a,2147483647,b,1", {max, 1}, "Notebook record \"a\": page count 2147483647 out of range, read as 1000\n"},
        // Beyond an int, the reader saturates first.
        {"0,0,a,99999999999,b,1", {max, 1}, "Notebook record \"a\": page count 2147483647 out of range, read as 1000\n"},
        {"0,0,a,1,b,-1", {1, 1}, "Notebook record \"b\": page count -1 out of range, read as 1\n"},
        {"0,0,a,-2147483648,b,2", {1, 2}, "Notebook record \"a\": page count -2147483648 out of range, read as 1\n"},
        {"0,0,a,1001", {max}, "Notebook record \"a\": page count 1001 out of range, read as 1000\n"},
        // A record takes a page in the diary even when its count says none.
        {"0,0,a,0,b,2", {1, 2}, "Notebook record \"a\": page count 0 out of range, read as 1\n"},
        // The edges of the range, a missing count and one that is no number.
        {"0,0,a,1000,b,1,c", {max, 1, 1}, ""},
        {"0,0,a,x,b,3", {1, 3}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        debug.clear();
        const NotebookEntry entry = Read(c.text);
        std::vector<int> pages;
        for (const NotebookRecord& record : entry.records)
            pages.push_back(record.pages);
        EXPECT_EQ(pages, c.pages);
        EXPECT_EQ(debug, std::string(c.debugLine).empty() ? std::vector<std::string>{}
                                                          : std::vector<std::string>{c.debugLine});
    }
}

TEST_F(NotebookEntryTest, AnOutOfRangeCountLosesNothingElseOfTheEntry)
{
    const NotebookEntry entry = Read("4,1,a,2147483647,b,2,c,-7");
    EXPECT_EQ(entry.spread, 4);
    EXPECT_TRUE(entry.newRecord);
    ASSERT_EQ(entry.records.size(), 3u);
    EXPECT_EQ(entry.records[0].name, "a");
    EXPECT_EQ(entry.records[1].name, "b");
    EXPECT_EQ(entry.records[1].pages, 2);
    EXPECT_EQ(entry.records[2].name, "c");
    // What is written back reads the same, without a word.
    EXPECT_EQ(entry.ToText(), "4,1,a,1000,b,2,c,1");
    debug.clear();
    EXPECT_EQ(Read(entry.ToText()).ToText(), entry.ToText());
    EXPECT_TRUE(debug.empty());
}

} // namespace
