// Marks constants the way game code does, so the macros header comes last.
#include "platform/headless/HeadlessPlatform.h"
#include "util/ModValEntry.h"
#include "util/ModValRegistry.h"
#include "util/ModValReparse.h"
#include "util/ModValReset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <type_traits>

#include "util/ModValMacros.h"

namespace {

using namespace Tandry;

class ModValMacrosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto platform = std::make_unique<Platform::HeadlessPlatform>();
        mPlatform = platform.get();
        Platform::InstallPlatform(std::move(platform));
        ModValResetForTests();
    }
    void TearDown() override
    {
        ModValResetForTests();
        Platform::ResetPlatform();
    }

    Platform::HeadlessPlatform* mPlatform = nullptr;
};

constexpr int kAnswerLine = __LINE__ + 3;
int Answer()
{
    return M(42);
}

const char* Word()
{
    return M1("x");
}

float Half()
{
    return M(2.5f);
}

constexpr int kNeverCalledLine = __LINE__ + 3;
[[maybe_unused]] int NeverCalled()
{
    return M7(1234567);
}

// The registry entry whose id names this file at line.
ModValEntry* EntryAt(int line)
{
    const std::string prefix = std::string(__FILE__) + std::to_string(line) + ",";
    for (ModValEntry* entry : ModValRegistry::Entries())
        if (std::string(entry->GetId()).starts_with(prefix))
            return entry;
    return nullptr;
}

TEST_F(ModValMacrosTest, UsesReadTheirCompiledValuesInTheirOwnTypes)
{
    static_assert(std::is_same_v<decltype(M(42)), int>);
    static_assert(std::is_same_v<decltype(M2(2.5f)), float>);
    static_assert(std::is_same_v<decltype(M3(2.5)), double>);
    static_assert(std::is_same_v<decltype(M4("x")), const char*>);
    static_assert(std::is_same_v<decltype(M5(7u)), unsigned int>);
    EXPECT_EQ(Answer(), 42);
    EXPECT_STREQ(Word(), "x");
    EXPECT_FLOAT_EQ(Half(), 2.5f);
    EXPECT_EQ(Answer(), 42);
}

template <typename V>
constexpr bool kMarkable = requires { typename ModValValueType<V>; };

// Integers, floating-point values and narrow string literals only.
static_assert(kMarkable<int> && kMarkable<const unsigned char> && kMarkable<long long&>);
static_assert(kMarkable<double> && kMarkable<const char (&)[4]>);
static_assert(!kMarkable<bool> && !kMarkable<const char*> && !kMarkable<std::string>);
static_assert(!kMarkable<const wchar_t (&)[4]> && !kMarkable<int*>);

TEST_F(ModValMacrosTest, AnEntryJoinsBeforeMainEvenWhenItsCodeNeverRuns)
{
    ModValEntry* entry = EntryAt(kNeverCalledLine);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->record.load(), nullptr);
    // Each use site has its own entry: the ids differ in their sequence number.
    ModValEntry* answer = EntryAt(kAnswerLine);
    ASSERT_NE(answer, nullptr);
    EXPECT_NE(answer, entry);
}

TEST_F(ModValMacrosTest, TheSourceFileOfAUsedConstantIsFoundAndReadAgain)
{
    // The compiler cache may hand the compiler a relative path: the reparse
    // must still reach this very file and read its marked constants back.
    mPlatform->Process().SetProgramPath("/nonexistent/program");
    EXPECT_EQ(Answer(), 42);
    EXPECT_TRUE(ModValReparse());
    for (const auto& box : mPlatform->Dialogs().GetBoxes())
        ADD_FAILURE() << std::string(box.text.begin(), box.text.end());
    EXPECT_EQ(Answer(), 42);
    EXPECT_STREQ(Word(), "x");
    EXPECT_FLOAT_EQ(Half(), 2.5f);

    EXPECT_FALSE(ModValReparse());
    const auto boxes = mPlatform->Dialogs().GetBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    const std::wstring prefix = L"WARNING: No file changes detected.  Files parsed: \r\n  ";
    ASSERT_TRUE(boxes[0].text.starts_with(prefix));
    const std::wstring listed = boxes[0].text.substr(prefix.size());
    EXPECT_TRUE(std::filesystem::exists(std::string(listed.begin(), listed.end())));
}

} // namespace
