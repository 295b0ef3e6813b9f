/*
 * Feeds ModValScanSource the lines of small sources and a lines map from line number to a use site
 * and its sequence, then compares the values it hands back against a table. Check turns each Case
 * into one scan of /src/t.cpp and demands the same error text, the same failed flag and the same
 * values in order; an empty error means success. The tables fix where an M( counts: only on mapped
 * lines, outside comments and string literals, after a non-letter character, with an optional
 * digit from 1 to 9. Errors name the line the scan stops on.
 */
#include "util/ModValSourceScanner.h"

#include "util/ModValEntry.h"
#include "util/ModValSourceLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Tandry;

// The scanner never looks at the use sites, so a table can name them by
// address alone.
ModValEntry* Site(int n)
{
    // alignas keeps every slot aligned for a ModValEntry. The eight slots allow n from 0 to 7, and
    // the pointers are only compared, never used as objects.
    alignas(ModValEntry) static char sites[8 * sizeof(ModValEntry)];
    return reinterpret_cast<ModValEntry*>(&sites[n * sizeof(ModValEntry)]);
}

const std::string kPath = "/src/t.cpp";

struct Applied {
    int site;
    ModValValue::Kind kind;
    double number;  // int or double
    std::string text;
};

struct Case {
    const char* name;
    std::string source;
    ModValLinesMap map;
    std::vector<Applied> applied;
    std::string error;  // empty: none
};

void Check(const Case& c)
{
    SCOPED_TRACE(c.name);
    const ModValScanResult result = ModValScanSource(kPath, ModValSourceLines(c.source), c.map);
    EXPECT_EQ(result.failed, !c.error.empty());
    EXPECT_EQ(result.error, c.error);
    ASSERT_EQ(result.values.size(), c.applied.size());
    for (size_t i = 0; i < c.applied.size(); ++i) {
        // For int and double values only the matching field is compared. The string field is
        // compared for every kind, so a number's case must carry an empty text.
        const auto& [site, value] = result.values[i];
        EXPECT_EQ(site, Site(c.applied[i].site));
        EXPECT_EQ(value.kind, c.applied[i].kind);
        if (value.kind == ModValValue::kInt) {
            EXPECT_EQ(value.intValue, c.applied[i].number);
        }
        if (value.kind == ModValValue::kDouble) {
            EXPECT_DOUBLE_EQ(value.doubleValue, c.applied[i].number);
        }
        EXPECT_EQ(value.stringValue, c.applied[i].text);
    }
}

std::string Error(int line, const std::string& what)
{
    return "ERROR in " + kPath + " on line " + std::to_string(line) + what;
}

