// Blits through the surface interface: the cases worked out by hand, a slow
// reference of the mapping rule against random rectangles in every pixel size,
// the refusals that must leave the destination untouched, and clipping.
#include "platform/ddraw/DDrawBlitter.h"

#include "platform/ddraw/DDrawTestSupport.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <random>
#include <string>

namespace {

using namespace Platform;
using namespace DDrawTest;

class DDrawBlitterTest : public DDrawFixture {};

// These are the values a fresh surface reads back as before anything is written. Expected results
// use them for pixels a blit must leave alone.
constexpr uint32_t kFill32 = 0xCDCDCDCD;
constexpr uint32_t kFill16 = 0xCDCD;

// An absent rectangle is passed as nullptr, meaning the whole surface. An absent key means no
// colour key is set on the source. An empty dest means the destination must read back exactly as
// before the call.
struct BltCase {
    const char* name;
    DDrawFormat format;
    uint32_t sourceWidth, sourceHeight;
    std::vector<uint32_t> source;
    uint32_t destWidth, destHeight;
    std::optional<RECT> destRect;
    std::optional<RECT> sourceRect;
    uint32_t flags;
    std::optional<DDCOLORKEY> key;
    HRESULT result;
    std::vector<uint32_t> dest; // expected; empty: untouched
};

// A and B differ only in their top byte, so a key on A tests whether that byte takes part in the
// comparison.
const uint32_t A = 0x80FF0000, B = 0x00FF0000, C = 0x00123456, D = 0xFF00FF00, E = 0x7F0000FF;
const uint32_t a = 0xF800, b = 0x07E0, c = 0x001F, d = 0xFFE0, e = 0x1234;

// Stretches map each destination pixel to source pixel floor(x * sw / dw). In "3 onto 5" that
// gives 0, 0, 1, 1, 2, and in "5 onto 2" it gives 0, 2. Keys cover the inclusive range from low to
// high, so 0x11..0x12 skips the middle two values.
const BltCase kCases[] = {
    {"copy 32", DDrawFormat::X8R8G8B8, 3, 2, {A, B, C, D, E, A}, 3, 2, {}, {}, DDBLT_WAIT, {}, DD_OK,
     {A, B, C, D, E, A}},
    {"copy 16", DDrawFormat::R5G6B5, 3, 2, {a, b, c, d, e, a}, 3, 2, {}, {}, DDBLT_WAIT, {}, DD_OK,
     {a, b, c, d, e, a}},
    {"2x2 onto 4x4 32", DDrawFormat::X8R8G8B8, 2, 2, {A, B, C, D}, 4, 4, {}, {}, DDBLT_WAIT, {}, DD_OK,
     {A, A, B, B, A, A, B, B, C, C, D, D, C, C, D, D}},
    {"2x2 onto 4x4 16", DDrawFormat::R5G6B5, 2, 2, {a, b, c, d}, 4, 4, {}, {}, DDBLT_WAIT, {}, DD_OK,
     {a, a, b, b, a, a, b, b, c, c, d, d, c, c, d, d}},
    {"3 onto 2 32", DDrawFormat::X8R8G8B8, 3, 1, {A, B, C}, 2, 1, {}, {}, DDBLT_WAIT, {}, DD_OK, {A, B}},
    {"3 onto 2 16", DDrawFormat::R5G6B5, 3, 1, {a, b, c}, 2, 1, {}, {}, DDBLT_WAIT, {}, DD_OK, {a, b}},
    {"3 onto 5", DDrawFormat::R5G6B5, 3, 1, {a, b, c}, 5, 1, {}, {}, DDBLT_WAIT, {}, DD_OK, {a, a, b, b, c}},
    {"5 onto 2", DDrawFormat::X8R8G8B8, 5, 1, {A, B, C, D, E}, 2, 1, {}, {}, DDBLT_WAIT, {}, DD_OK, {A, C}},
    // The key is compared with the whole stored word: the alpha byte decides.
    {"key with alpha 32", DDrawFormat::X8R8G8B8, 2, 1, {A, B}, 2, 1, {}, {}, DDBLT_WAIT | DDBLT_KEYSRC,
     DDCOLORKEY{A, A}, DD_OK, {kFill32, B}},
    {"key 16", DDrawFormat::R5G6B5, 3, 1, {d, c, d}, 3, 1, {}, {}, DDBLT_WAIT | DDBLT_KEYSRC, DDCOLORKEY{d, d},
     DD_OK, {kFill16, c, kFill16}},
    {"key range", DDrawFormat::R5G6B5, 4, 1, {0x10, 0x11, 0x12, 0x13}, 4, 1, {}, {}, DDBLT_KEYSRC,
     DDCOLORKEY{0x11, 0x12}, DD_OK, {0x10, kFill16, kFill16, 0x13}},
    {"stretched and keyed", DDrawFormat::R5G6B5, 2, 1, {d, c}, 4, 1, {}, {}, DDBLT_KEYSRC, DDCOLORKEY{d, d}, DD_OK,
     {kFill16, kFill16, c, c}},
    {"key set but not asked", DDrawFormat::R5G6B5, 1, 1, {d}, 1, 1, {}, {}, DDBLT_WAIT, DDCOLORKEY{d, d}, DD_OK,
     {d}},
    {"part to part", DDrawFormat::X8R8G8B8, 3, 2, {A, B, C, D, E, A}, 3, 3, RECT{1, 1, 3, 2}, RECT{1, 0, 3, 1},
     DDBLT_WAIT, {}, DD_OK, {kFill32, kFill32, kFill32, kFill32, B, C, kFill32, kFill32, kFill32}},
    {"dest reaching outside", DDrawFormat::X8R8G8B8, 2, 1, {A, B}, 4, 1, RECT{3, 0, 5, 1}, {}, DDBLT_WAIT, {},
     DDERR_INVALIDRECT, {}},
    {"dest above the top", DDrawFormat::R5G6B5, 1, 1, {a}, 2, 2, RECT{0, -1, 1, 0}, {}, DDBLT_WAIT, {},
     DDERR_INVALIDRECT, {}},
    {"source outside", DDrawFormat::X8R8G8B8, 3, 1, {A, B, C}, 4, 1, {}, RECT{1, 0, 4, 1}, DDBLT_WAIT, {},
     DDERR_INVALIDRECT, {}},
    {"empty dest", DDrawFormat::X8R8G8B8, 1, 1, {A}, 2, 2, RECT{1, 1, 1, 2}, {}, DDBLT_WAIT, {}, DDERR_INVALIDRECT,
     {}},
    {"inverted source", DDrawFormat::X8R8G8B8, 2, 2, {A, B, C, D}, 2, 2, {}, RECT{0, 2, 2, 0}, DDBLT_WAIT, {},
     DDERR_INVALIDRECT, {}},
    {"key asked, none set", DDrawFormat::X8R8G8B8, 1, 1, {A}, 1, 1, {}, {}, DDBLT_KEYSRC, {}, DDERR_NOCOLORKEY, {}},
    {"other flag", DDrawFormat::X8R8G8B8, 1, 1, {A}, 1, 1, {}, {}, DDBLT_WAIT | 0x400 /* colour fill */, {},
     DDERR_UNSUPPORTED, {}},
};

TEST_F(DDrawBlitterTest, CasesWorkedOutByHand)
{
    DirectDraw7 dd;
    for (const BltCase& t : kCases) {
        SCOPED_TRACE(t.name);
        IDirectDrawSurface7* source = MakeSurface(dd.dd, t.sourceWidth, t.sourceHeight, t.format);
        IDirectDrawSurface7* dest = MakeSurface(dd.dd, t.destWidth, t.destHeight, t.format);
        WritePixels(source, t.source);
        if (t.key) {
            DDCOLORKEY key = *t.key;
            ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
        }
        const std::vector<uint32_t> before = ReadPixels(dest);
        // The rectangles are copied into locals because Blt takes non-const pointers.
        RECT destRect = t.destRect.value_or(RECT{});
        RECT sourceRect = t.sourceRect.value_or(RECT{});
        DDBLTFX effects;
        effects.dwSize = sizeof(effects);
        EXPECT_EQ(dest->Blt(t.destRect ? &destRect : nullptr, source, t.sourceRect ? &sourceRect : nullptr, t.flags,
                            &effects),
                  t.result);
        // For refusals, before is compared so that a failing call is shown to leave every pixel
        // untouched.
        EXPECT_EQ(ReadPixels(dest), t.dest.empty() ? before : t.dest);
        source->Release();
        dest->Release();
    }
}

// The mapping rule written again, on pixel values.
std::vector<uint32_t> ReferenceBlit(std::vector<uint32_t> dest, uint32_t destWidth, const std::vector<uint32_t>& source,
                                    uint32_t sourceWidth, RECT from, RECT to, RECT written,
                                    std::optional<DDCOLORKEY> key)
{
    // The arithmetic is widened to 64 bits so that products such as (x - to.left) * sw cannot
    // overflow.
    const int64_t sw = from.right - from.left, sh = from.bottom - from.top;
    const int64_t dw = to.right - to.left, dh = to.bottom - to.top;
    // Only pixels within written are visited, but the mapping still uses the full to rectangle. A
    // blit cut down by clipping therefore keeps the same source pixel for each destination pixel.
    for (int64_t y = written.top; y < written.bottom; ++y) {
        for (int64_t x = written.left; x < written.right; ++x) {
            // This is floor mapping on the rectangle sizes; for example, sw = 3 and dw = 5 map
            // offsets 0..4 to 0, 0, 1, 1, 2.
            const int64_t sx = from.left + (x - to.left) * sw / dw;
            const int64_t sy = from.top + (y - to.top) * sh / dh;
            const uint32_t v = source[static_cast<size_t>(sy * sourceWidth + sx)];
            // Any source value within the key range, ends included, leaves the destination pixel
            // as it was.
            if (key && v >= key->dwColorSpaceLowValue && v <= key->dwColorSpaceHighValue)
                continue;
            dest[static_cast<size_t>(y * destWidth + x)] = v;
        }
    }
    return dest;
}

// This returns a non-empty rectangle inside width x height, so both sizes must be at least 1.
RECT RandomRect(std::mt19937& random, uint32_t width, uint32_t height)
{
    std::uniform_int_distribution<int32_t> xs(0, static_cast<int32_t>(width) - 1);
    std::uniform_int_distribution<int32_t> ys(0, static_cast<int32_t>(height) - 1);
    const int32_t left = xs(random), top = ys(random);
    std::uniform_int_distribution<int32_t> w(1, static_cast<int32_t>(width) - left);
    std::uniform_int_distribution<int32_t> h(1, static_cast<int32_t>(height) - top);
    return RECT{left, top, left + w(random), top + h(random)};
}

TEST_F(DDrawBlitterTest, RandomBlitsFollowTheMappingRuleInEveryPixelSize)
{
    const struct {
        DDrawFormat format;
        uint32_t valueMask;
    } formats[] = {{DDrawFormat::P8, 0xFF},
                   {DDrawFormat::R5G6B5, 0xFFFF},
                   {DDrawFormat::R8G8B8, 0xFFFFFF},
                   {DDrawFormat::X8R8G8B8, 0xFFFFFFFF}};
    // The fixed seed makes every round repeat exactly from run to run.
    std::mt19937 random(1234);
    DirectDraw7 dd;
    for (const auto& f : formats) {
        for (int round = 0; round < 40; ++round) {
            SCOPED_TRACE("bits mask " + std::to_string(f.valueMask) + " round " + std::to_string(round));
            // Sizes start at 1, as RandomRect requires.
            const uint32_t sw = 1 + random() % 23, sh = 1 + random() % 9, dw = 1 + random() % 31, dh = 1 + random() % 11;
            IDirectDrawSurface7* source = MakeSurface(dd.dd, sw, sh, f.format);
            IDirectDrawSurface7* dest = MakeSurface(dd.dd, dw, dh, f.format);
            // Few distinct values, so that keys hit often.
            std::vector<uint32_t> pixels(size_t{sw} * sh);
            for (uint32_t& p : pixels)
                p = (random() % 5 * 0x01010101u + 0x10000001u) & f.valueMask;
            WritePixels(source, pixels);
            std::optional<DDCOLORKEY> key;
            // Odd rounds key on the value of the first source pixel, which always occurs, so keyed
            // pixels are certain to appear.
            if (round % 2 == 1) {
                key = DDCOLORKEY{pixels[0], pixels[0]};
                ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &*key), DD_OK);
            }
            RECT from = RandomRect(random, sw, sh);
            RECT to = RandomRect(random, dw, dh);
            const std::vector<uint32_t> expected =
                ReferenceBlit(ReadPixels(dest), dw, pixels, sw, from, to, to, key);
            ASSERT_EQ(dest->Blt(&to, source, &from, DDBLT_WAIT | (key ? DDBLT_KEYSRC : 0), nullptr), DD_OK);
            EXPECT_EQ(ReadPixels(dest), expected);
            source->Release();
            dest->Release();
        }
    }
}

