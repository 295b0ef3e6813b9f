// Drives every drawing slot of surface images with any pixels (image files
// hold anything), any colour channels (scene files hold anything) and
// rectangles, lines and spans clipped the way the drawing context clips
// them, on the four display formats with padded rows, in 2D and 3D mode.
// After every call: the row padding is untouched, nothing outside the call's
// area changed, the caller's spans are as they were, and the two forms of the
// picture, when both exist, agree.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "graphics/display/DDImage.h"
#include "graphics/display/DDInterface.h"
#include "graphics/display/SurfaceConverter.h"
#include "graphics/types/Color.h"
#include "graphics/types/Matrix3x3.h"
#include "graphics/types/Span.h"
#include "graphics/types/TriVertex.h"
#include "platform/ddraw/DDrawConstants.h"
#include "platform/ddraw/DDrawRuntime.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/window/WindowMessages.h"
#include "tests/fuzz/FuzzBytes.h"

namespace {

using namespace Platform;
using Tandry::Color;
using Tandry::DDImage;
using Tandry::MemoryImage;
using Tandry::Rect;

// Returns 0 for every message: the displays need a window to exist, but nothing here reacts to
// what is sent to it.
intptr_t Ignore(WindowHandle, uint32_t, uintptr_t, intptr_t)
{
    return 0;
}

// The low two bits of each run's mode byte index this list, and Displays builds its list in the
// same order, so entry n of both belong together.
constexpr DDrawFormat kDesktops[] = {DDrawFormat::X8R8G8B8, DDrawFormat::R5G6B5, DDrawFormat::X1R5G5B5,
                                     DDrawFormat::BGR565};

// Writes the desktop format and the row padding into the runtime's settings. Surfaces take these
// as they are when they are made, so each run calls this before it makes any surface.
void Configure(DDrawFormat format, uint32_t padding)
{
    DDrawSettings settings = DDrawRuntime::Get().GetSettings();
    settings.desktopFormat = format;
    settings.pitchPadding = padding;
    DDrawRuntime::Get().SetSettings(settings);
}

// Built once per process through the static in LLVMFuzzerTestOneInput, with one display per entry
// of kDesktops, each initialised on padding 16. Later runs change only the settings and which
// display they use, never the list.
struct Displays {
    Displays()
    {
        HeadlessPlatform& platform = InstallHeadlessPlatform();
        WindowSystem& windows = platform.Windows();
        windows.RegisterWindowClass(WindowClass{"MainWindow", 0, Ignore, 0});
        const HWND window = windows.CreateWindow("MainWindow", L"Moorglen", WS_POPUP, 0, 0, 0, 640, 480);
        for (DDrawFormat format : kDesktops) {
            Configure(format, 16);
            auto display = std::make_unique<Tandry::DDInterface>();
            FuzzCheck(display->Init(window, true) == 0);
            list.push_back(std::move(display));
        }
    }
    std::vector<std::unique_ptr<Tandry::DDInterface>> list;
};

// Reads four bytes: a kind byte, then red, green, blue. Without alpha the pixel is always opaque.
// With alpha, kind % 3 picks opaque (0), fully transparent (1) or alpha equal to kind (2). For
// example, kind 5 gives alpha 5 and kind 255 gives opaque.
uint32_t Pixel(FuzzBytes& in, bool alpha)
{
    const uint8_t kind = in.Byte();
    const uint32_t rgb = static_cast<uint32_t>(in.Byte()) << 16 | static_cast<uint32_t>(in.Byte()) << 8 | in.Byte();
    if (!alpha || kind % 3 == 0)
        return 0xFF000000u | rgb;
    return kind % 3 == 1 ? rgb : static_cast<uint32_t>(kind) << 24 | rgb;
}

std::vector<uint32_t> Pixels(FuzzBytes& in, int width, int height, bool alpha)
{
    // The count is taken in size_t, and pixels are filled row by row in the same order that
    // SetBits reads them.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (uint32_t& p : pixels)
        p = Pixel(in, alpha);
    return pixels;
}

// Mostly valid channels, with some outside 0..255: byte 255 gives 300, bytes 250 to 254 give -5,
// even bytes below 250 give 255, and odd ones stand as they are. For example, 7 gives 7 and 8
// gives 255.
int Channel(FuzzBytes& in)
{
    const uint8_t b = in.Byte();
    if (b >= 250)
        return b == 255 ? 300 : -5;
    return b % 2 == 0 ? 255 : b;
}

Color AnyColor(FuzzBytes& in)
{
    // Half the inputs use plain opaque white, so the common path is hit often.
    if (in.Bool())
        return Color(255, 255, 255, 255);
    return Color(Channel(in), Channel(in), Channel(in), Channel(in));
}

// The surface's memory as bytes, with its pitch and depth.
struct Snapshot {
    // Holds pitch times height bytes, padding included; bytesPerPixel comes from the format's bit
    // count, so it is 4 for X8R8G8B8 and 2 for the 16-bit formats.
    std::vector<uint8_t> bytes;
    int32_t pitch = 0;
    int bytesPerPixel = 0;
    int width = 0;
    int height = 0;
};

Snapshot Take(IDirectDrawSurface* surface)
{
    Snapshot s;
    // With no surface the snapshot stays empty, which CheckOutside reads as nothing to compare.
    if (surface == nullptr)
        return s;
    DDSURFACEDESC desc;
    desc.dwSize = sizeof(desc);
    FuzzCheck(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) == DD_OK);
    s.pitch = desc.lPitch;
    s.bytesPerPixel = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount / 8);
    s.width = static_cast<int>(desc.dwWidth);
    s.height = static_cast<int>(desc.dwHeight);
    const auto* p = static_cast<const uint8_t*>(desc.lpSurface);
    // Copies whole rows at their pitch, so the padding bytes after each row are captured too.
    s.bytes.assign(p, p + static_cast<size_t>(s.pitch) * s.height);
    surface->Unlock(nullptr);
    return s;
}

