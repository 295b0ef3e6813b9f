/*
 * A frame button drawn from up to four layout pictures (a plate, an inactive face, a hover face
 * and a pressed face) placed in one box that bounds them all. Each frame, Update moves the
 * button's alpha and its ready, hover and press fades toward their targets. While the button is
 * shown and has a charging time, Update also fills its charge from 0 to 1. Draw only reads these
 * values, so a change of state shows once Update has run. Press and Release work as a pair: the
 * listener hears OnButtonDown on a press of a shown, fully charged button, and OnButtonClick only
 * if the release still finds the button hovered.
 */
#include "game/quest/field/QstFieldButton.h"

#include "game/animation/MoveTowards.h"
#include "game/app/GlobalResources.h"
#include "game/app/ShellConstants.h"
#include "game/layouts/GuiLayoutEntry.h"
#include "util/SaturateInt32.h"
#include "graphics/context/Font.h"
#include "graphics/context/Graphics.h"
#include "graphics/context/GraphicsTrunc.h"
#include "graphics/display/DDImage.h"
#include "widgets/ButtonListener.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace Tandry {

namespace {

// Coordinates are 64-bit, so a point minus the button's offsets cannot overflow before the bounds
// check. A pixel counts when its top byte, the alpha, is above 10.
bool OpaqueAt(MemoryImage* image, int64_t px, int64_t py)
{
    if (image == nullptr || px < 0 || py < 0 || px >= image->mWidth || py >= image->mHeight)
        return false;
    return (image->GetPixel(static_cast<int>(px), static_cast<int>(py)) >> 24) > 10;
}

// The image under the current colour times white of that alpha, between a
// save and a restore of the state.
void DrawFaded(Graphics* g, const QstFieldButton::Picture& picture, float fade, const Rect& src)
{
    if (picture.image == nullptr)
        return;
    g->PushState();
    g->SetColor(Color::Multiply(Color::White.WithAlpha(fade), g->mColor));
    g->DrawImagePart(picture.image, picture.x, picture.y, src);
    g->PopState();
}

Rect Whole(const MemoryImage* image)
{
    return image != nullptr ? Rect(0, 0, image->mWidth, image->mHeight) : Rect();
}

// Rejects zero, negative, infinite and NaN times, so the division by chargeTime in Update never
// divides by zero.
bool ChargingTime(float seconds)
{
    return std::isfinite(seconds) && seconds > 0.0f;
}

} // namespace

QstFieldButton::QstFieldButton(ButtonListener* buttonListener, int buttonId, const GuiLayoutEntry* plateEntry,
                               const GuiLayoutEntry* inactiveEntry, const GuiLayoutEntry* activeEntry,
                               const GuiLayoutEntry* downEntry, std::wstring text)
    : listener(buttonListener), id(buttonId), caption(std::move(text))
{
    // Entries without an image are skipped and leave their picture empty. Example: a plate at
    // (10,20) of 100x40 and an active face at (5,25) of 110x30 give left 5, top 20, right 115 and
    // bottom 60.
    const std::pair<const GuiLayoutEntry*, Picture*> parts[] = {
        {plateEntry, &plate}, {inactiveEntry, &inactive}, {activeEntry, &active}, {downEntry, &down}};
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;
    bool any = false;
    for (const auto& [entry, picture] : parts) {
        if (entry == nullptr || entry->image == nullptr)
            continue;
        picture->image = entry->image;
        const int64_t l = entry->x;
        const int64_t t = entry->y;
        const int64_t r = l + entry->image->mWidth;
        const int64_t b = t + entry->image->mHeight;
        left = any ? std::min(left, l) : l;
        top = any ? std::min(top, t) : t;
        right = any ? std::max(right, r) : r;
        bottom = any ? std::max(bottom, b) : b;
        any = true;
    }
    // In the example this gives x 5, y 20, width 110 and height 40. With no image at all, every
    // value stays 0.
    x = SaturateInt32(left);
    y = SaturateInt32(top);
    width = SaturateInt32(right - left);
    height = SaturateInt32(bottom - top);
    for (const auto& [entry, picture] : parts) {
        if (picture->image == nullptr)
            continue;
        // Each picture's offset from the box corner: plate (5,0) and active (0,5) in the example.
        picture->x = SaturateInt32(entry->x - left);
        picture->y = SaturateInt32(entry->y - top);
    }
}