TEST_F(DDrawBlitterTest, RefusalsLeaveTheDestinationAsItWas)
{
    DirectDraw7 dd;
    IDirectDrawSurface7* dest = MakeSurface(dd.dd, 4, 4, DDrawFormat::X8R8G8B8);
    IDirectDrawSurface7* same = MakeSurface(dd.dd, 4, 4, DDrawFormat::X8R8G8B8);
    IDirectDrawSurface7* withAlpha = MakeSurface(dd.dd, 4, 4, DDrawFormat::A8R8G8B8);
    IDirectDrawSurface7* sixteen = MakeSurface(dd.dd, 4, 4, DDrawFormat::R5G6B5);
    IDirectDrawSurface7* swapped = MakeSurface(dd.dd, 4, 4, DDrawFormat::BGR565);
    WritePixels(same, std::vector<uint32_t>(16, 0x00112233));
    const std::vector<uint32_t> before = ReadPixels(dest);

    // Sources whose pixel format differs from the destination's are refused, even when only an
    // alpha field or the channel order differs.
    EXPECT_EQ(dest->Blt(nullptr, withAlpha, nullptr, DDBLT_WAIT, nullptr), DDERR_UNSUPPORTED);
    EXPECT_EQ(dest->Blt(nullptr, sixteen, nullptr, DDBLT_WAIT, nullptr), DDERR_UNSUPPORTED);
    EXPECT_EQ(sixteen->Blt(nullptr, swapped, nullptr, DDBLT_WAIT, nullptr), DDERR_UNSUPPORTED);
    EXPECT_EQ(dest->Blt(nullptr, static_cast<IDirectDrawSurface7*>(nullptr), nullptr, DDBLT_WAIT, nullptr),
              DDERR_INVALIDPARAMS);
    DDBLTFX wrongSize;
    wrongSize.dwSize = 108;
    // A dwSize the call does not accept is refused as invalid parameters.
    EXPECT_EQ(dest->Blt(nullptr, same, nullptr, DDBLT_WAIT, &wrongSize), DDERR_INVALIDPARAMS);
    EXPECT_EQ(ReadPixels(dest), before);

    for (IDirectDrawSurface7* s : {dest, same, withAlpha, sixteen, swapped})
        s->Release();
}