// Bytes outside area (padding included) are unchanged.
void CheckOutside(const Snapshot& before, const Snapshot& after, const Rect& area)
{
    // Nothing is compared when there was no surface before, or when the surface changed size.
    if (before.bytes.empty() || after.bytes.size() != before.bytes.size())
        return;
    for (int y = 0; y < before.height; ++y) {
        // Walks every byte of the row up to the pitch. A byte whose x lies at or past the width is
        // padding and counts as outside. For example, with 2-byte pixels and width 3, byte 7 gives
        // x 3 and must be unchanged.
        for (int b = 0; b < before.pitch; ++b) {
            const int x = b / before.bytesPerPixel;
            const bool inside = x < before.width && x >= area.x && x < area.x + area.width && y >= area.y
                && y < area.y + area.height;
            const size_t i = static_cast<size_t>(y) * before.pitch + b;
            if (!inside)
                FuzzCheck(before.bytes[i] == after.bytes[i]);
        }
    }
}

// When both forms exist they hold the same picture.
void CheckForms(DDImage& image, const Tandry::DDInterface& display)
{
    // Every drawing call must leave the image unlocked.
    FuzzCheck(image.mLockCount == 0);
    if (image.mSurface == nullptr || !image.mBits)
        return;
    const Snapshot s = Take(image.mSurface);
    // Bits outside the colour masks, such as the top byte of X8R8G8B8 or the top bit of X1R5G5B5,
    // are masked off the stored value before it is compared.
    const uint32_t colour = static_cast<uint32_t>(display.mRedMask | display.mGreenMask | display.mBlueMask);
    const Tandry::SurfaceConverter converter(display, static_cast<uint32_t>(display.mRedMask),
                                             static_cast<uint32_t>(display.mGreenMask),
                                             static_cast<uint32_t>(display.mBlueMask));
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            // The memory form is indexed with its own row width, while the loop runs over the
            // surface's size.
            const uint32_t p = image.mBits[static_cast<size_t>(y) * image.mWidth + x];
            // Only opaque pixels are compared.
            if ((p >> 24) != 255)
                continue;
            uint32_t stored = 0;
            // Copies 2 or 4 bytes into a zeroed word, so for 16-bit formats the word's remaining
            // bytes stay zero.
            std::memcpy(&stored, &s.bytes[static_cast<size_t>(y) * s.pitch + static_cast<size_t>(x) * s.bytesPerPixel],
                        static_cast<size_t>(s.bytesPerPixel));
            FuzzCheck((stored & colour) == converter.ToSurface(p));
        }
    }
}

