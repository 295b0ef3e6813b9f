/*
 * Carries one draggable part of the assembly. Setup turns its picture, shadow and optional mask
 * into offsets inside the part and fixes its home, and FitToImages sizes it. UpdatePart, run each
 * frame, fades the alphas and glow, and after ReturnHome it flies the part home. SetPlaced marks
 * the part used, after which it fades out and HitTestPoint no longer takes it. The drag calls
 * themselves are left to a derived class.
 */
#include "game/minigames/SPart.h"

#include "game/animation/MoveTowards.h"
#include "game/minigames/MinigameImage.h"
#include "graphics/context/Graphics.h"
#include "graphics/context/GraphicsState.h"
#include "graphics/context/GraphicsTrunc.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/types/Color.h"
#include "graphics/types/Rect.h"
#include "util/SaturateInt32.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Tandry {

namespace {

void DrawAt(Graphics* g, const MinigameImage& record, float alpha)
{
    record.DrawInWhite(g, TruncToInt(record.x), TruncToInt(record.y), alpha);
}

} // namespace

void SPart::Setup(int partIndex, MinigameImage* mainImage, MinigameImage* shadowImage, MinigameImage* maskImage,
                  float offsetX, float offsetY)
{
    index = partIndex;
    main = mainImage;
    shadow = shadowImage;
    hitMask = maskImage;
    // main and shadow must be set. Worked case: main at 120.7, 80 and shadow at 115.2, 85 with no
    // mask give the corner 115, 80. main becomes 5.7, 0 and shadow 0.2, 5, and an offset of 10, 20
    // puts the part and its home at 105, 60.
    int cornerX = TruncToInt(std::min(shadow->x, main->x));
    int cornerY = TruncToInt(std::min(shadow->y, main->y));
    if (hitMask != nullptr) {
        cornerX = std::min(cornerX, TruncToInt(hitMask->x));
        cornerY = std::min(cornerY, TruncToInt(hitMask->y));
    }
    for (MinigameImage* record : {main, shadow, hitMask}) {
        if (record == nullptr)
            continue;
        record->x -= static_cast<float>(cornerX);
        record->y -= static_cast<float>(cornerY);
    }
    x = TruncToInt(static_cast<float>(cornerX) - offsetX);
    y = TruncToInt(static_cast<float>(cornerY) - offsetY);
    homeX = fromX = static_cast<float>(x);
    homeY = fromY = static_cast<float>(y);
}

void SPart::FitToImages()
{
    // main and shadow must be set here too, as Setup leaves them.
    Rect bounds = Rect::Union(shadow->Bounds(), main->Bounds());
    if (hitMask != nullptr)
        bounds = Rect::Union(bounds, hitMask->Bounds());
    width = bounds.width;
    height = bounds.height;
}

void SPart::SetPlaced(bool immediate)
{
    inDevice = true;
    // A placing that is not immediate leaves dragging on and lets UpdatePart fade the picture at 1
    // per second and the shadow at 5.
    if (!immediate)
        return;
    mainAlpha = 0.0f;
    shadowAlpha = 0.0f;
    SetDragEnabled(false);
}

void SPart::ReturnHome()
{
    returning = true;
    isOver = false;
    SetDragEnabled(false);
    fromX = static_cast<float>(x);
    fromY = static_cast<float>(y);
    // Flight progress runs from 0 to 1, so the speed is 500 over the distance: a part 250 pixels
    // away gets 2 per second and is home in half a second.
    const float distance = std::hypot(homeX - fromX, homeY - fromY);
    // From its own home the part arrives on the next update.
    flightSpeed = distance > 0.0f ? kFlightPixelsPerSecond / distance : std::numeric_limits<float>::infinity();
}

void SPart::UpdatePart(float dt)
{
    MoveTowards(&mainAlpha, dt, inDevice ? 0.0f : 1.0f);
    // Glow and shadow fade at 5 per second, and the shadow hides while the part is dragged or
    // placed.
    MoveTowards(&glow, 5.0f * dt, isOver ? 1.0f : 0.0f);
    MoveTowards(&shadowAlpha, 5.0f * dt, IsDragging() || inDevice ? 0.0f : 1.0f);
    if (!returning)
        return;
    // A flight from home has no length to cover: it ends now.
    if (std::isinf(flightSpeed) || MoveTowards(&flight, flightSpeed * dt, 1.0f)) {
        // On arrival, the part snaps to its truncated home and takes drags again.
        Resize(TruncToInt(homeX), TruncToInt(homeY), width, height);
        flight = 0.0f;
        returning = false;
        SetDragEnabled(true);
        return;
    }
    // a eases progress with a cosine, and b bends it further for x, so x leads y and the path
    // curves: at flight 0.5, a is 0.5 and b is about 0.71.
    const float a = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * flight);
    const float b = std::sin(a * std::numbers::pi_v<float> / 2.0f);
    Resize(TruncToInt(fromX + b * (homeX - fromX)), TruncToInt(fromY + a * (homeY - fromY)), width, height);
}

void SPart::Draw(Graphics* g)
{
    g->SetColorizeImages(true);
    if (shadowAlpha != 0.0f)
        DrawAt(g, *shadow, shadowAlpha);
    if (mainAlpha != 0.0f)
        DrawAt(g, *main, mainAlpha);
    // The glow is an additive copy of the picture at up to 40 % of its alpha, so it fades along
    // with the part.
    const float glowAlpha = glow * 0.4f * mainAlpha;
    if (glowAlpha != 0.0f) {
        g->SetDrawMode(DRAWMODE_ADDITIVE);
        DrawAt(g, *main, glowAlpha);
    }
    // Draw mode and colorizing are put back for whatever draws next.
    g->SetDrawMode(DRAWMODE_NORMAL);
    g->SetColorizeImages(false);
}

bool SPart::HitTestPoint(int localX, int localY)
{
    if (inDevice)
        return false;
    const MinigameImage* tested = hitMask != nullptr ? hitMask : main;
    // Only a memory image can be read pixel by pixel, so a part whose tested picture is any other
    // image is never hit.
    auto* pixels = dynamic_cast<MemoryImage*>(tested->image);
    if (pixels == nullptr)
        return false;
    // The point becomes an offset inside the tested picture, saturated to 32 bits so a huge offset
    // cannot overflow. A top alpha byte above 0 counts as a hit.
    const uint32_t pixel = pixels->GetPixel(SaturateInt32(static_cast<int64_t>(localX) - TruncToInt(tested->x)),
                                            SaturateInt32(static_cast<int64_t>(localY) - TruncToInt(tested->y)));
    return (pixel >> 24) > 0;
}

} // namespace Tandry
