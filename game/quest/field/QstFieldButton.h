// The close and skip buttons of a close-up field. They are not widgets: the
// field owns them, routes its mouse to them and draws them in its overlay
// pass. Each stands on a plate picture, hovers on the visible pixels of its
// inactive picture, and the skip button fills up over the charge time that a
// mini-game gives it before it can be pressed.
#pragma once

#include <string>

namespace Tandry {

class ButtonListener;
class Graphics;
class MemoryImage;
struct GuiLayoutEntry;

class QstFieldButton {
public:
    static constexpr int kCloseId = 325;
    static constexpr int kSkipId = 326;

    // The rectangle is the union of the entries that have a picture, in
    // layout coordinates; an entry or picture that is missing draws nothing.
    QstFieldButton(ButtonListener* listener, int id, const GuiLayoutEntry* plateEntry,
                   const GuiLayoutEntry* inactiveEntry, const GuiLayoutEntry* activeEntry,
                   const GuiLayoutEntry* downEntry, std::wstring caption);

    // With immediately the alpha jumps to the end of its fade.
    void SetShown(bool show, bool immediately);
    void Update(float dt);
    // In the field's coordinates, inside its overlay pass.
    void Draw(Graphics* g);
    // Only when shown and fully charged.
    void Press(int clicks);
    // Clicks only when still hovered.
    void Release(int clicks);

    // Whether the point (field coordinates) lies on a pixel of alpha above 10
    // of the inactive picture at its place, or of the plate at the corner.
    bool InactiveHit(int px, int py) const;
    bool PlateHit(int px, int py) const;

    ButtonListener* listener;
    int id;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // A picture of the layout and its place relative to the corner.
    struct Picture {
        MemoryImage* image = nullptr;
        int x = 0;
        int y = 0;
    };
    Picture plate;
    Picture inactive;
    Picture active;
    Picture down;
    std::wstring caption;
    float readyFade = 1.0f;
    float alpha = 1.0f;
    float hover = 0.0f;
    float press = 0.0f;
    bool shown = true;
    bool hovered = false;
    bool pressed = false;
    float charge = 1.0f;
    // Seconds; anything but a finite number above 0 means no charging.
    float chargeTime = 0.0f;
    float chargedTime = 0.0f;
};

} // namespace Tandry