// A position in sixteenths; the drawing context hands the slots finite values.
float Coord(FuzzBytes& in, int lo, int hi)
{
    // The range is in sixteenths. For example, lo -4 and hi 24 give -4.0 to 24.0 in steps of
    // 0.0625.
    return static_cast<float>(in.Range(lo * 16, hi * 16)) / 16.0f;
}

// Any turn, now and then one that is not a number.
double Angle(FuzzBytes& in)
{
    // Picks 0 to 640 give (pick - 10) / 100, that is -0.1 to 6.3. Picks 641 to 660 give NaN when
    // even and infinity when odd.
    const int pick = in.Range(0, 660);
    if (pick > 640)
        return pick % 2 == 0 ? std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::infinity();
    return (pick - 10) / 100.0;
}

Rect ClipRect(FuzzBytes& in, int width, int height)
{
    // The corner lies inside the area, and the width and height are at least 1 and reach at most
    // the right and bottom edges. For example, with width 5 and x 3, the width is 1 or 2.
    const int x = in.Range(0, width - 1), y = in.Range(0, height - 1);
    return Rect(x, y, in.Range(1, width - x), in.Range(1, height - y));
}

std::unique_ptr<MemoryImage> MakeSource(FuzzBytes& in, Tandry::DDInterface& display)
{
    // In the kind byte, bit 0 gives the pixels alpha. Bits 1 and 2 pick a surface image (2, with
    // bit 3 for video memory), a palletized image (4), a volatile image (6) or a plain memory
    // image (0).
    const int width = in.Range(1, 12), height = in.Range(1, 12);
    const uint8_t kind = in.Byte();
    const std::vector<uint32_t> pixels = Pixels(in, width, height, (kind & 1) != 0);
    std::unique_ptr<MemoryImage> image;
    if ((kind & 6) == 2) {
        auto surfaceImage = std::make_unique<DDImage>(&display);
        surfaceImage->SetBits(pixels.data(), width, height, true);
        surfaceImage->SetVideoMemory((kind & 8) != 0);
        // The result is not checked, so a source may end up without a surface.
        surfaceImage->CreateSurface();
        image = std::move(surfaceImage);
    } else {
        image = std::make_unique<MemoryImage>(nullptr);
        image->SetBits(pixels.data(), width, height, true);
        if ((kind & 6) == 4)
            image->Palletize();
        if ((kind & 6) == 6)
            image->SetVolatile(true);
    }
    return image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Displays displays;
    FuzzBytes in(data, size);
    const uint8_t mode = in.Byte();
    // In the mode byte, bits 0 and 1 pick the format, bit 2 the padding (12 or none), bit 3 3D
    // mode, bit 4 alpha in the destination's pixels, bit 5 making a surface, and bit 6 dropping
    // the memory form.
    Tandry::DDInterface& display = *displays.list[mode % 4];
    Configure(kDesktops[mode % 4], (mode & 4) != 0 ? 12 : 0);
    // The display outlives the run, so this flag is set on each run and put back to false at the
    // end.
    display.mIs3D = (mode & 8) != 0;

    const int width = in.Range(1, 24), height = in.Range(1, 16);
    auto dest = std::make_unique<DDImage>(&display);
    const std::vector<uint32_t> pixels = Pixels(in, width, height, (mode & 16) != 0);
    dest->SetBits(pixels.data(), width, height, true);
    // Without bit 5 the destination has only its memory form, so Take returns empty snapshots and
    // only CheckForms' lock check applies.
    if ((mode & 32) != 0) {
        dest->CreateSurface();
        if ((mode & 64) != 0)
            dest->FreeMemoryCopies();
    }
    std::vector<std::unique_ptr<MemoryImage>> sources;
    for (int i = 0; i < 2; ++i)
        sources.push_back(MakeSource(in, display));

    // At most 12 calls, stopping early once the input runs out.
    for (int call = 0; call < 12 && !in.Empty(); ++call) {
        const Snapshot before = Take(dest->mSurface);
        // Kept to notice a call that makes or replaces the surface; a before snapshot would not
        // match such a surface.
        IDirectDrawSurface* const surfaceBefore = dest->mSurface;
        const Rect whole(0, 0, width, height);
        Rect area = whole;
        const uint8_t slot = in.Byte();
        const Color color = AnyColor(in);
        const int drawMode = in.Range(0, 3);
        MemoryImage& src = *sources[slot & 1];
        // Read for every slot, within the chosen source's size.
        const Rect srcRect = ClipRect(in, src.mWidth, src.mHeight);
        // Bit 0 of slot picked the source above; the rest, modulo 13, picks the routine.
        switch ((slot >> 1) % 13) {
        case 0:
            area = ClipRect(in, width, height);
            dest->FillRect(area, color, drawMode);
            break;
        case 1: {
            // Clips to one pixel less each way, then trims the outline so that x plus width stays
            // at most width - 1. With width 1 the outline width is 0, and with height 1 its height
            // is 0, so nothing is drawn. The area stays whole, so only padding is checked.
            const Rect r = ClipRect(in, width - 1 > 0 ? width - 1 : 1, height - 1 > 0 ? height - 1 : 1);
            const Rect outline(r.x, r.y, std::min(r.width, width - 1 - r.x), std::min(r.height, height - 1 - r.y));
            if (outline.width >= 0 && outline.height >= 1)
                dest->DrawRect(outline, color, drawMode);
            break;
        }
        case 2:
        case 3: {
            // Each end is in sixteenths, within 0 to width - 1 and 0 to height - 1.
            double x1 = in.Range(0, (width - 1) * 16) / 16.0, y1 = in.Range(0, (height - 1) * 16) / 16.0;
            double x2 = in.Range(0, (width - 1) * 16) / 16.0, y2 = in.Range(0, (height - 1) * 16) / 16.0;
            // Lines along column 0, the last row or the last column, either way.
            switch (in.Range(0, 3)) {
            case 1:
                x1 = in.Range(0, 15) / 16.0;
                x2 = in.Range(0, 15) / 16.0;
                break;
            case 2:
                y1 = height - 1 + in.Range(0, 15) / 16.0;
                y2 = height - 1 + in.Range(0, 15) / 16.0;
                break;
            case 3:
                x1 = width - 1 + in.Range(0, 15) / 16.0;
                x2 = width - 1 + in.Range(0, 15) / 16.0;
                break;
            default:
                break;
            }
            // The box is inclusive of truncated ends. For example, x1 2.5 and x2 0.75 give left 0
            // and width 2 - 0 + 1 = 3.
            const int left = static_cast<int>(std::min(x1, x2)), top = static_cast<int>(std::min(y1, y2));
            area = Rect(left, top, static_cast<int>(std::max(x1, x2)) - left + 1,
                        static_cast<int>(std::max(y1, y2)) - top + 1);
            if (((slot >> 1) % 13) == 2) {
                dest->DrawLine(x1, y1, x2, y2, color, drawMode);
            } else {
                // The anti-aliased walk rounds its ends outwards and puts a
                // partner pixel beside each step: up to two pixels beyond the box.
                area = Rect(area.x - 2, area.y - 2, area.width + 4, area.height + 4);
                dest->DrawLineAA(x1, y1, x2, y2, color, drawMode);
            }
            break;
        }
        case 4: {
            std::vector<Tandry::Span> spans;
            const int count = in.Range(1, 4);
            for (int i = 0; i < count; ++i) {
                const int y = in.Range(0, height - 1), x = in.Range(0, width - 1);
                // Each span lies on one row and ends at or before the right edge.
                spans.push_back({y, x, in.Range(1, width - x)});
            }
            std::vector<uint8_t> coverage(static_cast<size_t>(width) * height);
            for (uint8_t& c : coverage)
                c = in.Byte();
            // The bounding box of all the spans; bottom is y + 1 because each span covers a single
            // row.
            int left = width, top = height, right = 0, bottom = 0;
            for (const Tandry::Span& s : spans) {
                left = std::min(left, s.x);
                top = std::min(top, s.y);
                right = std::max(right, s.x + s.width);
                bottom = std::max(bottom, s.y + 1);
            }
            area = Rect(left, top, right - left, bottom - top);
            // A copy, to check that the call hands back the caller's spans unchanged.
            const std::vector<Tandry::Span> given = spans;
            if (in.Bool()) {
                dest->FillScanLines(spans.data(), count, color, drawMode);
            } else if (in.Bool() && dest->mSurface != nullptr) {
                // The same spans on the 3D screen, through a temporary image.
                IDirectDrawSurface* const drawSurface = display.mDrawSurface;
                const bool is3D = display.mIs3D;
                display.mDrawSurface = dest->mSurface;
                display.mIs3D = true;
                dest->FillScanLinesWithCoverage(spans.data(), count, color, drawMode, coverage.data(), 0, 0, width, 0);
                display.mDrawSurface = drawSurface;
                display.mIs3D = is3D;
            } else {
                dest->FillScanLinesWithCoverage(spans.data(), count, color, drawMode, coverage.data(), 0, 0, width, 0);
            }
            for (int i = 0; i < count; ++i)
                FuzzCheck(spans[i].x == given[i].x && spans[i].y == given[i].y && spans[i].width == given[i].width);
            break;
        }
        case 5:
        case 6: {
            const int x = in.Range(0, width - 1), y = in.Range(0, height - 1);
            // The area starts at the chosen point and is limited both by the destination's edges
            // and by srcRect's size. From keeps srcRect's corner with the area's size, so it never
            // leaves the source rectangle.
            area = Rect(x, y, std::min(srcRect.width, width - x), std::min(srcRect.height, height - y));
            const Rect from(srcRect.x, srcRect.y, area.width, area.height);
            if (((slot >> 1) % 13) == 5)
                dest->Blt(&src, x, y, from, color, drawMode);
            else
                dest->BltMirror(&src, x, y, from, color, drawMode);
            break;
        }
        case 7:
        case 8: {
            // The target may start up to 4 pixels before the edges and run 30 pixels, so it can
            // cross them. Only the clip rectangle, area, may change.
            const Rect to(in.Range(-4, width), in.Range(-4, height), in.Range(1, 30), in.Range(1, 30));
            area = ClipRect(in, width, height);
            if (((slot >> 1) % 13) == 7)
                dest->StretchBlt(&src, to, srcRect, area, color, drawMode, in.Bool());
            else
                dest->StretchBltMirror(&src, to, srcRect, area, color, drawMode, in.Bool());
            break;
        }
        case 9:
        case 10: {
            area = ClipRect(in, width, height);
            const float x = Coord(in, -4, width), y = Coord(in, -4, height);
            if (((slot >> 1) % 13) == 9)
                dest->BltF(&src, x, y, srcRect, area, color, drawMode);
            else
                dest->BltRotated(&src, x, y, srcRect, area, color, drawMode, Angle(in), Coord(in, 0, 8),
                                 Coord(in, 0, 8));
            break;
        }
        case 11: {
            area = ClipRect(in, width, height);
            // Identity, with the 2x2 part taken from -2 to 2 in sixteenths, so zero, negative and
            // mirrored transforms all occur.
            Tandry::Matrix3x3 matrix;
            matrix.LoadIdentity();
            matrix.m[0][0] = Coord(in, -2, 2);
            matrix.m[0][1] = Coord(in, -2, 2);
            matrix.m[1][0] = Coord(in, -2, 2);
            matrix.m[1][1] = Coord(in, -2, 2);
            dest->BltMatrix(&src, Coord(in, 0, width), Coord(in, 0, height), matrix, area, color, drawMode, srcRect,
                            in.Bool());
            break;
        }
        default: {
            area = ClipRect(in, width, height);
            Tandry::TriVertex triangles[2][3];
            for (auto& triangle : triangles) {
                for (Tandry::TriVertex& v : triangle) {
                    v.x = Coord(in, -4, width + 4);
                    v.y = Coord(in, -4, height + 4);
                    v.u = Coord(in, 0, 1);
                    v.v = Coord(in, 0, 1);
                    // Half the vertices carry colour 0; the others carry a pixel that may have any
                    // alpha.
                    v.color = in.Bool() ? 0 : Pixel(in, true);
                }
            }
            // Draws 0, 1 or 2 of the two triangles built.
            dest->BltTrianglesTex(&src, triangles, in.Range(0, 2), area, color, drawMode, Coord(in, -2, 2),
                                  Coord(in, -2, 2), in.Bool());
            break;
        }
        }
        // Areas of lines and anti-aliased lines can reach past the image, for example x -2, so
        // they are cut to the image first. The check is skipped when the call replaced the
        // surface.
        if (dest->mSurface == surfaceBefore)
            CheckOutside(before, Take(dest->mSurface), Rect::Intersection(area, whole));
        CheckForms(*dest, display);
    }
    // Leaves the shared display in 2D mode for the next run.
    display.mIs3D = false;
    return 0;
}
