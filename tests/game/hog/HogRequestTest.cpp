// The hidden-object request's text form, as the profile keeps it in
// "LastScene": what is written, what reads back, and what a damaged profile
// value gives (the item count is held to the tokens there are).
#include "game/hog/HogRequest.h"

#include "game/quest/items/QstItem.h"
#include "tests/game/support/SampleSceneFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using Tandry::HogRequest;

struct Fields {
    std::string returnScene;
    std::string winGroup;
    bool noToPool;
    std::string hogItem;
    std::vector<std::string> items;
};

void ExpectFields(const HogRequest& request, const Fields& fields, const std::string& what)
{
    EXPECT_EQ(request.returnScene, fields.returnScene) << what;
    EXPECT_EQ(request.winGroup, fields.winGroup) << what;
    EXPECT_EQ(request.noToPool, fields.noToPool) << what;
    EXPECT_EQ(request.hogItem, fields.hogItem) << what;
    EXPECT_EQ(request.items, fields.items) << what;
}

TEST(HogRequest, WritesEveryFieldInOrder)
{
    HogRequest request;
    EXPECT_EQ(request.ToString(), ",,,0,,0");
    request.returnScene = "hall";
    request.winGroup = "chest_WinHOG";
    request.hogItem = "key";
    request.items = {"coin", "ring"};
    EXPECT_EQ(request.ToString(), "hall,chest_WinHOG,,0,key,2,coin,ring");
    request.noToPool = true;
    request.items.clear();
    EXPECT_EQ(request.ToString(), "hall,chest_WinHOG,,1,key,0");
}

TEST(HogRequest, ReadsAnyTextOverTheFieldsItHas)
{
    struct Case {
        std::string text;
        Fields fields;
    };
    // Each text is read over a request that already holds these.
    const Fields old{"old_scene", "old_group", true, "old_hog", {"x"}};
    const std::string many = "s,g,,0,h,3,a,b,c,d,e";
    const Case cases[] = {
        {"hall,chest_WinHOG,,0,key,2,coin,ring", {"hall", "chest_WinHOG", false, "key", {"coin", "ring"}}},
        {"hall,g,,1,key,0", {"hall", "g", true, "key", {}}},
        // Only 1 sets the flag.
        {"hall,g,,2,key,0", {"hall", "g", false, "key", {}}},
        {"hall,g,,x,key,0", {"hall", "g", false, "key", {}}},
        // Missing names keep their fields; a missing flag or count reads 0.
        {"", {"", "old_group", false, "old_hog", {}}},
        {"hall", {"hall", "old_group", false, "old_hog", {}}},
        {"hall,g,,1", {"hall", "g", true, "old_hog", {}}},
        {"hall,g,,1,key", {"hall", "g", true, "key", {}}},
        // Tokens past the count are not read.
        {many, {"s", "g", false, "h", {"a", "b", "c"}}},
        // A count beyond the tokens left, or below 0, is held to them.
        {"s,g,,0,h,3,a,b", {"s", "g", false, "h", {"a", "b"}}},
        {"s,g,,0,h,-1,a,b", {"s", "g", false, "h", {}}},
        {"s,g,,0,h,2147483647,a", {"s", "g", false, "h", {"a"}}},
        {"s,g,,0,h,99999999999999999999,a", {"s", "g", false, "h", {"a"}}},
        {"s,g,,0,h,-2147483648", {"s", "g", false, "h", {}}},
        // Empty item tokens are items with empty names; blanks are trimmed.
        {" s , g ,, 1 , h , 2 ,, b ", {"s", "g", true, "h", {"", "b"}}},
    };
    for (const Case& c : cases) {
        HogRequest request;
        request.returnScene = old.returnScene;
        request.winGroup = old.winGroup;
        request.noToPool = old.noToPool;
        request.hogItem = old.hogItem;
        request.items = old.items;
        request.FromString(c.text);
        ExpectFields(request, c.fields, c.text);
        EXPECT_EQ(request.ownerItem, nullptr) << c.text;
    }
}

TEST(HogRequest, WhatItWritesReadsBack)
{
    HogRequest written;
    written.returnScene = "study";
    written.winGroup = "g";
    written.hogItem = "hairpin";
    written.items = {"hairpin", "", "coin"};
    HogRequest read;
    read.FromString(written.ToString());
    ExpectFields(read, {"study", "g", false, "hairpin", {"hairpin", "", "coin"}}, written.ToString());
    written.items.clear();
    EXPECT_EQ(written.ToString(), "study,g,,0,hairpin,0");
    read.FromString(written.ToString());
    EXPECT_TRUE(read.items.empty());
}

class HogRequestSampleTest : public ShellTest::SampleSceneFixture {};

TEST_F(HogRequestSampleTest, TheOwnerIsWrittenByItsFullReferenceAndResolvedBack)
{
    Tandry::QstItem* safe = Scene("study")->FindItem("safe");
    ASSERT_NE(safe, nullptr);
    HogRequest written;
    written.returnScene = "study";
    written.winGroup = "g";
    written.ownerItem = safe;
    written.hogItem = "hairpin";
    written.items = {"hairpin", "coin"};
    EXPECT_EQ(written.ToString(), "study,g,study:safe,0,hairpin,2,hairpin,coin");
    HogRequest read;
    read.FromString(written.ToString());
    EXPECT_EQ(read.ownerItem, safe);
    ExpectFields(read, {"study", "g", false, "hairpin", {"hairpin", "coin"}}, "round trip");

    // An owner that names no item gives none; an empty or missing one keeps
    // the owner there is.
    const struct {
        const char* text;
        Tandry::QstItem* owner;
    } cases[] = {
        {"study,g,study:nothing,0,h,0", nullptr},
        {"study,g,nowhere:safe,0,h,0", nullptr},
        {"study,g,safe,0,h,0", nullptr},
        {"study,g,,0,h,0", safe},
        {"study,g", safe},
    };
    for (const auto& c : cases) {
        HogRequest request;
        request.ownerItem = safe;
        request.FromString(c.text);
        EXPECT_EQ(request.ownerItem, c.owner) << c.text;
    }
}

} // namespace