TEST_F(DDrawBlitterTest, BlitWithinOneSurfaceReadsTheOldPixels)
{
    DirectDraw7 dd;
    IDirectDrawSurface7* surface = MakeSurface(dd.dd, 6, 1, DDrawFormat::X8R8G8B8);
    WritePixels(surface, {1, 2, 3, 4, 5, 6});
    RECT from{0, 0, 4, 1};
    RECT to{2, 0, 6, 1};
    ASSERT_EQ(surface->Blt(&to, surface, &from, DDBLT_WAIT, nullptr), DD_OK);
    // A copy that read pixels already overwritten would give 1, 2, 1, 2, 1, 2. The expected 1, 2,
    // 1, 2, 3, 4 shows the old values were read.
    EXPECT_EQ(ReadPixels(surface), (std::vector<uint32_t>{1, 2, 1, 2, 3, 4}));
    // Stretching onto itself, leftwards.
    RECT wide{2, 0, 6, 1};
    RECT left{0, 0, 2, 1};
    ASSERT_EQ(surface->Blt(&left, surface, &wide, DDBLT_WAIT, nullptr), DD_OK);
    // Pixels [2, 6) now hold 1, 2, 3, 4. Mapped onto 2 pixels they read source offsets 0 and 2,
    // giving values 1 and 3.
    EXPECT_EQ(ReadPixels(surface), (std::vector<uint32_t>{1, 3, 1, 2, 3, 4}));
    surface->Release();
}

