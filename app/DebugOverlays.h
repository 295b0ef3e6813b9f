// The images and fonts of the developer overlays: the frame-rate and mouse
// overlays share one image, the demo's remaining time has its own, and each
// overlay function keeps its own font. Made on first use; the application's
// destructor deletes them while the display still exists.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Tandry {

class DDImage;
class SysFont;

class DebugOverlays {
public:
    enum Function { kFpsFunction, kMousePosFunction, kDemoTimeFunction, kFunctionCount };

    DebugOverlays() = default;
    DebugOverlays(const DebugOverlays&) = delete;
    DebugOverlays& operator=(const DebugOverlays&) = delete;
    ~DebugOverlays();

    // The function's font, made on its first call.
    SysFont& FontOf(Function function);
    // The image of the function, made and prepared with its font's height on
    // the first call that finds it missing.
    DDImage& ImageOf(Function function);
    // Black, the text in white from x = 2 on the font's baseline; the image's
    // change count moves so that a texture copy is uploaded again.
    void DrawText(Function function, const std::string& text);

    DDImage* debugImage = nullptr;
    DDImage* demoTimeImage = nullptr;
    // What each image shows.
    std::string debugText;
    std::string demoTimeText;
    // The demo-time overlay's last redraw; its first call always draws.
    bool demoTimeDrawn = false;
    uint32_t demoTimeTick = 0;

private:
    std::array<std::unique_ptr<SysFont>, kFunctionCount> mFonts;
};

// The overlays, made on first use.
DebugOverlays& GetDebugOverlays();
// Null while none were made.
DebugOverlays* FindDebugOverlays();
// Deletes the images and fonts; the next use makes new ones.
void DeleteDebugOverlays();
// For tests: no overlays and a fresh frame-rate counter.
void ResetDebugOverlays();

} // namespace Tandry
