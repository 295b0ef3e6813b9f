/*
 * Table tests for the comma-list helpers: splitting with and without trimming, splitting at the
 * first comma only, joining, and appending ints parsed from each piece.
 */
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

TEST(SplitCommaList, OneItemMoreThanCommasEachTrimmedOfSpaces)
{
    // Only spaces are trimmed, and each call replaces the old content of out, as the stale item
    // shows.
    const struct {
        std::string text;
        Strings items;
    } cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {",", {"", ""}},
        {"a,", {"a", ""}},
        {" a , b ", {"a", "b"}},
        {" a ,b,", {"a", "b", ""}},
        {",,x,,", {"", "", "x", "", ""}},
        {"\ta\t, \"q,r\"", {"\ta\t", "\"q", "r\""}},   // tabs stay, no quoting
    };
    for (const auto& c : cases) {
        Strings out = {"stale"};
        Tandry::SplitCommaList(out, c.text);
        EXPECT_EQ(out, c.items) << '"' << c.text << '"';
    }
}

TEST(SplitAtCommas, OnePieceMoreThanCommasAsTheyStand)
{
    const struct {
        std::string text;
        Strings pieces;
    } cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {",", {"", ""}},
        {" a ,b,,c ", {" a ", "b", "", "c "}},
        {"a,", {"a", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tandry::SplitAtCommas(c.text), c.pieces) << '"' << c.text << '"';
}

TEST(SplitAtFirstComma, BeforeAndEverythingAfter)
{
    const struct {
        std::string text;
        std::string first;
        std::string rest;
    } cases[] = {
        {"", "", ""},
        {"12", "12", ""},
        {"12,34", "12", "34"},
        {"1,2,3", "1", "2,3"},
        {",5", "", "5"},
        {"5,", "5", ""},
    };
    // A text with no comma comes back whole as first, with an empty rest.
    for (const auto& c : cases) {
        const auto [first, rest] = Tandry::SplitAtFirstComma(c.text);
        EXPECT_EQ(first, c.first) << '"' << c.text << '"';
        EXPECT_EQ(rest, c.rest) << '"' << c.text << '"';
    }
}

TEST(JoinCommaList, CommasBetweenItemsOnly)
{
    EXPECT_EQ(Tandry::JoinCommaList({}), "");
    EXPECT_EQ(Tandry::JoinCommaList({""}), "");
    EXPECT_EQ(Tandry::JoinCommaList({"a"}), "a");
    EXPECT_EQ(Tandry::JoinCommaList({"a", "", "b c"}), "a,,b c");

    // The round trip holds because no item contains a comma or has leading or trailing spaces,
    // which splitting would break up or trim.
    const Strings items = {"x", "", "y z"};
    Strings back;
    Tandry::SplitCommaList(back, Tandry::JoinCommaList(items));
    EXPECT_EQ(back, items);
}

TEST(ParseIntList, AppendsOneNumberPerNonEmptyPiece)
{
    // Pieces that are blank after whitespace are skipped. Any other piece gives its leading number
    // or 0, as x, "- 3" and "+" show, and "12abc" and "3 4" keep only their first digits.
    const struct {
        std::string text;
        std::vector<int> appended;
    } cases[] = {
        {" 1, 2,,x ,3", {1, 2, 0, 3}},
        {"\t-4\t, +5 ", {-4, 5}},
        {"", {}},
        {" \t", {}},
        {" , ,\t,", {}},
        {"12abc, 3 4", {12, 3}},
        {"\n7", {7}},                       // atoi skips leading whitespace
        {"- 3,--3,+", {0, 0, 0}},
        {"2147483647,-2147483648", {INT_MAX, INT_MIN}},
        {"99999999999,-99999999999", {INT_MAX, INT_MIN}},   // clamped, never overflowing
    };
    for (const auto& c : cases) {
        // Starting at {99} shows that the numbers are appended rather than replacing the vector.
        std::vector<int> out = {99};
        Tandry::ParseIntList(out, c.text);
        std::vector<int> expected = {99};
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(out, expected) << '"' << c.text << '"';
    }
}

} // namespace
