/*
 * Tests a bit-level buffer whose writes fill each byte from its low bit up, store multi-byte
 * values little-endian, use one byte per bool and write strings as a 16-bit length followed by
 * their bytes. Reads keep their own bit position, starting at 0, apart from the write position.
 * Golden byte tables pin the write format, and a seeded random test compares GetBits against a
 * bit-by-bit model of the stream. Further tests fix the edge rules: reads past the stored bytes
 * give zero and stop at the last byte, bad string lengths read as empty, over-long strings are cut
 * on write, and the read position is clamped to the stored bits.
 */
#include "util/Buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Tandry::Buffer;

// An empty buffer has null data, which maps to an empty vector rather than a copy from null.
std::vector<uint8_t> Bytes(const Buffer& buffer)
{
    const uint8_t* data = buffer.GetData();
    if (data == nullptr)
        return {};
    return std::vector<uint8_t>(data, data + buffer.GetByteSize());
}

// bitSize is the expected value of both GetDataBitSize and GetWriteBitPos after write runs.
struct WriteCase {
    const char* name;
    std::function<void(Buffer&)> write;
    std::vector<uint8_t> bytes;
    int bitSize;
};

TEST(Buffer, WritesGoldenBytes)
{
    // Worked example for the straddle case: the 1 goes to bit 0 and 0xFF fills bits 1..8, so byte
    // 0 is 0x01|0xFE = 0xFF and byte 1 is 0x01. For the unaligned short, 0xABCD shifted up 4 bits
    // is 0xABCD0, giving D0 BC 0A.
    const WriteCase cases[] = {
        {"3-bit 5", [](Buffer& b) { b.PutBits(5, 3); }, {0x05}, 3},
        {"bits above n ignored", [](Buffer& b) { b.PutBits(0xFFFFFFF5u, 3); }, {0x05}, 3},
        {"one bit then 0xFF straddles", [](Buffer& b) { b.PutBits(1, 1); b.PutByte(0xFF); }, {0xFF, 0x01}, 9},
        {"short is little-endian", [](Buffer& b) { b.PutShort(0x1234); }, {0x34, 0x12}, 16},
        {"long is little-endian", [](Buffer& b) { b.PutLong(0x11223344u); }, {0x44, 0x33, 0x22, 0x11}, 32},
        {"unaligned short", [](Buffer& b) { b.PutBits(0, 4); b.PutShort(0xABCD); }, {0xD0, 0xBC, 0x0A}, 20},
        {"32 bits at once", [](Buffer& b) { b.PutBits(0x80000001u, 32); }, {0x01, 0x00, 0x00, 0x80}, 32},
        {"bools", [](Buffer& b) { b.PutBool(true); b.PutBool(false); }, {0x01, 0x00}, 16},
        {"empty string", [](Buffer& b) { b.PutString(""); }, {0x00, 0x00}, 16},
        {"string", [](Buffer& b) { b.PutString("ab"); }, {0x02, 0x00, 'a', 'b'}, 32},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        Buffer buffer;
        c.write(buffer);
        EXPECT_EQ(Bytes(buffer), c.bytes);
        EXPECT_EQ(buffer.GetDataBitSize(), c.bitSize);
        EXPECT_EQ(buffer.GetWriteBitPos(), c.bitSize);
        // Byte size rounds up: 3 bits need 1 byte and 20 bits need 3.
        EXPECT_EQ(buffer.GetByteSize(), static_cast<int>(c.bytes.size()));
    }
}

TEST(Buffer, ReadsBackUnalignedValues)
{
    Buffer buffer;
    buffer.PutBits(1, 1);
    buffer.PutByte(0xFF);
    buffer.PutShort(0xBEEF);
    buffer.PutBits(6, 3);
    buffer.PutLong(0xDEADBEEFu);
    buffer.PutBool(true);
    buffer.PutString("hello");
    buffer.PutBits(0x2A, 32);

    // No SetReadBitPos call is needed: reading starts at bit 0, independent of where writing
    // stopped.
    EXPECT_EQ(buffer.GetBits(1, false), 1u);
    EXPECT_EQ(buffer.GetByte(), 0xFF);
    EXPECT_EQ(buffer.GetShort(), 0xBEEF);
    EXPECT_EQ(buffer.GetBits(3, false), 6u);
    EXPECT_EQ(buffer.GetLong(), 0xDEADBEEFu);
    EXPECT_TRUE(buffer.GetBool());
    EXPECT_EQ(buffer.GetString(), "hello");
    EXPECT_FALSE(buffer.IsAtEnd());
    EXPECT_EQ(buffer.GetBits(32, false), 0x2Au);
    EXPECT_TRUE(buffer.IsAtEnd());
}

