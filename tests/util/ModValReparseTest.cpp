/*
 * Drives ModValReparse over source files that the fixture writes with chosen write times, then
 * checks the values registered constants read afterwards and the message boxes raised. A file
 * counts as changed only when its whole-second write time is newer than the last time seen. In
 * that case the reparse returns true; otherwise it warns, yet it still applies every parsed value.
 * A missing file or a parse error stops the reparse with an error box, while values from files
 * parsed before it stay applied.
 */
#include "util/ModValReparse.h"

#include "tests/util/ModValFixture.h"
#include "util/GetFileWriteTime.h"
#include "util/ModValNamedInts.h"
#include "util/ModValSite.h"

#include <cstdio>
#include <string>

namespace {

using namespace Tandry;

// The parse-error caption has no exclamation mark, unlike the captions of the open error and the
// warning.
const std::wstring kErrorCaption = L"MODVAL ERROR";

class ModValReparseTest : public ModValFixture {
protected:
    // a.cpp: an int on line 3 and a string on line 7; b.cpp: a float on line 2.
    void WriteSources(int64_t aTime, const std::string& intText, const std::string& stringText)
    {
        mA = Write("a.cpp",
                   "// a\n"
                   "\n"
                   "int Speed() { return M(" + intText + "); }\n"
                   "/* a comment\n"
                   "   over lines */\n"
                   "\n"
                   "const char* Gate() { return M1(" + stringText + "); }\n",
                   aTime);
    }
    void WriteB(int64_t time, const std::string& floatText)
    {
        mB = Write("b.cpp", "float Scale()\n{ return M(" + floatText + "); }\n", time);
    }

    // Widens each char on its own to build the expected message text from a path.
    std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

    std::string mA;
    std::string mB;
};

TEST_F(ModValReparseTest, WithoutUsedConstantsItWarnsThatNothingChanged)
{
    Entry("a.cpp", 3, 0);  // known, but never used
    EXPECT_FALSE(ModValReparse());
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"WARNING: No file changes detected.  Files parsed: \r\n  none");
    EXPECT_EQ(boxes[0].caption, L"MODVAL WARNING!");
    EXPECT_EQ(boxes[0].flags, 0x30u);
    EXPECT_EQ(boxes[0].owner, nullptr);
}

TEST_F(ModValReparseTest, ChangedFilesTakeEffectAndUnchangedOnesWarn)
{
    WriteSources(kProgramTime - 10, "5", "\"open\"");
    WriteB(kProgramTime - 10, "2.5f");
    ModValEntry& speed = Entry("a.cpp", 3, 0);
    ModValEntry& gate = Entry("a.cpp", 7, 1);
    ModValEntry& scale = Entry("b.cpp", 2, 0);
    // Reading these two constants puts a.cpp and b.cpp among the files parsed, while gate stays
    // unread for now.
    EXPECT_EQ(ModValRead<int>(speed, 5), 5);
    EXPECT_FLOAT_EQ(ModValRead<float>(scale, 2.5f), 2.5f);

    WriteSources(kProgramTime + 100, "9", "\"gate\"");
    EXPECT_TRUE(ModValReparse());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(ModValRead<int>(speed, 5), 9);
    // First used only now: the reparse already gave it its edited value.
    EXPECT_STREQ(ModValRead<const char*>(gate, "open"), "gate");
    EXPECT_FLOAT_EQ(ModValRead<float>(scale, 2.5f), 2.5f);

    // The same files are not newer than the last reparse, so it returns false and warns, listing
    // both paths, but the values are still applied.
    EXPECT_FALSE(ModValReparse());
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"WARNING: No file changes detected.  Files parsed: \r\n  " + Wide(mA) + L"\r\n  " +
                                 Wide(mB));
    EXPECT_EQ(boxes[0].caption, L"MODVAL WARNING!");
    // Values are still applied from every file read.
    EXPECT_EQ(ModValRead<int>(speed, 5), 9);
}

TEST_F(ModValReparseTest, ANewerFileAfterAReparseCountsAsChangedAgain)
{
    WriteSources(kProgramTime + 1, "5", "\"a\"");
    ModValEntry& speed = Entry("a.cpp", 3, 0);
    ModValRead<int>(speed, 5);
    EXPECT_TRUE(ModValReparse());
    // Whole seconds: a rewrite within the same second is not a change.
    WriteSources(kProgramTime + 1, "6", "\"a\"");
    // A rewrite in the same second counts as unchanged: the reparse returns false and warns, yet
    // the edited 6 is read.
    EXPECT_FALSE(ModValReparse());
    EXPECT_EQ(ModValRead<int>(speed, 5), 6);
    WriteSources(kProgramTime + 2, "7", "\"a\"");
    EXPECT_TRUE(ModValReparse());
    EXPECT_EQ(ModValRead<int>(speed, 5), 7);
    EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(ModValReparseTest, AMissingFileStopsWithItsError)
{
    WriteSources(kProgramTime + 10, "5", "\"a\"");
    ModValEntry& speed = Entry("a.cpp", 3, 0);
    ModValRead<int>(speed, 5);
    // Deleting a.cpp after its constant was read makes the reparse fail to open it, so speed keeps
    // its compiled 5.
    std::remove(mA.c_str());
    EXPECT_FALSE(ModValReparse());
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"ERROR: Unable to open " + Wide(mA) + L" for reparsing.");
    EXPECT_EQ(boxes[0].caption, L"MODVAL ERROR!");
    EXPECT_EQ(boxes[0].flags, 0x10u);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(ModValRead<int>(speed, 5), 5);
}

