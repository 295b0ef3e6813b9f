// A part of the ordered assembly: its picture over its shadow, glowing under
// the mouse, taken by an optional hit mask's pixels. Dropped anywhere but in
// its place it flies home along a curve at 500 pixels a second; placed, it
// fades out where it lies. The drag itself comes from TDrag<SPart>.
#pragma once

#include "widgets/Widget.h"

namespace Tandry {

struct MinigameImage;

class SPart : public Widget {
public:
    static constexpr float kFlightPixelsPerSecond = 500.0f;

    virtual void SetDragEnabled(bool on) = 0;
    virtual bool IsDragging() const = 0;

    // The pictures become offsets inside the part, whose corner is the
    // smallest of their truncated places; the part stands there, moved back
    // by the offset, and that is its home.
    void Setup(int partIndex, MinigameImage* mainImage, MinigameImage* shadowImage, MinigameImage* maskImage,
               float offsetX, float offsetY);
    // The size of the union of its pictures.
    void FitToImages();
    // Used: at once invisible and no longer draggable, or fading out.
    void SetPlaced(bool immediate);
    void ReturnHome();
    // Fades, glow and the flight home, by dt seconds.
    void UpdatePart(float dt);

    void Draw(Graphics* g) override;
    // On the hit mask's (or the picture's) pixels of alpha above 0; a placed
    // part is never hit, faded out or not.
    bool HitTestPoint(int localX, int localY) override;

    // Not owned; x and y are offsets inside the part.
    MinigameImage* main = nullptr;
    MinigameImage* shadow = nullptr;
    MinigameImage* hitMask = nullptr;
    float homeX = 0.0f;
    float homeY = 0.0f;
    float fromX = 0.0f;
    float fromY = 0.0f;
    int index = 0;
    bool returning = false;
    // Flight progress per second.
    float flightSpeed = 1.0f;
    float flight = 0.0f;
    float glow = 0.0f;
    // Dropped in its place: it is part of the device and fades out.
    bool inDevice = false;
    float mainAlpha = 1.0f;
    float shadowAlpha = 1.0f;
};

} // namespace Tandry
