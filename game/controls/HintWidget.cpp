/*
 * Builds the hint compass from the layout's "compass/" entries and registers itself as the
 * HintState's ready callback, marking itself as that callback's owner. Each Tick advances the
 * state, eases the hover glow and runs the ready particle effect until it finishes. Draw stacks
 * the back, back2 and a sector of the back at the state's dial angle, then lit copies of back2 for
 * flash and glow, the three turned images, the dot and glass, and the breathing pulse. A click
 * while the state is ready first asks onUse, and the hint is spent only if onUse agrees or is
 * empty. The destructor clears the callback only while the state still names this widget as its
 * owner.
 */
#include "game/controls/HintWidget.h"

#include "game/controls/DrawImageSector.h"
#include "game/layouts/GuiLayout.h"
#include "game/layouts/TakeLayoutImage.h"
#include "game/animation/MoveTowards.h"
#include "game/profiles/HintState.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "particles/CreateParticles.h"
#include "particles/ParticlesCommon.h"
#include "resources/ini/LangTable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tandry {

namespace {

// The glow moves by 5·dt per tick, so a full change between 0 and 1 takes ticks whose dt add up to
// 0.2.
constexpr float kHintGlowSpeed = 5.0f;
// A pixel of the back at or below this alpha is outside the compass.
constexpr uint32_t kHintHitAlpha = 10;

// The entry's picture and its place; null and (0, 0) when missing.
MemoryImage* CompassEntryImage(GuiLayout* layout, const std::string& name, int* entryX, int* entryY)
{
    GuiLayoutEntry* entry = layout != nullptr ? layout->FindEntry(name) : nullptr;
    // A missing entry leaves *entryX and *entryY as the caller set them, so the constructor
    // presets them to the back's place and a missing dot or glass gets offset 0.
    if (entry == nullptr)
        return nullptr;
    *entryX = entry->x;
    *entryY = entry->y;
    return entry->image;
}

int HintPulseAlpha(float level)
{
    // Written as !(level > 0) so that NaN also gives 0.
    if (!(level > 0.0f))
        return 0;
    // Truncates and clamps: 127.9 gives 127, and 300 gives 255.
    return std::min(static_cast<int>(level), 255);
}

} // namespace

HintWidget::HintWidget(TooltipCall theTooltipCall, HintState* theState, UseCall theOnUse, GuiLayout* layout,
                       std::string theEffectName)
    : state(theState), onUse(theOnUse), tooltipCall(theTooltipCall), effectName(std::move(theEffectName))
{
    int backX = 0;
    int backY = 0;
    // The back is only read, so it stays in the layout.
    back = CompassEntryImage(layout, "compass/back", &backX, &backY);
    // These four are taken through TakeLayoutImage rather than read; without a layout they stay
    // null.
    back2 = layout != nullptr ? TakeLayoutImage(layout, "compass/back2") : nullptr;
    innerCircle = layout != nullptr ? TakeLayoutImage(layout, "compass/innercircle") : nullptr;
    outerCircle = layout != nullptr ? TakeLayoutImage(layout, "compass/outercircle") : nullptr;
    arrow = layout != nullptr ? TakeLayoutImage(layout, "compass/arrow") : nullptr;
    // The offsets place the dot relative to the widget, whose origin is the back's place: a back
    // at (200, 500) and a dot at (230, 540) give (30, 40).
    int dotX = backX;
    int dotY = backY;
    dot = CompassEntryImage(layout, "compass/dot", &dotX, &dotY);
    dotOffsetX = dotX - backX;
    dotOffsetY = dotY - backY;
    int glassX = backX;
    int glassY = backY;
    glass = CompassEntryImage(layout, "compass/_glass", &glassX, &glassY);
    glassOffsetX = glassX - backX;
    glassOffsetY = glassY - backY;
    if (state != nullptr) {
        // The owner pointer is what the destructor checks before it clears the call, so a later
        // widget that took over onReady keeps it.
        state->onReady = BoundCall<void()>(this, &HintWidget::OnHintReady);
        state->onReadyOwner = this;
    }
    // Without a back the widget has size 0 at (0, 0).
    Resize(backX, backY, back != nullptr ? back->mWidth : 0, back != nullptr ? back->mHeight : 0);
}

HintWidget::~HintWidget()
{
    // The state outlives the widget: its ready call must not reach it.
    if (state != nullptr && state->onReadyOwner == this) {
        state->onReady = BoundCall<void()>();
        state->onReadyOwner = nullptr;
    }
}

void HintWidget::Tick(float dt)
{
    if (state == nullptr)
        return;
    // The second argument is true whenever the pointer is off the widget.
    state->Update(dt, !isOver);
    // The glow heads to 1 only while hovered and ready; otherwise it fades back to 0.
    MoveTowards(&glow, kHintGlowSpeed * dt, isOver && state->IsReady() ? 1.0f : 0.0f);
    if (readyEffect) {
        readyEffect->Update(dt);
        // A finished effect is dropped so that the next ready signal can start a new one.
        if (readyEffect->IsFinished())
            readyEffect.reset();
    }
}

