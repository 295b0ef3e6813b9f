/*
 * Checks the JPEG 2000 decoder's cost estimate against what decoding really holds. Each case's
 * header is read into a picture layout and estimated, then the codec decodes it while the address
 * sanitizer's malloc and free hooks update the Held counters. The counters are shared process-wide
 * by the hooks, and Watch must run just before decoding so the peak is measured from that moment.
 * Without those hooks the measuring test skips. A second test checks the ordinary cost against
 * four components of four bytes a pixel.
 */
#include "platform/j2k/J2kCodec.h"
#include "platform/j2k/J2kDecoderCost.h"
#include "platform/j2k/J2kLayout.h"
#include "platform/j2k/J2kMemoryFile.h"
#include "platform/j2k/J2kSaturating.h"
#include "platform/j2k/J2kTestCodestream.h"
#include "platform/j2k/J2kTestEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The address sanitizer tells every allocation and release, and the size of
// a block still held; without it the allocations cannot be watched.
extern "C" {
// Weak declarations resolve to null when the sanitizer runtime is not linked, which Watch tests
// before calling them.
__attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                                   void (*)(const volatile void*));
__attribute__((weak)) size_t __sanitizer_get_allocated_size(const volatile void*);
}

namespace {

using namespace Platform;
using J2kTest::MemoryFile;

// The bytes held over the whole program, and the most held since Watch.
struct Held {
    static inline std::atomic<int64_t> now{0};
    static inline std::atomic<int64_t> most{0};
    static inline std::atomic<int64_t> base{0};

