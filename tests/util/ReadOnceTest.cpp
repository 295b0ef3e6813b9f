#include "util/ReadOnce.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ReadOnceTest, ReadsOnFirstAskAndAgainOnlyAfterReset)
{
    Tandry::ReadOnce<std::string> setting;
    int reads = 0;
    std::string stored = "first";
    const auto read = [&] {
        ++reads;
        return stored;
    };
    EXPECT_EQ(setting.Get(read), "first");
    stored = "second";
    // A changed setting is not seen until the reset: the run keeps its value.
    EXPECT_EQ(setting.Get(read), "first");
    EXPECT_EQ(reads, 1);
    setting.Reset();
    EXPECT_EQ(setting.Get(read), "second");
    EXPECT_EQ(reads, 2);
}

TEST(ReadOnceTest, KeepsAReadValueThatLooksEmpty)
{
    // A setting of 0 or false is a value read, not "not read yet".
    Tandry::ReadOnce<bool> flag;
    int reads = 0;
    const auto read = [&] {
        ++reads;
        return false;
    };
    EXPECT_FALSE(flag.Get(read));
    EXPECT_FALSE(flag.Get(read));
    EXPECT_EQ(reads, 1);
}

} // namespace