void HintWidget::OnHintReady()
{
    // Only one effect runs at a time; a ready signal during a running effect is ignored.
    if (readyEffect)
        return;
    readyEffect.reset(CreateParticles(effectName));
    if (!readyEffect)
        return;
    // The centre in widget coordinates: a back of 120×90 gives (60, 45).
    const float centre[2] = {back != nullptr ? back->mWidth / 2.0f : 0.0f,
                             back != nullptr ? back->mHeight / 2.0f : 0.0f};
    readyEffect->StartAt(centre);
}

void HintWidget::Draw(Graphics* g)
{
    // Without a state nothing is drawn, not even the back.
    if (state == nullptr)
        return;
    g->DrawImage(back, 0, 0);
    g->DrawImage(back2, 0, 0);
    if (back != nullptr) {
        const Rect whole(0, 0, back->mWidth, back->mHeight);
        // The back is drawn a second time over back2, as a sector that depends on the state's dial
        // angle.
        DrawImageSector(g, back, 0.0f, state->DialAngle(), 0.0f, whole, whole);
    }
    if (state->flash != 0.0f)
        DrawBack2Lit(g, DRAWMODE_NORMAL, state->flash);
    if (glow != 0.0f)
        DrawBack2Lit(g, DRAWMODE_ADDITIVE, glow * 0.5f);
    DrawTurned(g, outerCircle, state->outerWobble.angle);
    DrawTurned(g, innerCircle, state->innerWobble.angle);
    DrawTurned(g, arrow, state->needleWobble.angle);
    g->DrawImage(dot, dotOffsetX, dotOffsetY);
    g->DrawImage(glass, glassOffsetX, glassOffsetY);
    if (state->pulseLevel != 0.0f) {
        // breath is 0 at pulseTime 0, 1 at pulseTime 1 and 0 again at 2. With pulseLevel 1 and
        // pulseTime 0.5 it is 0.5, which gives alpha 127 and a level of about 0.498.
        const float breath = 0.5f - 0.5f * std::cos(state->pulseTime * std::numbers::pi_v<float>);
        const int alpha = HintPulseAlpha(255.0f * state->pulseLevel * breath);
        DrawBack2Lit(g, DRAWMODE_ADDITIVE, alpha / 255.0f);
    }
}

void HintWidget::DrawBack2Lit(Graphics* g, int drawMode, float level) const
{
    // Colorizing makes SetColor tint back2. Both it and the draw mode are reset afterwards so that
    // later draws are not tinted.
    g->SetColorizeImages(true);
    g->SetDrawMode(drawMode);
    g->SetColor(Color::White.WithAlpha(level));
    g->DrawImage(back2, 0, 0);
    g->SetDrawMode(DRAWMODE_NORMAL);
    g->SetColorizeImages(false);
}

void HintWidget::DrawTurned(Graphics* g, MemoryImage* image, float angle) const
{
    if (image == nullptr)
        return;
    const int backWidth = back != nullptr ? back->mWidth : 0;
    const int backHeight = back != nullptr ? back->mHeight : 0;
    // Centres the image on the back: a back 120 wide and an image 80 wide give left 20. An image
    // wider than the back gives a negative left.
    const int left = (backWidth - image->mWidth) / 2;
    const int top = (backHeight - image->mHeight) / 2;
    g->DrawImageRotated(image, static_cast<float>(left), static_cast<float>(top), image->mWidth / 2.0f,
                        image->mHeight / 2.0f, nullptr, angle);
}

void HintWidget::DrawOverlay(Graphics* g)
{
    if (!readyEffect)
        return;
    // The clip is widened to the whole destination image so the particles can spread past the
    // widget, and PopState restores it.
    g->PushState();
    if (g->mDestImage != nullptr)
        g->mClipRect = Rect(0, 0, g->mDestImage->mWidth, g->mDestImage->mHeight);
    readyEffect->Draw(g);
    g->PopState();
}

void HintWidget::MouseEnter()
{
    Widget::MouseEnter();
    if (!tooltipCall.IsEmpty())
        tooltipCall(GetLangString("HintToolTip", GetLangTable(), L"Interface"), -1.0f);
}

void HintWidget::MouseLeave()
{
    Widget::MouseLeave();
    // Leaving sends empty text with 0 to clear the tooltip.
    if (!tooltipCall.IsEmpty())
        tooltipCall(std::wstring(), 0.0f);
}

void HintWidget::MouseDown(int /*mouseX*/, int /*mouseY*/, int /*button*/, int /*clickCount*/)
{
    if (state == nullptr || !state->IsReady())
        return;
    // An onUse that returns false cancels the use; an empty onUse always allows it.
    if (!onUse.IsEmpty() && !onUse())
        return;
    state->Use();
}

bool HintWidget::HitTestPoint(int localX, int localY)
{
    if (back == nullptr)
        return false;
    // The top byte of the pixel is its alpha.
    return (back->GetPixel(localX, localY) >> 24) > kHintHitAlpha;
}

} // namespace Tandry