TEST(Buffer, SignExtension)
{
    struct Case {
        uint32_t stored;
        int bits;
        bool signExtend;
        uint32_t expected;
    };
    // A 32-bit read has no bits above it to fill, so sign extension leaves 0x80000000 as stored.
    const Case cases[] = {
        {0x3F, 6, true, 0xFFFFFFFFu},  // 111111 is -1
        {0x1F, 6, true, 31u},          // 011111: top bit clear
        {0x3F, 6, false, 63u},
        {0x20, 6, true, 0xFFFFFFE0u},  // -32
        {0x80000000u, 32, true, 0x80000000u},
        {0x1, 1, true, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Buffer buffer;
        buffer.PutBits(c.stored, c.bits);
        EXPECT_EQ(buffer.GetBits(c.bits, c.signExtend), c.expected);
    }
}

TEST(Buffer, RandomBitReadsTakeTheStreamBitsInOrder)
{
    // Bit j of the stream is bit j % 8 of byte j / 8; a read takes up to n
    // of them from the read position, the first as bit 0, stops at the last
    // byte, and with sign extension fills from bit n up when the last bit it
    // took is set.
    std::mt19937 rng(80);
    for (int round = 0; round < 300; ++round) {
        // Streams of 0 to 23 bytes, including the empty stream.
        std::vector<uint8_t> bytes(rng() % 24);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(rng());
        Buffer buffer;
        if (!bytes.empty())
            buffer.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
        const int total = static_cast<int>(bytes.size()) * 8;
        // Any start from 0 to total inclusive, so reads may begin exactly at the end.
        int position = total == 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(total + 1));
        buffer.SetReadBitPos(position);
        while (true) {
            // n runs from -3 to 36: counts of zero or less take nothing and give 0, and counts
            // above 32 are modelled as 32.
            const int n = static_cast<int>(rng() % 40) - 3;
            const bool signExtend = rng() % 2 == 0;
            const int wanted = std::min(n, 32);
            uint32_t expected = 0;
            uint32_t last = 0;
            int taken = 0;
            for (int i = 0; i < wanted && position + i < total; ++i) {
                last = (bytes[static_cast<size_t>((position + i) / 8)] >> ((position + i) % 8)) & 1u;
                expected |= last << i;
                ++taken;
            }
            // The fill starts at bit wanted, not at the number of bits taken: with 3 bits left, n
            // = 6 and the last bit set, bits 3..5 stay zero and bits 6 and up become ones.
            if (signExtend && last != 0 && wanted < 32)
                expected |= ~0u << wanted;
            ASSERT_EQ(buffer.GetBits(n, signExtend), expected)
                << "round " << round << ", position " << position << ", n " << n;
            // The read position must move by exactly the bits taken, which is fewer than n at the
            // end of the stream.
            position += taken;
            ASSERT_EQ(buffer.GetReadBitPos(), position);
            if (position >= total)
                break;
        }
    }
}

TEST(Buffer, ReadsPastTheEndGiveZeroWithoutMoving)
{
    // An empty buffer gives zero, false or an empty string for every read, and its read position
    // stays 0.
    Buffer empty;
    EXPECT_EQ(empty.GetData(), nullptr);
    EXPECT_EQ(empty.GetByteSize(), 0);
    EXPECT_TRUE(empty.IsAtEnd());
    EXPECT_EQ(empty.GetByte(), 0);
    EXPECT_EQ(empty.GetBits(32, true), 0u);
    EXPECT_EQ(empty.GetLong(), 0u);
    EXPECT_FALSE(empty.GetBool());
    EXPECT_EQ(empty.GetString(), "");
    EXPECT_EQ(empty.GetReadBitPos(), 0);
    EXPECT_TRUE(empty.IsAtEnd());

    // 3 stored bits sit in one padded byte: reads go on into the padding and
    // stop at the end of the stored bytes.
    Buffer partial;
    partial.PutBits(5, 3);
    // Twelve bits are asked for, but only the one stored byte is read: the value is 5 because the
    // padding bits are zero, and the position stops at 8.
    EXPECT_EQ(partial.GetBits(12, false), 5u);
    EXPECT_EQ(partial.GetReadBitPos(), 8);
    EXPECT_TRUE(partial.IsAtEnd());
    partial.SetReadBitPos(0);
    EXPECT_EQ(partial.GetByte(), 5);
    EXPECT_EQ(partial.GetByte(), 0);
    EXPECT_EQ(partial.GetReadBitPos(), 8);

    // A byte that would need the byte after the last one is not read.
    Buffer straddle;
    straddle.PutByte(0xAB);
    straddle.GetBits(1, false);
    // Unlike GetBits, which takes a partial count, a whole byte that would reach past the stored
    // data is refused: it returns 0 and the position stays at 1.
    EXPECT_EQ(straddle.GetByte(), 0);
    EXPECT_EQ(straddle.GetReadBitPos(), 1);

    uint8_t out[3] = {9, 9, 9};
    Buffer two;
    two.PutShort(0x0201);
    // Only two bytes are stored, so the third output byte is set to 0 instead of keeping its 9.
    two.GetBytes(out, 3);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(out[2], 0);
}

