// What the tests of the developer keys, the video statistics and the overlays
// share: the loop's application with the real developer keys (the loop tests
// record them instead), a fixture that opens its window over the scripted
// display with the data folder in a scratch folder, and helpers that hold
// modifier keys and read the message boxes.
#pragma once

#include "LoopTestSupport.h"
#include "app/DebugOverlays.h"
#include "app/UserDataDir.h"
#include "graphics/display/DDImage.h"
#include "platform/fonts/BoxTextService.h"
#include "platform/fs/ScratchFolder.h"
#include "platform/window/VirtualKeys.h"
#include "util/StringUtils.h"
#include "widgets/ControlTestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace DebugKeyTest {

// The box rasterizer as the text service, so overlay pixels are exact.
using WidgetTest::BoxFonts;

// The application with the game's names and logical screen, for tests on the
// real headless display.
class NamedApp : public Tandry::TandryAppBase {
public:
    NamedApp()
    {
        mCompanyName = "Hollowmere";
        mProductName = "Moorglen";
        mRegistryKey = "Hollowmere\\Moorglen";
        mWidth = 1024;
        mHeight = 768;
    }
};

// The overlays' font: 8 points are 11 pixels.
inline constexpr int kFontPixels = 11;

// The overlay image of a text as the box rasterizer draws it, without alpha
// (the image has none): black, and each
// character but the space a white box inside its advance cell, whose left
// edge starts at x = 2, on the baseline at the font's ascent.
inline std::vector<uint32_t> ExpectedOverlay(const std::string& text, int width, int height)
{
    const int advance = Platform::BoxTextService::AdvanceFor(kFontPixels);
    const Platform::FontMetrics metrics = Platform::BoxTextService::MetricsFor(kFontPixels);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0x000000u);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ')
            continue;
        const int left = 2 + static_cast<int>(i) * advance + 1;
        // The box's top is one row below the top of the cell over the baseline.
        const int top = metrics.ascent - (metrics.ascent - 1);
        for (int y = top; y < top + metrics.height - 2 && y < height; ++y) {
            for (int x = left; x < left + advance - 2 && x < width; ++x)
                pixels[static_cast<size_t>(y) * width + x] = 0xFFFFFFu;
        }
    }
    return pixels;
}

// Rows of '#' for white, '.' for black and '?' for anything else, so that a
// failure shows where the pictures differ. A 16-bit display holds fewer bits
// of each channel.
inline std::string Picture(const std::vector<uint32_t>& pixels, int width)
{
    std::string rows;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t p = pixels[i];
        const bool white = (p >> 16 & 0xFF) >= 0xF0 && (p >> 8 & 0xFF) >= 0xF0 && (p & 0xFF) >= 0xF0;
        const bool black = (p >> 16 & 0xFF) < 0x10 && (p >> 8 & 0xFF) < 0x10 && (p & 0xFF) < 0x10;
        rows += white ? '#' : black ? '.' : '?';
        if ((i + 1) % static_cast<size_t>(width) == 0)
            rows += '\n';
    }
    return rows;
}

// The image's pixels without alpha; empty when it has none to read.
inline std::vector<uint32_t> OverlayPixels(Tandry::DDImage& image)
{
    const uint32_t* bits = image.GetBits();
    if (bits == nullptr)
        return {};
    std::vector<uint32_t> pixels(bits, bits + static_cast<size_t>(image.mWidth) * image.mHeight);
    for (uint32_t& pixel : pixels)
        pixel &= 0xFFFFFF;
    return pixels;
}

inline constexpr int kF2 = 0x71;
inline constexpr int kF3 = 0x72;
inline constexpr int kF8 = 0x77;
inline constexpr int kF10 = 0x79;
inline constexpr int kF11 = 0x7A;

class KeyApp : public LoopTest::LoopApp {
public:
    bool HandleDebugKey(int key) override { return TandryAppBase::HandleDebugKey(key); }
};

class KeyFixture : public LoopTest::LoopFixture {
protected:
    void SetUp() override
    {
        LoopFixture::SetUp();
        Tandry::ResetDebugOverlays();
        mApp.reset();
        mApp = std::make_unique<KeyApp>();
        mApp->mPrimaryThreadId = mPlatform->Threads().GetCurrentThreadId();
        // Screenshots and dumps land in the scratch folder.
        Tandry::SetUserDataDir(Tandry::WidenString(mScratch.Path().string()));
        if (OpensWindow())
            OpenWindow();
    }

    // Without a window the application has no display either.
    virtual bool OpensWindow() const { return true; }

    void TearDown() override
    {
        mApp.reset();
        Tandry::ResetDebugOverlays();
        Tandry::ResetUserDataDir();
        LoopFixture::TearDown();
    }

    void Hold(bool shift, bool ctrl, bool alt)
    {
        auto& held = mApp->mWidgetManager->keyDown;
        held[Platform::VK_SHIFT] = shift;
        held[Platform::VK_CONTROL] = ctrl;
        held[Platform::VK_MENU] = alt;
    }

    bool Press(int key, bool shift = false, bool ctrl = false, bool alt = false)
    {
        Hold(shift, ctrl, alt);
        return mApp->HandleDebugKey(key);
    }

    std::vector<Platform::HeadlessDialogs::BoxRecord> Boxes() { return mPlatform->Dialogs().GetBoxes(); }

    TestSupport::ScratchFolder mScratch;
    BoxFonts mFonts;
};

} // namespace DebugKeyTest