TEST(ModValSourceScannerTest, RecognisesTunablesOnlyWhereCodeIs)
{
    const ModValLinesMap line2 = {{2, {Site(0), 0}}};
    const std::vector<Case> cases = {
        {"int on a mapped line", "// top\nx = M(5);\n", line2, {{0, ModValValue::kInt, 5, ""}}, ""},
        {"M3 with a float", "a\n  M3(2.5f)\n", line2, {{0, ModValValue::kDouble, 2.5, ""}}, ""},
        {"string", "a\n  M1(\"go \\\"on\\\"\");\n", line2, {{0, ModValValue::kString, 0, "go \"on\""}}, ""},
        {"negative", "a\n f(M9(-7));\n", line2, {{0, ModValValue::kInt, -7, ""}}, ""},
        {"underscore before M", "a\n_M(5)\n", line2, {{0, ModValValue::kInt, 5, ""}}, ""},
        {"digit before M", "a\n1M(5)\n", line2, {{0, ModValValue::kInt, 5, ""}}, ""},
        {"first column", "a\nM(5)\n", line2, {}, ""},
        {"first column with a digit", "a\nM1(5)\n", line2, {}, ""},
        {"letter before M", "a\nXM(5)\n", line2, {}, ""},
        {"M0", "a\n M0(1)\n", line2, {}, ""},
        {"M10", "a\n M10(1)\n", line2, {}, ""},
        {"c comment over two lines", "a /*\n M(5) */\n", line2, {}, ""},
        {"after the comment closes", "a /*\n */ M(5)\n", line2, {{0, ModValValue::kInt, 5, ""}}, ""},
        {"c++ comment", "a\n x; // M(5)\n", line2, {}, ""},
        {"continued c++ comment", "a // \\\n M(5)\n", line2, {}, ""},
        {"string literal", "a\n s = \" M(5) \";\n", line2, {}, ""},
        {"continued string literal", "s = \"a\\\n M(5)\";\n", line2, {}, ""},
        {"escaped backslash ends the literal", "a\n s = \"\\\\\" M(5);\n", line2, {{0, ModValValue::kInt, 5, ""}},
         ""},
        {"mapped line without M(", "a\n x = 5;\n z = M(6);\n", line2, {}, ""},
        {"unmapped line", " M(5)\n M(6)\n", {{5, {Site(0), 0}}}, {}, ""},
        {"CR LF like LF", "// top\r\nx = M(5);\r\n", line2, {{0, ModValValue::kInt, 5, ""}}, ""},
        {"CR LF before a continued comment", "a // \\\r\n M(5)\r\n", line2, {}, ""},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST(ModValSourceScannerTest, ErrorsCarryTheirLine)
{
    const ModValLinesMap line2 = {{2, {Site(0), 0}}};
    const std::string quotes = ": Error parsing quotes";
    // A quote left open at the end of a line fails on that line, while an unclosed comment or a
    // continued literal fails on the file's last line. A double quote between single quotes still
    // opens a literal.
    const std::vector<Case> cases = {
        {"unterminated quote", "a\nb\n s = \"abc;\nd\n", {}, {}, Error(3, quotes)},
        {"quote between single quotes", "a\n c = '\"';\n", {}, {}, Error(2, quotes)},
        {"continued literal ends with the file", "a\n s = \"abc\\\n def\\", {}, {}, Error(3, quotes)},
        {"file ends inside /*", "a\n/* open\nb\nc\n", {}, {}, Error(4, ": Error parsing c comment")},
        {"file ends in a continued //", "a\n// x \\\n", {}, {}, Error(2, ": Error parsing c++ comment")},
        {"file ends two lines into a continued //", "// x \\\n y \\\n z \\\n", {}, {},
         Error(3, ": Error parsing c++ comment")},
        {"unparsable value", "a\n x = M(abc);\n", line2, {}, Error(2, ".  Parsing Error.")},
        // Values before the error are still handed out.
        {"error after a value", " M(1)\n M(x)\n", {{1, {Site(1), 0}}, {2, {Site(0), 0}}},
         {{1, ModValValue::kInt, 1, ""}}, Error(2, ".  Parsing Error.")},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST(ModValSourceScannerTest, TwoTunablesOnOneLineGiveTheFirstValueToTheMappedOne)
{
    // The lines map keeps one use site per line (the higher sequence); it
    // takes the first value and the second M( on that line is passed over.
    Check({"two on a line", "a\n f(M(1), M(2));\n", {{2, {Site(3), 1}}}, {{3, ModValValue::kInt, 1, ""}}, ""});
}

TEST(ModValSourceScannerTest, AVeryLongLineKeepsTheLineNumbersRight)
{
    const std::string longLine = " x = \"" + std::string(20000, 'y') + "\";";
    Check({"long line", "a\n" + longLine + "\n M(4)\n", {{3, {Site(0), 0}}}, {{0, ModValValue::kInt, 4, ""}}, ""});
    Check({"long line before an error", longLine + "\n\"\n", {}, {}, Error(2, ": Error parsing quotes")});
}

TEST(ModValSourceScannerTest, LinesSplitAtLineFeeds)
{
    // Splitting drops one CR before each LF and adds no empty line after a final LF. So "\n\r\n"
    // gives two empty lines and "" gives none.
    EXPECT_EQ(ModValSourceLines(""), std::vector<std::string>{});
    EXPECT_EQ(ModValSourceLines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(ModValSourceLines("\n\r\n"), (std::vector<std::string>{"", ""}));
    // A CR elsewhere stays, and so does a NUL byte.
    EXPECT_EQ(ModValSourceLines(std::string("a\rb\n\0x\n", 7)),
              (std::vector<std::string>{"a\rb", std::string("\0x", 2)}));
}

} // namespace
