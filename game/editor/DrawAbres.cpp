#include "game/editor/DrawAbres.h"

#include "game/quest/field/QstFieldLayer.h"
#include "graphics/context/Graphics.h"

namespace Tandry {

namespace {

// The 3D path fills an image's shape with the drawing colour in this mode.
constexpr int kShapeDrawMode = 2;

struct Shift {
    int dx;
    int dy;
};
constexpr Shift kOuter[4] = {{3, 3}, {-3, 3}, {3, -3}, {-3, -3}};
constexpr Shift kInner[4] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

} // namespace

DrawAbres::DrawAbres(const Color& outlineColor) : color(outlineColor) {}

void DrawAbres::DrawBefore(Graphics* g)
{
    if (busy || owner == nullptr)
        return;
    busy = true;
    g->SetDrawMode(kShapeDrawMode);
    for (const Shift& shift : kOuter)
        DrawShifted(g, Color::Black, shift.dx, shift.dy);
    for (const Shift& shift : kInner)
        DrawShifted(g, color, shift.dx, shift.dy);
    g->SetDrawMode(DRAWMODE_NORMAL);
    g->SetColor(Color::White);
    busy = false;
}

void DrawAbres::DrawAfter(Graphics*) {}

bool DrawAbres::DrawsLayer()
{
    return true;
}

void DrawAbres::DrawShifted(Graphics* g, const Color& passColor, int dx, int dy)
{
    // Put back as it was, not by subtracting: a sum of floats need not undo.
    const float oldX = g->mTransX;
    const float oldY = g->mTransY;
    g->mTransX += static_cast<float>(dx);
    g->mTransY += static_cast<float>(dy);
    g->SetColor(passColor);
    owner->DrawWithExtra(g);
    g->mTransX = oldX;
    g->mTransY = oldY;
}

} // namespace Tandry
