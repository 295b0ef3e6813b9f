// The grammar appends runs of plain characters at once; fed one character at
// a time it takes every step alone. Both must read any text the same way.
#include "resources/ini/IniDocument.h"
#include "resources/ini/IniGrammar.h"

#include "resources/ini/IniDocumentDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

namespace {

// Texts thick with the characters the grammar reacts to.
std::string RandomIniText(std::mt19937& rng)
{
    static const std::string alphabet = "[]=#;/\\*\r\n \tabK1";
    std::string text(rng() % 120, ' ');
    for (char& c : text)
        c = rng() % 4 == 0 ? char(rng() % 256) : alphabet[rng() % alphabet.size()];
    return text;
}

void ExpectSameDocument(Tandry::NarrowIniDocument& expected, Tandry::NarrowIniDocument& actual,
                        const std::string& text)
{
    EXPECT_EQ(IniTest::Dump(expected), IniTest::Dump(actual)) << testing::PrintToString(text);
    EXPECT_EQ(expected.GetLineEnding(), actual.GetLineEnding()) << testing::PrintToString(text);
    // The saved bytes carry the comment flags the dump leaves out.
    EXPECT_EQ(Tandry::NarrowIniDocument::SaveBytes(expected), Tandry::NarrowIniDocument::SaveBytes(actual))
        << testing::PrintToString(text);
}

TEST(IniGrammar, RunsReadAsOneCharacterAtATime)
{
    std::mt19937 rng(80);
    for (int round = 0; round < 4000; ++round) {
        const std::string text = RandomIniText(rng);

        Tandry::NarrowIniDocument single;
        Tandry::IniGrammar<char> grammar(single);
        for (const char c : text)
            grammar.Feed(c);
        grammar.Finish();

        Tandry::NarrowIniDocument whole;
        IniTest::LoadText(whole, text);
        ExpectSameDocument(single, whole, text);

        // A run may be cut by the end of one block of input.
        Tandry::NarrowIniDocument blocks;
        Tandry::IniGrammar<char> blockGrammar(blocks);
        const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
        for (size_t at = 0; at < text.size();) {
            const size_t n = std::min<size_t>(1 + rng() % 9, text.size() - at);
            blockGrammar.FeedBytes(bytes + at, n);
            at += n;
        }
        blockGrammar.Finish();
        ExpectSameDocument(single, blocks, text);
        if (HasFailure())
            return;
    }
}

} // namespace
