// The selection outline in pixels, around an opaque 10 x 10 picture layer:
// on the 3D path draw mode 2 fills the picture's shape with the pass colour
// modulated by itself, so a black ring three pixels out and a ring of the
// outline's colour one pixel out show; on the software path mode 2 draws the
// additive blit, so the black passes add nothing and the coloured ones add a
// faint fringe one pixel wide. The layer itself is drawn untinted.
#include "game/editor/DrawAbres.h"
#include "game/editor/EditorColors.h"
#include "game/quest/field/QstFieldLayer.h"
#include "game/quest/layers/QstImageLayer.h"
#include "game/quest/layers/QstImageLayerData.h"
#include "graphics/display/D3DInterface.h"
#include "graphics/display/DDInterface.h"
#include "platform/ddraw/DDrawConstants.h"
#include "platform/ddraw/DDrawInterfaces.h"
#include "tests/game/support/GameWidgetFixture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {
namespace draw_abres_pixels {

using GameWidgetTest::ChannelsNear;

constexpr uint32_t kBackground = 0xFF204060u;
constexpr uint32_t kPicture = 0xFF808080u;
constexpr int kLeft = 100;
constexpr int kTop = 120;

// One channel of the 3D path's mode-2 colour: the pass colour times itself.
uint32_t Squared(uint32_t channel)
{
    return channel * channel / 255;
}

// The pixels around the layer.
struct Frame {
    static constexpr int kLeft = 90;
    static constexpr int kTop = 110;
    static constexpr int kRight = 120;
    static constexpr int kBottom = 140;
    uint32_t At(int x, int y) const
    {
        return pixels[static_cast<size_t>(y - kTop) * (kRight - kLeft) + static_cast<size_t>(x - kLeft)];
    }
    std::vector<uint32_t> pixels;
};

class DrawAbresPixelTest : public GameWidgetTest::GameWidgetFixture, public ::testing::WithParamInterface<bool> {
protected:
    // The picture layer on the background, with an outline of that colour
    // (none for null).
    Frame DrawFrame(const Tandry::Color* outline)
    {
        auto* data = new Tandry::QstImageLayerData();
        data->SetFolderAndName("data\\scenes\\probe\\", "square");
        data->EnsureLoaded();
        EXPECT_NE(data->image, nullptr);
        auto* layer = new Tandry::QstImageLayer(data);
        layer->x = kLeft;
        layer->y = kTop;
        Tandry::QstFieldLayer fieldLayer(layer);
        if (outline != nullptr)
            fieldLayer.SetExtraDraw(new Tandry::DrawAbres(*outline), true);
        Tandry::Image* screen = Manager().drawImage;
        {
            Tandry::Graphics g(screen);
            g.SetColor(Tandry::Color(kBackground));
            g.FillRect(0, 0, screen->mWidth, screen->mHeight);
            g.SetColor(Tandry::Color::White);
            fieldLayer.DrawWithExtra(&g);
        }
        Frame frame;
        for (int y = Frame::kTop; y < Frame::kBottom; ++y)
            for (int x = Frame::kLeft; x < Frame::kRight; ++x)
                frame.pixels.push_back(Pixel(x, y));
        return frame;
    }

    // The frame as drawn: on the 3D path the device's target surface, read
    // after its scene is ended.
    uint32_t Pixel(int x, int y)
    {
        Tandry::DDInterface* display = app->mDDInterface;
        if (!display->mIs3D)
            return ScreenPixel(x, y);
        display->mD3DInterface->Flush();
        Platform::DDSURFACEDESC desc{};
        desc.dwSize = sizeof desc;
        if (display->mDrawSurface->Lock(nullptr, &desc, Platform::DDLOCK_WAIT, nullptr) != Platform::DD_OK)
            return 0xDEADBEEFu;
        EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 32u);
        const auto* row = static_cast<const uint8_t*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch;
        uint32_t pixel = 0;
        std::memcpy(&pixel, row + static_cast<ptrdiff_t>(x) * 4, 4);
        display->mDrawSurface->Unlock(nullptr);
        return pixel & 0xFFFFFFu;
    }
};