void QstFieldButton::SetShown(bool show, bool immediately)
{
    shown = show;
    if (immediately)
        alpha = show ? 1.0f : 0.0f;
}

void QstFieldButton::Update(float dt)
{
    MoveTowards(&alpha, dt, shown ? 1.0f : 0.0f);
    // chargedTime grows toward chargeTime, so with 2 seconds, 1 second in gives charge 0.5. A
    // hidden button keeps whatever charge it has.
    if (shown && ChargingTime(chargeTime)) {
        MoveTowards(&chargedTime, dt, chargeTime);
        charge = chargedTime / chargeTime;
    }
    // Until the charge is exactly full, the ready, hover and press fades all head for 0.
    const bool ready = charge == 1.0f;
    const float step = 3.0f * dt;
    MoveTowards(&readyFade, step, ready ? 1.0f : 0.0f);
    MoveTowards(&hover, step, hovered && ready ? 1.0f : 0.0f);
    MoveTowards(&press, step, pressed && hovered && ready ? 1.0f : 0.0f);
}

void QstFieldButton::Draw(Graphics* g)
{
    if (alpha == 0.0f)
        return;
    g->PushState();
    g->SetColor(Color::Multiply(Color::White.WithAlpha(alpha), g->mColor));
    g->Translate(x, y);
    if (plate.image != nullptr)
        g->DrawImage(plate.image, plate.x, plate.y);

    // With charge 0.5, an 80-pixel inactive face draws only its left 40 pixels, and it fades out
    // as hover or press fade in.
    if (charge != 0.0f && hover != 1.0f && press != 1.0f && inactive.image != nullptr) {
        // Only the charged part: the skip button fills from left to right.
        const Rect part(0, 0, TruncToInt(static_cast<float>(inactive.image->mWidth) * charge), inactive.image->mHeight);
        DrawFaded(g, inactive, (1.0f - press) * (1.0f - hover), part);
    }
    if (charge == 1.0f) {
        if (hover != 0.0f && press != 1.0f)
            DrawFaded(g, active, (1.0f - press) * hover, Whole(active.image));
        if (press != 0.0f)
            DrawFaded(g, down, press, Whole(down.image));
    }
    if (readyFade != 0.0f && FONT_BUTTON != nullptr) {
        const Color current = g->mColor;
        g->SetFont(FONT_BUTTON);
        g->SetColor(Color::Multiply(UiDarkColor.WithAlpha(readyFade), current));
        // Centres the caption both ways. A height of 40, ascent 14 and descent 4 put the baseline
        // at 25.
        const int textX = TruncToInt(static_cast<float>(width - g->GetStringWidth(caption)) * 0.5f);
        const int baseline =
            TruncToInt(static_cast<float>(height - FONT_BUTTON->GetDescent() + FONT_BUTTON->GetAscent()) * 0.5f);
        g->DrawString(caption, textX, baseline);
    }
    g->PopState();
}

void QstFieldButton::Press(int clicks)
{
    // A press on a hidden or uncharged button is dropped, so its release does nothing either.
    if (!shown || charge != 1.0f)
        return;
    pressed = true;
    if (listener != nullptr)
        listener->OnButtonDown(id, clicks);
}

void QstFieldButton::Release(int clicks)
{
    if (!pressed)
        return;
    pressed = false;
    // Moving off the button before the release cancels the click.
    if (hovered && listener != nullptr)
        listener->OnButtonClick(id, clicks);
}

bool QstFieldButton::InactiveHit(int px, int py) const
{
    return OpaqueAt(inactive.image, static_cast<int64_t>(px) - x - inactive.x,
                    static_cast<int64_t>(py) - y - inactive.y);
}

bool QstFieldButton::PlateHit(int px, int py) const
{
    // The plate offset is not added: the plate is tested at the corner.
    return OpaqueAt(plate.image, static_cast<int64_t>(px) - x, static_cast<int64_t>(py) - y);
}

} // namespace Tandry