// A window whose client area is (448, 156) + 1024 x 768 on a 1920 x 1080
// desktop: a blit reaching past it on every side writes only inside it, each
// pixel as the same blit writes it into a surface without a clipper.
TEST_F(DDrawBlitterTest, ClipperCutsToTheClientAreaAndKeepsTheMapping)
{
    const HWND window = FakeWindow(1);
    mPresenter->clientRects[window] = RECT{448, 156, 448 + 1024, 156 + 768};
    for (const DDrawFormat format : {DDrawFormat::X8R8G8B8, DDrawFormat::R5G6B5}) {
        SCOPED_TRACE(static_cast<int>(format));
        DirectDraw7 dd;
        IDirectDrawSurface7* source = MakeSurface(dd.dd, 300, 200, format);
        std::vector<uint32_t> pixels(300 * 200);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint32_t>(i * 2654435761u) & (format == DDrawFormat::R5G6B5 ? 0xFFFF : ~0u);
        WritePixels(source, pixels);
        IDirectDrawSurface7* clipped = MakeSurface(dd.dd, 1920, 1080, format);
        IDirectDrawSurface7* plain = MakeSurface(dd.dd, 1920, 1080, format);
        IDirectDrawClipper* clipper = nullptr;
        ASSERT_EQ(dd->CreateClipper(0, &clipper, nullptr), DD_OK);
        ASSERT_EQ(clipper->SetHWnd(0, window), DD_OK);
        ASSERT_EQ(clipped->SetClipper(clipper), DD_OK);
        clipper->Release();

        RECT to{400, 100, 1500, 900};
        RECT from{7, 3, 290, 199};
        // The same blit goes once into a surface with the clipper and once into a plain surface,
        // so that pixels inside the client area can be compared one for one.
        ASSERT_EQ(clipped->Blt(&to, source, &from, DDBLT_WAIT, nullptr), DD_OK);
        ASSERT_EQ(plain->Blt(&to, source, &from, DDBLT_WAIT, nullptr), DD_OK);
        const std::vector<uint32_t> cut = ReadPixels(clipped);
        const std::vector<uint32_t> whole = ReadPixels(plain);
        const uint32_t fill = format == DDrawFormat::R5G6B5 ? kFill16 : kFill32;
        size_t inside = 0;
        for (int32_t y = 0; y < 1080; ++y) {
            for (int32_t x = 0; x < 1920; ++x) {
                const size_t i = static_cast<size_t>(y) * 1920 + x;
                const bool inClient = x >= 448 && x < 1472 && y >= 156 && y < 924;
                // The written area is the client area [448, 1472) x [156, 924) intersected with
                // the blit's [400, 1500) x [100, 900). That leaves [448, 1472) x [156, 900), which
                // is 1024 x 744 pixels.
                if (inClient && x < 1500 && y < 900) {
                    ++inside;
                    ASSERT_EQ(cut[i], whole[i]) << x << "," << y;
                } else {
                    ASSERT_EQ(cut[i], fill) << x << "," << y;
                }
            }
        }
        EXPECT_EQ(inside, size_t{1024} * (900 - 156));

        // Wholly outside the client area: nothing is written, and that is no failure.
        RECT outside{0, 0, 100, 100};
        EXPECT_EQ(clipped->Blt(&outside, source, &from, DDBLT_WAIT, nullptr), DD_OK);
        EXPECT_EQ(ReadPixels(clipped), cut);
        // Past the desktop's edges the surface cuts too.
        RECT beyond{1400, 800, 2400, 1400};
        // The rectangle reaches past the surface, which without a clipper is refused with
        // DDERR_INVALIDRECT. With the clipper it succeeds, and only the part inside both the
        // client area and the surface may change.
        EXPECT_EQ(clipped->Blt(&beyond, source, &from, DDBLT_WAIT, nullptr), DD_OK);
        for (IDirectDrawSurface7* s : {source, clipped, plain})
            s->Release();
    }
}