    // Adds the block to the running total, then raises the peak; a failed compare_exchange_weak
    // reloads seen, so the loop ends once the peak is at least this total.
    static void Allocated(const volatile void*, size_t size)
    {
        const int64_t held = now += static_cast<int64_t>(size);
        int64_t seen = most.load();
        while (held > seen && !most.compare_exchange_weak(seen, held)) {
        }
    }
    // The free hook gets no size, so the sanitizer is asked how large the block was; null releases
    // are ignored.
    static void Released(const volatile void* block)
    {
        if (block != nullptr)
            now -= static_cast<int64_t>(__sanitizer_get_allocated_size(block));
    }
    // False when allocations cannot be watched.
    static bool Watch()
    {
        // Being a static local, the hooks are installed at most once; later calls only reset the
        // baseline.
        static const bool installed = __sanitizer_install_malloc_and_free_hooks != nullptr
                                      && __sanitizer_get_allocated_size != nullptr
                                      && __sanitizer_install_malloc_and_free_hooks(&Allocated, &Released) != 0;
        // The peak restarts at the current total: with 5 MB held and decoding reaching 8 MB,
        // MostSinceWatched gives 3 MB.
        base = now.load();
        most = base.load();
        return installed;
    }
    static int64_t MostSinceWatched() { return most.load() - base.load(); }
};


// Takes a plain function pointer, so only capture-free lambdas fit.
J2kTest::EncoderSettings Settings(int width, int height, void (*change)(J2kTest::EncoderSettings&))
{
    J2kTest::EncoderSettings s;
    s.width = width;
    s.height = height;
    change(s);
    return s;
}

// What OpenJPEG's decoder really holds at its most, watched block by block,
// against what the header check says it will: never more, and not much less.
TEST(J2kDecoderCost, TheEstimateBoundsWhatTheDecoderAllocatesAndStaysClose)
{
    using J2kTest::Codestream;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Codestream::Subsampling> rgb(3);
    const Case cases[] = {
        {"plain RGB", J2kTest::EncodeLossless(Settings(300, 200, [](J2kTest::EncoderSettings&) {}))},
        {"4 x 4 code-blocks", J2kTest::EncodeLossless(Settings(320, 240, [](J2kTest::EncoderSettings& s) {
             s.codeBlockWidth = s.codeBlockHeight = 4;
         }))},
        {"8 x 4 precincts", J2kTest::EncodeLossless(Settings(256, 256, [](J2kTest::EncoderSettings& s) {
             s.precinct = 8;
             s.precinctHeight = 4;
         }))},
        {"20 layers in 16 x 16 precincts", J2kTest::EncodeLossless(Settings(256, 256, [](J2kTest::EncoderSettings& s) {
             s.layers = 20;
             s.precinct = 16;
         }))},
        {"tiles of 64, partial at edges", J2kTest::EncodeLossless(Settings(400, 300, [](J2kTest::EncoderSettings& s) {
             s.tileWidth = s.tileHeight = 64;
         }))},
        {"5 components in a JP2 file", J2kTest::EncodeLossless(Settings(200, 200, [](J2kTest::EncoderSettings& s) {
             s.components = 5;
             s.jp2 = true;
         }))},
        // The second tile's precincts of a sample each grow the first's
        // structures, which the decoder keeps from tile to tile.
        {"tiles of two coding styles", Codestream(256, 128, rgb)
                                           .Tiles(128, 128)
                                           .Coded({3, 4, 4, {}})
                                           .TileCoded(1, {3, 4, 4, std::vector<uint8_t>(4, 0x11)})
                                           .Bytes(64)},
        {"a thousand layers", Codestream(128, 128, rgb).Layers(1000).Coded({5, 6, 6, {}}).Bytes(64)},
    };
    for (const Case& c : cases) {
        ASSERT_GT(c.bytes.size(), 100u) << c.what;
        // A JP2 file opens with a box length whose first byte is zero, while a bare codestream
        // opens with 0xFF.
        const bool jp2 = c.bytes[0] == 0;
        MemoryFile file{c.bytes};
        J2kPicture picture;
        ASSERT_EQ(ReadJ2kLayout(file.Record(), &file, c.bytes.size(), jp2, picture), "") << c.what;
        const uint64_t estimate = EstimateJ2kDecoderCost(picture, kJ2kCountCeiling, kJ2kCountCeiling).Bytes();
        // Allocated before Watch, so the output buffer is not counted in the decoder's peak.
        std::vector<uint32_t> pixels(static_cast<size_t>(picture.Width() * picture.Height()));
        // Reading the layout moved the position; the decoder must start from the first byte.
        file.at = 0;
        if (!Held::Watch())
            GTEST_SKIP() << "allocations are watched only under the address sanitizer";
        J2kImage* image = J2kOpenCustom(file.Record(), &file, c.bytes.size());
        ASSERT_NE(image, nullptr) << c.what << ": " << J2kGetLastError();
        const bool decoded = J2kDecode(image, pixels.data(), static_cast<int>(picture.Width()),
                                       static_cast<int>(picture.Height()), "bpp=4,rl=0");
        J2kClose(image);
        // Read after closing, since the peak is kept even once the decoder's blocks are released.
        const int64_t most = Held::MostSinceWatched();
        EXPECT_TRUE(decoded) << c.what << ": " << J2kGetLastError();
        // The estimate may never fall short of the peak, and may exceed it by at most 30% plus 1
        // MiB.
        EXPECT_GE(static_cast<int64_t>(estimate), most) << c.what;
        EXPECT_LE(static_cast<double>(estimate), 1.3 * static_cast<double>(most) + (1 << 20)) << c.what;
    }
}

TEST(J2kDecoderCost, AnOrdinaryPictureCostsItsSamplesAndLittleMore)
{
    // Four components of four bytes a sample, decoded in place.
    for (const uint64_t side : {64, 1000, 4096}) {
        const J2kDecoderCost ordinary = OrdinaryJ2kDecoderCost(side, side);
        // For a side of 1000 this is 16,000,000 bytes; the bound allows 800,000 more plus
        // 1,048,576.
        const uint64_t samples = 4 * 4 * side * side;
        EXPECT_GE(ordinary.Bytes(), samples) << side;
        EXPECT_LE(ordinary.Bytes(), samples + samples / 20 + (1 << 20)) << side;
    }
}

} // namespace
