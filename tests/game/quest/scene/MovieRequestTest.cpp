// The movie request's text form, as the profile keeps it in "LastScene":
// three names and, with an item, its reference, joined by commas.
#include "game/quest/scene/MovieRequest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Tandry::MovieRequest;

TEST(MovieRequest, StartsEmpty)
{
    const MovieRequest request;
    EXPECT_TRUE(request.nextScene.empty());
    EXPECT_TRUE(request.doneGroup.empty());
    EXPECT_TRUE(request.groupScene.empty());
    EXPECT_EQ(request.item, nullptr);
    EXPECT_EQ(request.ToString(), ",,");
}

TEST(MovieRequest, WritesThreeNamesWithoutAnItem)
{
    MovieRequest request;
    request.nextScene = "millrace";
    request.doneGroup = "g_OnDone";
    request.groupScene = "lamphouse";
    EXPECT_EQ(request.ToString(), "millrace,g_OnDone,lamphouse");
    EXPECT_EQ(MovieRequest::FromString(request.ToString()), request);
}

TEST(MovieRequest, ReadsAnyText)
{
    struct Case {
        std::string text;
        std::string nextScene;
        std::string doneGroup;
        std::string groupScene;
    };
    const Case cases[] = {
        {"millrace,g_OnDone,lamphouse", "millrace", "g_OnDone", "lamphouse"},
        // An empty fourth piece, or one that names no item, gives no item.
        {"millrace,g_OnDone,lamphouse,", "millrace", "g_OnDone", "lamphouse"},
        {"millrace,g_OnDone,lamphouse,key", "millrace", "g_OnDone", "lamphouse"},
        {"millrace,g_OnDone,lamphouse,nowhere:key", "millrace", "g_OnDone", "lamphouse"},
        {"millrace,g_OnDone,lamphouse,:", "millrace", "g_OnDone", "lamphouse"},
        // Missing pieces stay empty; pieces past the fourth are not read.
        {"", "", "", ""},
        {"millrace", "millrace", "", ""},
        {"millrace,,lamphouse", "millrace", "", "lamphouse"},
        {",,", "", "", ""},
        {"a,b,c,d,e,f", "a", "b", "c"},
        // Blanks around the pieces go, as the profile's list reader trims them.
        {" millrace , g_OnDone ,\tlamphouse ", "millrace", "g_OnDone", "lamphouse"},
        // Anything else stays as it is, other separators and bytes included.
        {"mill;race,g:x,\xff\x01", "mill;race", "g:x", "\xff\x01"},
        {std::string("a\0b,c", 5), std::string("a\0b", 3), "c", ""},
    };
    for (const Case& c : cases) {
        const MovieRequest request = MovieRequest::FromString(c.text);
        EXPECT_EQ(request.nextScene, c.nextScene) << c.text;
        EXPECT_EQ(request.doneGroup, c.doneGroup) << c.text;
        EXPECT_EQ(request.groupScene, c.groupScene) << c.text;
        EXPECT_EQ(request.item, nullptr) << c.text;
        // What was read writes back to a text that reads the same.
        EXPECT_EQ(MovieRequest::FromString(request.ToString()), request) << c.text;
    }
}

} // namespace
