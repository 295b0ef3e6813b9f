// The depth scan that keeps documents too deep for TinyXML's recursion away
// from it: it counts start tags as TinyXML would meet them and never less.
#include "game/quest/xml/XmlNesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Nested(int levels, const std::string& inner = "")
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<a x=\"1\">";
    text += inner;
    for (int i = 0; i < levels; ++i)
        text += "</a>";
    return text;
}

TEST(XmlNesting, CountsOnlyOpenStartTags)
{
    struct NestingCase {
        std::string text;
        bool tooDeep;
    };
    const NestingCase cases[] = {
        {Nested(256), false},
        {Nested(257), true},
        {Nested(256, "<b/>"), false},
        {Nested(256, "<b />"), false},
        {Nested(256, "<b y='/'>t</b>"), true},
        {Nested(256, "<!-- <b><b> -->"), false},
        {Nested(256, "<?pi <b> ?>"), false},
        {Nested(256, "<b q=\"<c><c>\"/>"), false},
        {"<?xml version=\"1.0\"?><!DOCTYPE x>" + Nested(257), true},
        // A never-closed quote hides nothing TinyXML would still parse.
        {"<a q=\"" + Nested(300), false},
        // Stray end tags do not buy depth.
        {"</a></a></a>" + Nested(257), true},
        {"", false},
        {"<", false},
    };
    for (const NestingCase& c : cases)
        EXPECT_EQ(Tandry::XmlNestsDeeperThan(c.text.c_str(), 256), c.tooDeep) << c.text.substr(0, 60);
    EXPECT_TRUE(Tandry::XmlNestsDeeperThan("<a>", 0));
    EXPECT_FALSE(Tandry::XmlNestsDeeperThan("<a/>", 0));
}

} // namespace