TEST_F(ModValReparseTest, AParseErrorKeepsTheEarlierFilesValues)
{
    WriteSources(kProgramTime + 10, "9", "\"gate\"");
    WriteB(kProgramTime + 10, "fast");
    ModValEntry& speed = Entry("a.cpp", 3, 0);
    ModValEntry& scale = Entry("b.cpp", 2, 0);
    ModValRead<int>(speed, 5);
    ModValRead<float>(scale, 2.5f);
    EXPECT_FALSE(ModValReparse());
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"ERROR in " + Wide(mB) + L" on line 2.  Parsing Error.");
    EXPECT_EQ(boxes[0].caption, kErrorCaption);
    EXPECT_EQ(boxes[0].flags, 0x10u);
    EXPECT_EQ(ModValRead<int>(speed, 5), 9);
    EXPECT_FLOAT_EQ(ModValRead<float>(scale, 2.5f), 2.5f);
}

TEST_F(ModValReparseTest, ValuesConvertToTheConstantsType)
{
    // Each line holds one constant, registered with sequences 0 to 4. Reading only truncated
    // before the reparse is enough to put b.cpp among the parsed files.
    mB = Write("b.cpp", " M(-2.75)\n M(1000000000.5)\n M(7)\n M(SPEED)\n M(\"t\")\n", kProgramTime + 10);
    ModValNamedInts::Add("SPEED", 300);
    ModValEntry& truncated = Entry("b.cpp", 1, 0);
    ModValEntry& saturated = Entry("b.cpp", 2, 1);
    ModValEntry& widened = Entry("b.cpp", 3, 2);
    ModValEntry& wrapped = Entry("b.cpp", 4, 3);
    ModValEntry& text = Entry("b.cpp", 5, 4);
    ModValRead<int>(truncated, 0);
    EXPECT_TRUE(ModValReparse());
    // -2.75 truncates to -2, 1000000000.5 saturates at the short maximum 32767, 7 widens to 7.0,
    // and SPEED's 300 wraps in unsigned char to 300 - 256 = 44.
    EXPECT_EQ(ModValRead<int>(truncated, 0), -2);
    EXPECT_EQ(ModValRead<short>(saturated, 0), 32767);
    EXPECT_DOUBLE_EQ(ModValRead<double>(widened, 0.0), 7.0);
    EXPECT_EQ(ModValRead<unsigned char>(wrapped, 0), 44);
    // A number edited into a string constant reads as the empty text, and
    // text into a number as 0: the record keeps only what the parse filled.
    EXPECT_EQ(ModValRead<int>(text, 9), 0);
}

TEST_F(ModValReparseTest, AnEditThatChangesTheKindReadsTheNewKind)
{
    ModValEntry& number = Entry("b.cpp", 1, 0);
    ModValEntry& text = Entry("b.cpp", 2, 1);
    ModValRead<int>(number, 0);
    ModValRead<const char*>(text, "");
    struct Step {
        const char* source;
        int number;
        const char* text;
    };
    // Each step rewrites b.cpp one second later, so every reparse sees a change. For example, -2.9
    // reads as -2, and a kind that does not fit the read gives 0 or the empty text.
    const Step steps[] = {
        {" M(4)\n M(\"a\")\n", 4, "a"},
        {" M(-2.9)\n M(3)\n", -2, ""},
        {" M(\"x\")\n M(\"b\")\n", 0, "b"},
        {" M(0x10)\n M(1.5f)\n", 16, ""},
    };
    int64_t time = kProgramTime;
    for (const Step& step : steps) {
        Write("b.cpp", step.source, ++time);
        EXPECT_TRUE(ModValReparse()) << step.source;
        EXPECT_EQ(ModValRead<int>(number, 0), step.number) << step.source;
        EXPECT_STREQ(ModValRead<const char*>(text, ""), step.text) << step.source;
    }
}

TEST_F(ModValReparseTest, OfTwoConstantsOnALineTheLaterTakesTheFirstValue)
{
    Write("b.cpp", " f(M(1), M(2));\n", kProgramTime + 1);
    // Joined in the other order than their sequence, as static
    // initialisation may join them.
    ModValEntry& later = Entry("b.cpp", 1, 8);
    ModValEntry& earlier = Entry("b.cpp", 1, 7);
    ModValRead<int>(earlier, 11);
    ModValRead<int>(later, 22);
    EXPECT_TRUE(ModValReparse());
    EXPECT_EQ(ModValRead<int>(later, 22), 1);
    // Not in the lines map: it keeps its compiled value.
    EXPECT_EQ(ModValRead<int>(earlier, 11), 11);
}

TEST_F(ModValReparseTest, TheWriteTimeIsInSecondsSince1970)
{
    const std::string path = Write("t.cpp", "", 1234567890);
    // A write time of 1234567890 comes back unchanged, and a missing file gives 0.
    EXPECT_EQ(GetFileWriteTime(path), 1234567890);
    EXPECT_EQ(GetFileWriteTime(PathOf("missing.cpp")), 0);
}

} // namespace