TEST_P(DrawAbresPixelTest, TheOutlineRingsAroundAPictureLayer)
{
    const bool threeD = GetParam();
    if (threeD) {
        app->Set3DAcceleration(true, true);
        ASSERT_TRUE(app->mDDInterface->mIs3D);
    }
    WritePicture("data/scenes/probe/square.png", GameWidgetTest::SolidPixels(10, 10, kPicture));
    const Frame plain = DrawFrame(nullptr);
    const Tandry::Color black = Tandry::Color::Black;
    const Frame blackOnly = DrawFrame(&black);
    const Frame outlined = DrawFrame(&Tandry::kEditorPickRed);

    const uint32_t background = kBackground & 0xFFFFFFu;
    const uint32_t picture = kPicture & 0xFFFFFFu;
    if (threeD) {
        // Row by row through the middle: background, the black ring three
        // pixels out, the ring in the pass colour squared one pixel out, the
        // layer untinted; the same at the corners of the black ring.
        const uint32_t red = Squared(0xFA) << 16 | Squared(0x55) << 8 | Squared(0x55);
        const int middle = kTop + 5;
        struct Probe {
            int x;
            int y;
            uint32_t want;
        };
        const Probe probes[] = {
            {kLeft - 4, middle, background}, {kLeft - 3, middle, 0},       {kLeft - 2, middle, 0},
            {kLeft - 1, middle, red},        {kLeft, middle, picture},     {kLeft + 9, middle, picture},
            {kLeft + 10, middle, red},       {kLeft + 11, middle, 0},      {kLeft + 12, middle, 0},
            {kLeft + 13, middle, background}, {kLeft - 3, kTop - 3, 0},    {kLeft + 12, kTop + 12, 0},
            {kLeft + 5, kTop - 1, red},      {kLeft + 5, kTop - 4, background},
        };
        for (const Probe& p : probes) {
            const uint32_t got = outlined.At(p.x, p.y);
            EXPECT_TRUE(ChannelsNear(got, p.want, 2)) << p.x << "," << p.y << ": " << std::hex << got;
        }
        EXPECT_TRUE(ChannelsNear(plain.At(kLeft - 1, middle), background, 2));
        return;
    }
    // Software: mode 2 draws the additive blit. Black adds nothing at all.
    EXPECT_EQ(blackOnly.pixels, plain.pixels);
    // The pass colour adds a fringe along the layer's edge and nowhere else,
    // in the outline's hue on this grey picture.
    int changed[4] = {0, 0, 0, 0};
    for (int y = Frame::kTop; y < Frame::kBottom; ++y) {
        for (int x = Frame::kLeft; x < Frame::kRight; ++x) {
            const uint32_t before = plain.At(x, y);
            const uint32_t after = outlined.At(x, y);
            if (before == after)
                continue;
            const int added[3] = {static_cast<int>((after >> 16) & 0xFFu) - static_cast<int>((before >> 16) & 0xFFu),
                                  static_cast<int>((after >> 8) & 0xFFu) - static_cast<int>((before >> 8) & 0xFFu),
                                  static_cast<int>(after & 0xFFu) - static_cast<int>(before & 0xFFu)};
            // Steps of rounding where the layer's own edge blends.
            if (added[0] <= 2 && added[1] <= 2 && added[2] <= 2)
                continue;
            const bool inBand = x >= kLeft - 1 && x <= kLeft + 10 && y >= kTop - 1 && y <= kTop + 10;
            const bool inside = x >= kLeft + 1 && x <= kLeft + 8 && y >= kTop + 1 && y <= kTop + 8;
            EXPECT_TRUE(inBand && !inside) << x << "," << y;
            EXPECT_GT(added[0], added[1] + 8) << x << "," << y;
            EXPECT_GE(added[1], 0) << x << "," << y;
            EXPECT_NEAR(added[1], added[2], 1) << x << "," << y;
            changed[x < kLeft + 5 ? 0 : 1] += y > kTop + 1 && y < kTop + 8 ? 1 : 0;
            changed[y < kTop + 5 ? 2 : 3] += x > kLeft + 1 && x < kLeft + 8 ? 1 : 0;
        }
    }
    for (const int side : changed)
        EXPECT_GT(side, 0) << "a fringe on every side";
    EXPECT_TRUE(ChannelsNear(outlined.At(kLeft + 5, kTop + 5), picture, 2)) << "the layer itself untinted";
}

INSTANTIATE_TEST_SUITE_P(Paths, DrawAbresPixelTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& path) { return path.param ? "Direct3D" : "Software"; });

} // namespace draw_abres_pixels
} // namespace
