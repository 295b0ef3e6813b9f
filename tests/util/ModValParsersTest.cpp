/*
 * Table tests for the ModVal text parsers: doubles and ints that must end in a closing
 * parenthesis, quoted strings with backslash escapes, and ids that end in a line number and a
 * sequence. Each output starts at a sentinel (99 or "old"), so the tables show that a rejected
 * text still overwrites it with zero or the empty string. The fixture resets the ModVal state
 * around every test, so a name added with ModValNamedInts::Add never carries over to another test.
 */
#include "util/ModValParsers.h"

#include "util/ModValNamedInts.h"
#include "util/ModValReset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace Tandry;

class ModValParsersTest : public ::testing::Test {
protected:
    void SetUp() override { ModValResetForTests(); }
    void TearDown() override { ModValResetForTests(); }
};

TEST_F(ModValParsersTest, Doubles)
{
    struct Case {
        const char* text;
        bool accepted;
        double value;
    };
    // The closing parenthesis is the only terminator accepted. A missing one, a blank before it,
    // an exponent, an uppercase F or a doubled f each make the text fail.
    const Case cases[] = {
        {"2.5)", true, 2.5},       {"2.5f)", true, 2.5},   {"-0.25)", true, -0.25},  {"7)", true, 7.0},
        {"0.125f)", true, 0.125},  {"2.5", false, 0.0},    {"2.5 )", false, 0.0},    {"2.5x)", false, 0.0},
        {"2.5ff)", false, 0.0},    {"1e3)", false, 0.0},   {"2.5F)", false, 0.0},    {"--1)", false, 0.0},
    };
    for (const Case& c : cases) {
        double out = 99.0;
        EXPECT_EQ(ModValParseDouble(c.text, &out), c.accepted) << c.text;
        EXPECT_DOUBLE_EQ(out, c.value) << c.text;
    }
}

TEST_F(ModValParsersTest, Ints)
{
    ModValNamedInts::Add("SPEED", 7);
    struct Case {
        const char* text;
        bool accepted;
        int value;
    };
    // Hex takes 0x or 0X with digits of either case, but never a minus sign, and decimals take no
    // fraction. INT_MIN is written as -2147483647 - 1 because 2147483648 on its own does not fit
    // in int.
    const Case cases[] = {
        {"0x1F)", true, 31},
        {"0XfF)", true, 255},
        {"-12)", true, -12},
        {"0)", true, 0},
        {"2147483647)", true, 2147483647},
        {"-2147483648)", true, -2147483647 - 1},
        {"SPEED)", true, 7},
        // A known name is taken without looking at what follows it.
        {"SPEED + 1)", true, 7},
        {"-0x1F)", false, 0},
        {"12 )", false, 0},
        {"12", false, 0},
        {"2.5)", false, 0},
        {"SLOW)", false, 0},
        {"x1F)", false, 0},
    };
    for (const Case& c : cases) {
        int out = 99;
        EXPECT_EQ(ModValParseInt(c.text, &out), c.accepted) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }
}

TEST_F(ModValParsersTest, LongNumbersWrapIn32BitsWithoutOverflow)
{
    // 99999999999 mod 2^32 = 1215752191; 0x123456789 keeps its low 32 bits.
    struct Case {
        const char* text;
        int value;
    };
    // 2147483648 is 2^31, whose low 32 bits read as a signed int give -2^31. 4294967296 is 2^32,
    // which leaves 0.
    const Case cases[] = {
        {"99999999999)", 1215752191},
        {"-99999999999)", -1215752191},
        {"4294967296)", 0},
        {"0x123456789)", 0x23456789},
        {"2147483648)", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        int out = 0;
        EXPECT_TRUE(ModValParseInt(c.text, &out)) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }
}

TEST_F(ModValParsersTest, NamesComeFromTheNamedIntsOnly)
{
    int out = 1;
    // An unregistered name is rejected. After two Adds of the same name the later value, -3, is
    // the one read, and the reset forgets the name again.
    EXPECT_FALSE(ModValParseInt("SPEED)", &out));
    ModValNamedInts::Add("SPEED", 7);
    ModValNamedInts::Add("SPEED", -3);
    EXPECT_TRUE(ModValParseInt("SPEED)", &out));
    EXPECT_EQ(out, -3);
    ModValResetForTests();
    EXPECT_FALSE(ModValParseInt("SPEED)", &out));
}

TEST_F(ModValParsersTest, Strings)
{
    struct Case {
        const char* text;
        bool accepted;
        std::string value;
    };
    // Among the accepted escapes are \t, \n, \" and \\, while \q is rejected. A string with a
    // missing or escaped closing quote fails, and so does text that does not start with a quote.
    // Unlike a number, a string needs no closing parenthesis.
    const Case cases[] = {
        {"\"a\\tb\\\"c\")", true, "a\tb\"c"},
        {"\"back\\\\slash\\n\")", true, "back\\slash\n"},
        {"\"\")", true, ""},
        // Blanks after the closing quote are skipped and the rest is not looked at.
        {"\"x\"   ; anything", true, "x"},
        {"\"x\"", true, "x"},
        {"\"x\\q\")", false, ""},
        {"\"abc", false, ""},
        {"\"abc\\", false, ""},
        {"abc\")", false, ""},
    };
    for (const Case& c : cases) {
        std::string out = "old";
        EXPECT_EQ(ModValParseString(c.text, out), c.accepted) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }
}

TEST_F(ModValParsersTest, Ids)
{
    struct Case {
        const char* id;
        bool accepted;
        const char* path;
        int line;
        int sequence;
    };
    // An accepted id is cut back to its path in place, with line and sequence split off at the
    // last comma. A rejected id keeps its whole text and leaves both numbers at 0.
    const Case cases[] = {
        {"/src/a.cpp120,3", true, "/src/a.cpp", 120, 3},
        {"../../util/b.cpp7,0", true, "../../util/b.cpp", 7, 0},
        // A comma inside the path stays in it.
        {"/src/v2,1.cpp5,6", true, "/src/v2,1.cpp", 5, 6},
        {"/src/a.cpp", false, "/src/a.cpp", 0, 0},
        {"120,3", false, "120,3", 0, 0},
        {"x12,3", false, "x12,3", 0, 0},
        {"/src/a.cpp12", false, "/src/a.cpp12", 0, 0},
        {"/src/a.cpp12,", false, "/src/a.cpp12,", 0, 0},
        {"/src/a.cpp,3", false, "/src/a.cpp,3", 0, 0},
        {"", false, "", 0, 0},
    };
    for (const Case& c : cases) {
        std::string id = c.id;
        int line = 0;
        int sequence = 0;
        EXPECT_EQ(ModValParseId(id, &line, &sequence), c.accepted) << c.id;
        EXPECT_EQ(id, c.path) << c.id;
        EXPECT_EQ(line, c.line) << c.id;
        EXPECT_EQ(sequence, c.sequence) << c.id;
    }
}

TEST_F(ModValParsersTest, DecimalIntsAgreeWithStrtolOverTheIntRange)
{
    // Each value becomes text such as "-65536)". strtol stops at the parenthesis, so both readings
    // must agree up to both ends of the int range.
    const long values[] = {0, 1, -1, 9, 10, 65535, -65536, 123456789, 2147483647, -2147483648L, -1000000000};
    for (long value : values) {
        const std::string text = std::to_string(value) + ")";
        int out = 0;
        ASSERT_TRUE(ModValParseInt(text.c_str(), &out)) << text;
        EXPECT_EQ(out, std::strtol(text.c_str(), nullptr, 10)) << text;
    }
}

} // namespace