TEST(Buffer, StringLengthRules)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> stored;
        std::string expected;
        int bitsConsumed;
    };
    // The length is read as 16 bits little-endian; with the top bit set it reads as empty but
    // still uses its 16 bits. For 0x7FFF only the two characters that exist come back, using 32
    // bits; a single stored byte cannot hold a length, so the read gives empty after 8 bits.
    const Case cases[] = {
        {"zero length", {0x00, 0x00, 'x'}, "", 16},
        {"top bit set is empty", {0x00, 0x80, 'x'}, "", 16},
        {"-1 is empty", {0xFF, 0xFF, 'x'}, "", 16},
        {"exact", {0x01, 0x00, 'x'}, "x", 24},
        {"longest", {0xFF, 0x7F, 'x', 'y'}, "xy", 32},  // corrupt length, only two characters there
        {"length cut short", {0x05}, "", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Buffer buffer;
        buffer.PutBytes(c.stored.data(), static_cast<int>(c.stored.size()));
        buffer.SetReadBitPos(0);
        EXPECT_EQ(buffer.GetString(), c.expected);
        EXPECT_EQ(buffer.GetReadBitPos(), c.bitsConsumed);
    }
}

TEST(Buffer, LongStringsAreCutSoTheStreamStaysReadable)
{
    // The 40000-byte string is cut on write, and the long after it still reads back as 7, so the
    // length written matches the bytes written.
    const std::string longest(Buffer::kMaxStringLength, 'a');
    const std::string tooLong(40000, 'b');
    Buffer buffer;
    buffer.PutString(longest);
    buffer.PutString(tooLong);
    buffer.PutLong(7);
    EXPECT_EQ(buffer.GetString(), longest);
    EXPECT_EQ(buffer.GetString(), tooLong.substr(0, Buffer::kMaxStringLength));
    EXPECT_EQ(buffer.GetLong(), 7u);
    EXPECT_TRUE(buffer.IsAtEnd());
}

TEST(Buffer, LoadedAndRewoundIsAtEndAfterExactlyItsBits)
{
    const uint8_t bytes[] = {1, 2, 3, 4, 5};
    // k = 0 checks that a buffer with no bytes is at its end at once; the other values check that
    // the end is reached at exactly 8k bits and not earlier.
    for (int k = 0; k <= 5; ++k) {
        SCOPED_TRACE(k);
        Buffer buffer;
        buffer.PutBytes(bytes, k);
        buffer.SetReadBitPos(0);
        for (int bit = 0; bit < 8 * k; ++bit) {
            EXPECT_FALSE(buffer.IsAtEnd());
            buffer.GetBits(1, false);
        }
        EXPECT_TRUE(buffer.IsAtEnd());
        EXPECT_EQ(buffer.GetReadBitPos(), 8 * k);
    }
}

TEST(Buffer, ClearEmptiesEverything)
{
    Buffer buffer;
    buffer.PutLong(0xFFFFFFFFu);
    buffer.GetByte();
    // Clear follows both a write and a read, so it must reset both positions as well as the data.
    buffer.Clear();
    EXPECT_EQ(buffer.GetData(), nullptr);
    EXPECT_EQ(buffer.GetDataBitSize(), 0);
    EXPECT_EQ(buffer.GetReadBitPos(), 0);
    EXPECT_EQ(buffer.GetWriteBitPos(), 0);
    // A new write after Clear starts a fresh byte, not ORed into old data.
    buffer.PutBits(0, 3);
    EXPECT_EQ(Bytes(buffer), std::vector<uint8_t>{0x00});
}

TEST(Buffer, ReadPositionStaysWithinTheStoredBits)
{
    Buffer buffer;
    buffer.PutShort(0x0102);
    // A negative position clamps to 0, and one beyond the data clamps to the 16 stored bits, where
    // a byte read gives 0.
    buffer.SetReadBitPos(-5);
    EXPECT_EQ(buffer.GetReadBitPos(), 0);
    buffer.SetReadBitPos(1000);
    EXPECT_EQ(buffer.GetReadBitPos(), 16);
    EXPECT_EQ(buffer.GetByte(), 0);
}

} // namespace
