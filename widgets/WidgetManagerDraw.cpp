// The widget manager's draw pass: the dirty top-level widgets onto the
// screen image, the cursor widget last, then the deferred overlays by
// priority.
#include "widgets/WidgetManager.h"

#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "util/SectionProfilerScope.h"
#include "widgets/Widget.h"

#include <algorithm>

namespace Tandry {

namespace {

// The display's flags: fast stretching in software, linear blending in 3D.
void SetDisplayFlags(Graphics& g)
{
    g.SetFastStretch(!g.mIs3DScreen);
    g.SetLinearBlend(g.mIs3DScreen);
}

bool SameFlags(const WidgetFlagState& a, const WidgetFlagState& b)
{
    return a.flags == b.flags && a.belowModalFlags == b.belowModalFlags && a.aboveModal == b.aboveModal;
}

} // namespace

void WidgetManager::MarkAllDirty()
{
    ForgetDrawnFrame();
    WidgetContainer::MarkAllDirty();
}

void WidgetManager::ForgetDrawnFrame()
{
    lastPass = DrawnPass();
    drawnWhole = true;
}

bool WidgetManager::TakeDrawnArea(Rect* area)
{
    const bool part = !drawnWhole && drawnAny;
    *area = drawnArea;
    drawnWhole = false;
    drawnAny = false;
    return part;
}

std::vector<WidgetManager::DrawnWidget> WidgetManager::WidgetsToDraw(bool cursorDirty) const
{
    std::vector<DrawnWidget> drawn;
    for (Widget* widget : children) {
        if (!widget->visible)
            continue;
        if (widget->dirty)
            drawn.push_back({widget, widget->x, widget->y});
        else if (!drawn.empty())
            return {};
    }
    if (cursorDirty && cursorWidget != nullptr)
        drawn.push_back({cursorWidget, cursorWidget->x, cursorWidget->y});
    return drawn;
}

bool WidgetManager::NarrowToChangedArea(const DrawnPass& pass, Rect* screenClip)
{
    if (pass.widgets.empty() || pass.widgets != lastPass.widgets || pass.image != lastPass.image ||
        !(pass.offset == lastPass.offset) || !SameFlags(pass.state, lastPass.state) ||
        pass.baseModal != lastPass.baseModal)
        return false;
    bool any = false;
    Rect changed;
    for (const DrawnWidget& drawn : pass.widgets) {
        Rect area;
        if (!drawn.widget->GetChangedArea(&area))
            return false;
        if (area.width <= 0 || area.height <= 0)
            continue;
        const Rect onScreen(area.x + drawn.x - drawOffsetRect.x, area.y + drawn.y - drawOffsetRect.y, area.width,
                            area.height);
        changed = any ? Rect::Union(changed, onScreen) : onScreen;
        any = true;
    }
    *screenClip = any ? Rect::Intersection(*screenClip, changed) : Rect();
    return true;
}

void WidgetManager::DrawTopLevel(Widget* widget, WidgetFlagState* state, const Graphics& screen)
{
    SectionProfilerScope section("WidgetManager::DrawScreen::DrawWidget");
    Graphics widgetGraphics(screen);
    widgetGraphics.Translate(widget->x, widget->y);
    SetDisplayFlags(widgetGraphics);
    widget->DrawAll(state, &widgetGraphics);
}

bool WidgetManager::DrawScreen()
{
    SectionProfilerScope section("WidgetManager::DrawScreen");
    // The display is being rebuilt; the application marks everything dirty
    // once it is back, so the flags are left as they are.
    if (drawImage == nullptr)
        return false;

    WidgetFlagState state = MakeFlagState();
    const bool cursorDirty = cursorWidget != nullptr && cursorWidget->dirty;
    const bool anyDirty =
        cursorDirty || std::any_of(children.begin(), children.end(), [](const Widget* w) { return w->dirty; });
    deferredOverlays.clear();
    lowestOverlayPriority = kNoOverlay;

    Graphics g(drawImage);
    currentGraphics = &g;
    // One lock for the whole pass instead of one per drawing call.
    auto* surfaceImage = dynamic_cast<DDImage*>(drawImage);
    const bool locked = surfaceImage != nullptr && surfaceImage->LockSurface();

    bool drew = false;
    if (anyDirty) {
        const DrawnPass pass{WidgetsToDraw(cursorDirty), drawImage, drawOffsetRect, state, baseModalWidget};
        // The screen image of the 3D path is the device's render target; only
        // the 2D path's image is known to keep its pixels from frame to frame.
        const bool narrowed = !g.mIs3DScreen && NarrowToChangedArea(pass, &g.mClipRect);
        lastPass = pass;
        if (!narrowed) {
            drawnWhole = true;
        } else if (g.mClipRect.width > 0 && g.mClipRect.height > 0) {
            drawnArea = drawnAny ? Rect::Union(drawnArea, g.mClipRect) : g.mClipRect;
            drawnAny = true;
        }
        // The logical screen lands centred in the display.
        Graphics screen(g);
        screen.Translate(-drawOffsetRect.x, -drawOffsetRect.y);
        for (Widget* widget : children) {
            if (widget == baseModalWidget)
                state.aboveModal = true;
            if (!widget->dirty || !widget->visible)
                continue;
            DrawTopLevel(widget, &state, screen);
            widget->dirty = false;
            drew = true;
        }
        if (narrowed && (g.mClipRect.width <= 0 || g.mClipRect.height <= 0))
            drew = false;
        if (cursorDirty && cursorWidget != nullptr)
            DrawTopLevel(cursorWidget, &state, screen);
    }
    FlushDeferredOverlays(kNoOverlay);

    if (locked)
        surfaceImage->UnlockSurface();
    currentGraphics = nullptr;
    return drew;
}

void WidgetManager::QueueDeferredOverlay(Widget* widget, int overlayPriority)
{
    deferredOverlays.emplace_back(widget, overlayPriority);
    lowestOverlayPriority = std::min(lowestOverlayPriority, overlayPriority);
}

void WidgetManager::FlushDeferredOverlays(int limit)
{
    // Outside a draw pass there is no screen to draw on; the queue waits.
    if (currentGraphics == nullptr)
        return;
    for (;;) {
        int nextLowest = kNoOverlay;
        // By index: an overlay may queue another while it draws.
        for (std::size_t i = 0; i < deferredOverlays.size(); ++i) {
            Widget* widget = deferredOverlays[i].first;
            const int overlayPriority = deferredOverlays[i].second;
            if (widget == nullptr)
                continue;
            if (overlayPriority != lowestOverlayPriority) {
                nextLowest = std::min(nextLowest, overlayPriority);
                continue;
            }
            deferredOverlays[i].first = nullptr;
            Graphics overlayGraphics(*currentGraphics);
            overlayGraphics.Translate(-drawOffsetRect.x, -drawOffsetRect.y);
            overlayGraphics.Translate(widget->x, widget->y);
            SetDisplayFlags(overlayGraphics);
            widget->DrawDeferredOverlay(&overlayGraphics, overlayPriority);
        }
        lowestOverlayPriority = nextLowest;
        if (nextLowest == kNoOverlay) {
            deferredOverlays.clear();
            return;
        }
        if (nextLowest >= limit)
            return;
    }
}

} // namespace Tandry
