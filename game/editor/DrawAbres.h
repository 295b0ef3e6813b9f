// The outline the scene editor draws around a selected field layer: before
// the layer, eight shifted passes of the layer in draw mode 2, four black
// ones three pixels out on the diagonals and four in the outline's colour
// one pixel out; then the layer itself. Owned by its field layer.
#pragma once

#include "game/quest/field/QstFieldLayerExtraDraw.h"
#include "graphics/types/Color.h"

namespace Tandry {

class DrawAbres : public QstFieldLayerExtraDraw {
public:
    explicit DrawAbres(const Color& outlineColor);

    // Leaves the context in the Normal mode and opaque white. The passes'
    // own visits to the owner draw nothing more.
    void DrawBefore(Graphics* g) override;
    void DrawAfter(Graphics* g) override;
    bool DrawsLayer() override;

    // The owner drawn once in colour, moved by (dx, dy).
    void DrawShifted(Graphics* g, const Color& passColor, int dx, int dy);

    bool busy = false;
    Color color;
};

} // namespace Tandry
