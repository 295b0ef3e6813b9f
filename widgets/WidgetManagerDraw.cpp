// The widget manager's draw pass: the dirty top-level widgets onto the
// screen image, the cursor widget last, then the deferred overlays by
// priority.
#include "widgets/WidgetManager.h"

#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "graphics/image/DrawRecordImage.h"
#include "graphics/image/PartImage.h"
#include "graphics/types/DisjointRects.h"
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

bool WidgetManager::TakeDrawnParts(std::vector<Rect>* parts)
{
    MakeDisjoint(&drawnParts, kMostScreenParts);
    const bool part = !drawnWhole && !drawnParts.empty();
    parts->swap(drawnParts);
    drawnParts.clear();
    drawnWhole = false;
    return part;
}

bool WidgetManager::TakeDrawnArea(Rect* area)
{
    std::vector<Rect> parts;
    const bool part = TakeDrawnParts(&parts);
    *area = Covering(parts);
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

bool WidgetManager::AllRecorded(const DrawnPass& pass)
{
    return std::all_of(pass.widgets.begin(), pass.widgets.end(),
                       [](const DrawnWidget& drawn) { return drawn.widget->redrawsAroundChanges; });
}

std::vector<Rect> WidgetManager::ReportedAreas(const DrawnPass& pass) const
{
    std::vector<Rect> areas(pass.widgets.size());
    for (std::size_t i = 0; i < pass.widgets.size(); ++i) {
        const DrawnWidget& drawn = pass.widgets[i];
        Rect area;
        if (drawn.widget->GetChangedArea(&area)) {
            areas[i] = Rect(area.x + drawn.x - drawOffsetRect.x, area.y + drawn.y - drawOffsetRect.y, area.width,
                            area.height);
        }
    }
    return areas;
}

bool WidgetManager::ChangedParts(const DrawnPass& pass, const std::vector<Rect>& reported, const Rect& screenClip,
                                 std::vector<Rect>* parts)
{
    parts->clear();
    if (pass.widgets.empty() || pass.widgets != lastPass.widgets || pass.image != lastPass.image ||
        !(pass.offset == lastPass.offset) || !SameFlags(pass.state, lastPass.state) ||
        pass.baseModal != lastPass.baseModal || pass.records.size() != pass.widgets.size() ||
        lastPass.records.size() != pass.widgets.size() || reported.size() != pass.widgets.size())
        return false;
    // What a frame drawn in parts shows follows from the records alone: an
    // area a widget reports is drawn as one part, and its record decides
    // everything outside it.
    for (std::size_t i = 0; i < pass.widgets.size(); ++i) {
        const Rect& area = reported[i];
        if (area.width > 0 && area.height > 0)
            parts->push_back(area);
        if (!pass.records[i].ChangedSince(lastPass.records[i], area, parts))
            return false;
    }
    for (Rect& part : *parts)
        part = Rect::Intersection(part, screenClip);
    // A part may cut an operation that must be drawn whole, and the grown
    // part overlap another.
    for (bool grew = true; grew;) {
        MakeDisjoint(parts, kMostScreenParts);
        grew = false;
        for (const DrawRecord& record : pass.records)
            grew = record.TakeInWhole(parts) || grew;
        for (Rect& part : *parts)
            part = Rect::Intersection(part, screenClip);
    }
    return true;
}

std::vector<bool> WidgetManager::DirtyFlags() const
{
    std::vector<bool> flags;
    for (const Widget* widget : children)
        flags.push_back(widget->dirty);
    return flags;
}

void WidgetManager::SetDirtyFlags(const std::vector<bool>& flags)
{
    auto flag = flags.begin();
    for (Widget* widget : children)
        widget->dirty = *flag++;
}

void WidgetManager::RecordDrawing(DrawnPass* pass, WidgetFlagState state, const Graphics& g, bool cursorDirty)
{
    // A widget another one draws as its child (a board's fader) is clean by
    // its turn, as in the pass itself: its own record stays empty.
    pass->records.assign(pass->widgets.size(), DrawRecord());
    for (DrawRecord& record : pass->records)
        record.Start();
    const std::vector<bool> dirtyBefore = DirtyFlags();
    const auto recordOf = [pass](const Widget* widget) -> DrawRecord* {
        const auto drawn = std::find_if(pass->widgets.begin(), pass->widgets.end(),
                                        [widget](const DrawnWidget& d) { return d.widget == widget; });
        return drawn == pass->widgets.end() ? nullptr
                                            : &pass->records[static_cast<std::size_t>(drawn - pass->widgets.begin())];
    };
    for (Widget* widget : children) {
        if (widget == baseModalWidget)
            state.aboveModal = true;
        if (!widget->dirty || !widget->visible)
            continue;
        if (DrawRecord* record = recordOf(widget))
            RecordWidget(widget, &state, g, record);
    }
    if (cursorDirty && cursorWidget != nullptr)
        RecordWidget(cursorWidget, &state, g, &pass->records.back());
    // Recording drew children and cleaned them; the pass draws them anew.
    SetDirtyFlags(dirtyBefore);
}

void WidgetManager::RecordWidget(Widget* widget, WidgetFlagState* state, const Graphics& g, DrawRecord* record)
{
    DrawRecordImage where(drawImage->mWidth, drawImage->mHeight, record, drawImage);
    Graphics recording(&where);
    recording.mClipRect = g.mClipRect;
    recording.mIs3DScreen = g.mIs3DScreen;
    recording.Translate(-drawOffsetRect.x, -drawOffsetRect.y);
    // Overlays a widget defers are drawn by the manager, outside the
    // record; a widget that defers any is drawn whole.
    Graphics* drawing = currentGraphics;
    const auto overlays = deferredOverlays;
    const int lowest = lowestOverlayPriority;
    const unsigned queuedBefore = overlaysQueued;
    currentGraphics = &recording;
    DrawTopLevel(widget, state, recording);
    currentGraphics = drawing;
    if (overlaysQueued != queuedBefore)
        record->MarkIncomplete();
    deferredOverlays = overlays;
    lowestOverlayPriority = lowest;
}

void WidgetManager::DrawTopLevel(Widget* widget, WidgetFlagState* state, const Graphics& screen)
{
    SectionProfilerScope section("WidgetManager::DrawScreen::DrawWidget");
    Graphics widgetGraphics(screen);
    widgetGraphics.Translate(widget->x, widget->y);
    SetDisplayFlags(widgetGraphics);
    widget->DrawAll(state, &widgetGraphics);
}

bool WidgetManager::DrawPass(Graphics& g, WidgetFlagState state, bool cursorDirty)
{
    bool drew = false;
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
    if (cursorDirty && cursorWidget != nullptr)
        DrawTopLevel(cursorWidget, &state, screen);
    return drew;
}

bool WidgetManager::DrawParts(const std::vector<Rect>& parts, const WidgetFlagState& state, Graphics& g,
                              bool cursorDirty)
{
    // A board draws its fader as a child, which leaves the fader clean by its
    // own turn; each part sees the flags as the first did.
    const std::vector<bool> dirtyBefore = DirtyFlags();
    bool drew = false;
    for (const Rect& part : parts) {
        SetDirtyFlags(dirtyBefore);
        PartImage partImage(drawImage, part);
        Graphics partGraphics(&partImage);
        partGraphics.mClipRect = g.mClipRect;
        currentGraphics = &partGraphics;
        drew = DrawPass(partGraphics, state, cursorDirty) || drew;
        FlushDeferredOverlays(kNoOverlay);
    }
    currentGraphics = &g;
    // Nothing changed: the widgets are drawn as they stand.
    for (Widget* widget : children) {
        if (widget->dirty && widget->visible)
            widget->dirty = false;
    }
    return drew;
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
        DrawnPass pass{WidgetsToDraw(cursorDirty), drawImage, drawOffsetRect, state, baseModalWidget, {}};
        // The screen image of the 3D path is the device's render target; only
        // the 2D path's image is known to keep its pixels from frame to frame.
        // A pass is drawn in parts only when every widget in it is recorded.
        std::vector<Rect> reported;
        if (!g.mIs3DScreen && !pass.widgets.empty() && AllRecorded(pass)) {
            // Asked before recording: recording draws, and a widget measures
            // its change against what it last drew.
            reported = ReportedAreas(pass);
            RecordDrawing(&pass, state, g, cursorDirty);
        }
        std::vector<Rect> parts;
        const bool narrowed = !g.mIs3DScreen && ChangedParts(pass, reported, g.mClipRect, &parts);
        lastPass = std::move(pass);
        if (narrowed) {
            drawnParts.insert(drawnParts.end(), parts.begin(), parts.end());
            drew = DrawParts(parts, state, g, cursorDirty);
        } else {
            drawnWhole = true;
            drew = DrawPass(g, state, cursorDirty);
        }
    }
    FlushDeferredOverlays(kNoOverlay);

    if (locked)
        surfaceImage->UnlockSurface();
    currentGraphics = nullptr;
    return drew;
}

void WidgetManager::QueueDeferredOverlay(Widget* widget, int overlayPriority)
{
    ++overlaysQueued;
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
