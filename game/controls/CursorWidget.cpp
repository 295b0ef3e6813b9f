/*
 * Draws the software cursor picture at the mouse point through a transform built from the pulse
 * scale, an optional shift clear of the system arrow and the mouse position. Update advances the
 * pulse and marks the widget dirty on every call. Draw paints the picture and records where it
 * landed. GetChangedArea compares that record with a fresh measurement of the same drawing, so
 * that the old and the new picture areas are both redrawn.
 */
#include "game/controls/CursorWidget.h"

#include "app/TandryAppBase.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/Image.h"
#include "graphics/types/Transform.h"
#include "widgets/WidgetHost.h"
#include "widgets/WidgetManager.h"

#include <cmath>
#include <numbers>

namespace Tandry {
namespace {

// Beside the system arrow rather than under it.
constexpr float kArrowClearance = 20.0f;

} // namespace

CursorWidget::CursorWidget()
{
    Resize(0, 0, 1, 1);
    // Drawn from the pointer and the picture alone.
    redrawsAroundChanges = true;
}

Image* CursorWidget::ShownImage() const
{
    return useAlt != 0 ? altImage : image;
}

void CursorWidget::Update()
{
    Widget::Update();
    // The pulse stops while the alternate picture is shown, and scale keeps whatever value it had
    // reached.
    if (pulse && ShownImage() != nullptr && useAlt == 0) {
        phase += 0.02f;
        // phase grows 0.02 per update and sin(phase·π) repeats every 2, so one breath takes 100
        // updates; with maxScale 1.5 the scale swings between 1.0 (sine −1) and 1.5 (sine 1).
        scale = (maxScale - 1.0f) * (std::sin(phase * std::numbers::pi_v<float>) * 0.5f + 0.5f) + 1.0f;
    }
    MarkDirty();
}

void CursorWidget::Draw(Graphics* g)
{
    DrawPicture(g);
    mDrawn = MeasureDrawing(width, height, [this](Graphics* where) { DrawPicture(where); });
}

bool CursorWidget::GetChangedArea(Rect* area)
{
    return ChangedBetween(mDrawn, MeasureDrawing(width, height, [this](Graphics* where) { DrawPicture(where); }), area);
}

void CursorWidget::DrawPicture(Graphics* g)
{
    Image* shown = ShownImage();
    if (shown == nullptr)
        return;
    // The manager lends itself to its cursor widget only for the update pass;
    // while drawing it is found through the application.
    WidgetHost* host = HostOf(this);
    WidgetManager* widgetManager = manager;
    if (widgetManager == nullptr && host != nullptr)
        widgetManager = host->GetWidgetManager();
    if (widgetManager == nullptr)
        return;
    const auto* application = dynamic_cast<const TandryAppBase*>(host);
    const bool systemArrowShows = application != nullptr && !application->mCustomCursorsEnabled;

    // The widget itself covers a single pixel, so the clip is reset to the whole destination image
    // before the picture is drawn at the mouse point.
    g->mClipRect = Rect(0, 0, g->mDestImage->mWidth, g->mDestImage->mHeight);
    Transform transform;
    transform.Scale(scale, scale);
    if (systemArrowShows)
        transform.Translate(kArrowClearance, 0.0f);
    transform.Translate(static_cast<float>(widgetManager->mouseX), static_cast<float>(widgetManager->mouseY));
    g->DrawImageTransformedPart(shown, transform, Rect(0, 0, shown->mWidth, shown->mHeight), 0.0f, 0.0f, true);
}

} // namespace Tandry