TEST_F(DDrawBlitterTest, ClipperWithoutAWindowOrWithAWindowGone)
{
    DirectDraw7 dd;
    IDirectDrawSurface7* source = MakeSurface(dd.dd, 2, 2, DDrawFormat::X8R8G8B8);
    IDirectDrawSurface7* dest = MakeSurface(dd.dd, 2, 2, DDrawFormat::X8R8G8B8);
    WritePixels(source, {1, 2, 3, 4});
    const std::vector<uint32_t> before = ReadPixels(dest);
    IDirectDrawClipper* clipper = nullptr;
    ASSERT_EQ(dd->CreateClipper(0, &clipper, nullptr), DD_OK);
    ASSERT_EQ(dest->SetClipper(clipper), DD_OK);
    // A clipper that has no window gives no clip list, so the blit fails.
    EXPECT_EQ(dest->Blt(nullptr, source, nullptr, DDBLT_WAIT, nullptr), DDERR_NOCLIPLIST);
    // SetHWnd is refused when given any flags.
    EXPECT_EQ(clipper->SetHWnd(1, FakeWindow(9)), DDERR_INVALIDPARAMS);
    ASSERT_EQ(clipper->SetHWnd(0, FakeWindow(9)), DD_OK); // the presenter knows no such window
    // A window the presenter does not know clips everything away, so the call succeeds but the
    // destination keeps its old pixels.
    EXPECT_EQ(dest->Blt(nullptr, source, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(ReadPixels(dest), before);
    // Without the clipper the blit reaches the surface again.
    ASSERT_EQ(dest->SetClipper(nullptr), DD_OK);
    EXPECT_EQ(dest->Blt(nullptr, source, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(ReadPixels(dest), (std::vector<uint32_t>{1, 2, 3, 4}));
    clipper->Release();
    source->Release();
    dest->Release();
}

// A plain copy that notes its changes, straight on memory: the destination
// must end as a plain copy leaves it, every pixel whose bytes changed must
// lie in one of the parts, and the parts inside what the blit writes.
struct NotedBlit {
    // Rows are padded by 5 bytes past width * bytesPerPixel, and source and dest share that pitch
    // and height, so the same row offset works in both.
    uint32_t bytes;
    int32_t destWidth, destHeight, pitch;
    std::vector<uint8_t> source, dest;
    BlitJob job;

    NotedBlit(uint32_t bytesPerPixel, int32_t width, int32_t height)
        : bytes(bytesPerPixel), destWidth(width), destHeight(height), pitch(width * int32_t(bytesPerPixel) + 5),
          source(size_t(pitch) * size_t(height)), dest(size_t(pitch) * size_t(height))
    {
        // job keeps raw pointers into source and dest, which are set once here.
        job.source = source.data();
        job.sourcePitch = pitch;
        job.dest = dest.data();
        job.destPitch = pitch;
        job.bytesPerPixel = bytesPerPixel;
    }
    bool PixelsDiffer(const std::vector<uint8_t>& one, const std::vector<uint8_t>& other, int32_t x, int32_t y) const
    {
        const size_t at = size_t(y) * size_t(pitch) + size_t(x) * bytes;
        return std::memcmp(one.data() + at, other.data() + at, bytes) != 0;
    }
};

// This is true only when inner is non-empty and lies wholly within outer.
bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom && inner.right > inner.left && inner.bottom > inner.top;
}

TEST(DDrawBlitterNotingTest, RandomCopiesEndAsAPlainCopyAndTheirPartsHoldEveryChange)
{
    std::mt19937 random(4321);
    for (int round = 0; round < 400; ++round) {
        const uint32_t bytes = 1 + random() % 4;
        // Pixel sizes range over 1 to 4 bytes, widths over 1 to 300 and heights over 1 to 70.
        NotedBlit blit(bytes, 1 + int32_t(random() % 300), 1 + int32_t(random() % 70));
        for (uint8_t& byte : blit.dest)
            byte = static_cast<uint8_t>(random());
        const RECT to = RandomRect(random, uint32_t(blit.destWidth), uint32_t(blit.destHeight));
        // The source holds the destination's picture one place over, changed in
        // a few spots and patches, or everywhere, or nowhere.
        const int32_t dx = int32_t(random() % 3) - 1;
        // The source window is offset by up to one pixel horizontally, so even an unchanged source
        // differs from the destination wherever neighbouring pixels differ. If the shift would
        // leave the surface, the window falls back to to.
        RECT from{to.left + dx, to.top, to.right + dx, to.bottom};
        if (from.left < 0 || from.right > blit.destWidth)
            from = to;
        // The source starts as a copy of the destination, so with no change and no shift the blit
        // changes no bytes.
        blit.source = blit.dest;
        const int kind = int(random() % 5);
        const auto changePixel = [&](int32_t x, int32_t y) {
            // XOR with a value from 1 to 255 always alters the chosen byte, so each call really
            // changes the pixel.
            blit.source[size_t(y) * size_t(blit.pitch) + size_t(x) * bytes + random() % bytes] ^=
                static_cast<uint8_t>(1 + random() % 255);
        };
        if (kind == 1) {
            for (int i = int(random() % 6); i > 0; --i)
                changePixel(from.left + int32_t(random() % uint32_t(from.right - from.left)),
                            from.top + int32_t(random() % uint32_t(from.bottom - from.top)));
        } else if (kind == 2) {
            for (int i = int(random() % 4); i > 0; --i) {
                const RECT patch = RandomRect(random, uint32_t(blit.destWidth), uint32_t(blit.destHeight));
                for (int32_t y = std::max(patch.top, from.top); y < std::min(patch.bottom, from.bottom); ++y)
                    for (int32_t x = std::max(patch.left, from.left); x < std::min(patch.right, from.right); ++x)
                        if (random() % 3 != 0)
                            changePixel(x, y);
            }
        } else if (kind == 3) {
            for (uint8_t& byte : blit.source)
                byte = static_cast<uint8_t>(random());
        } else if (kind == 4) {
            // Slanted strokes, whose ends move left or right from row to row.
            for (int i = int(1 + random() % 3); i > 0; --i) {
                const int32_t start = from.left + int32_t(random() % uint32_t(from.right - from.left));
                const int32_t slope = int32_t(random() % 7) - 3, length = 1 + int32_t(random() % 30);
                for (int32_t y = from.top; y < from.bottom; ++y)
                    for (int32_t x = start + slope * (y - from.top); x < start + slope * (y - from.top) + length; ++x)
                        if (x >= from.left && x < from.right)
                            changePixel(x, y);
            }
        }
        blit.job.sourceRect = from;
        blit.job.destRect = to;
        blit.job.written = to;

        std::vector<uint8_t> expected = blit.dest;
        // The expected result is built as plain row copies; it is valid because source and dest
        // share a pitch.
        for (int32_t y = to.top; y < to.bottom; ++y)
            std::memcpy(expected.data() + size_t(y) * size_t(blit.pitch) + size_t(to.left) * bytes,
                        blit.source.data() + size_t(y) * size_t(blit.pitch) + size_t(from.left) * bytes,
                        size_t(to.right - to.left) * bytes);
        const std::vector<uint8_t> before = blit.dest;
        // parts starts with a stale rectangle. The checks below then fail if RunBlitNotingChanges
        // appends to the list rather than replacing it.
        std::vector<RECT> parts{RECT{1, 2, 3, 4}};
        RunBlitNotingChanges(blit.job, parts);
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(blit.dest, expected);
        bool anyChange = false;
        for (int32_t y = to.top; y < to.bottom; ++y) {
            for (int32_t x = to.left; x < to.right; ++x) {
                // Pixels whose bytes end the same as before need not appear in any part.
                if (!blit.PixelsDiffer(before, expected, x, y))
                    continue;
                anyChange = true;
                const bool held = std::any_of(parts.begin(), parts.end(), [&](const RECT& r) {
                    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                });
                ASSERT_TRUE(held) << x << "," << y;
            }
        }
        // The list is empty exactly when no pixel changed.
        EXPECT_EQ(anyChange, !parts.empty());
        for (const RECT& part : parts)
            EXPECT_TRUE(Inside(part, to)) << part.left << "," << part.top << "," << part.right << "," << part.bottom;
    }
}

// One changed pixel is shown as one small part, not as the whole blit.
TEST(DDrawBlitterNotingTest, OneChangedPixelIsOneSmallPart)
{
    for (const uint32_t bytes : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(bytes);
        NotedBlit blit(bytes, 640, 480);
        // Only the first byte of pixel (517, 300) differs between source and destination.
        blit.source[size_t(300) * size_t(blit.pitch) + 517 * bytes] = 9;
        blit.job.sourceRect = blit.job.destRect = blit.job.written = RECT{0, 0, 640, 480};
        std::vector<RECT> parts;
        RunBlitNotingChanges(blit.job, parts);
        ASSERT_EQ(parts.size(), 1u);
        EXPECT_EQ(parts[0].top, 300);
        EXPECT_EQ(parts[0].bottom, 301);
        EXPECT_LE(parts[0].left, 517);
        EXPECT_GT(parts[0].right, 517);
        // The part may be at most 64 / bytes + 1 pixels wide, for example 17 pixels at 4 bytes or
        // 65 pixels at 1 byte.
        EXPECT_LE(parts[0].right - parts[0].left, int32_t(64 / bytes + 1));
        EXPECT_EQ(blit.dest, blit.source);
        // The same copy again changes nothing.
        RunBlitNotingChanges(blit.job, parts);
        EXPECT_TRUE(parts.empty());
    }
}

// A keyed or stretched blit is not compared: it is shown whole, as written.
TEST(DDrawBlitterNotingTest, KeyedAndStretchedBlitsAreShownWhole)
{
    NotedBlit blit(4, 8, 4);
    const RECT whole{0, 0, 8, 4};
    blit.job.sourceRect = whole;
    blit.job.destRect = blit.job.written = whole;
    // Source and destination are both all zero, so nothing actually changes, yet a keyed blit is
    // still reported whole.
    blit.job.keyed = true;
    blit.job.keyLow = blit.job.keyHigh = 0x12345678;
    std::vector<RECT> parts;
    RunBlitNotingChanges(blit.job, parts);
    EXPECT_EQ(parts, std::vector<RECT>{whole});
    blit.job.keyed = false;
    // A 4-wide source onto an 8-wide destination is a stretch, which is likewise reported as the
    // whole written rectangle.
    blit.job.sourceRect = RECT{0, 0, 4, 4};
    RunBlitNotingChanges(blit.job, parts);
    EXPECT_EQ(parts, std::vector<RECT>{whole});
}

} // namespace
