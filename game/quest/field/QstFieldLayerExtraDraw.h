// What may wrap the drawing of one field layer: the field draws DrawBefore,
// the layer itself only when DrawsLayer answers true, then DrawAfter. The
// scene editor outlines its selected layer this way.
#pragma once

namespace Tandry {

class Graphics;
class QstField;
class QstFieldLayer;
class QstLayer;

class QstFieldLayerExtraDraw {
public:
    virtual ~QstFieldLayerExtraDraw() = default;
    virtual void DrawBefore(Graphics* g) = 0;
    virtual void DrawAfter(Graphics* g) = 0;
    virtual bool DrawsLayer() = 0;

    // Set by QstFieldLayer::SetExtraDraw: the field layer it belongs to, its
    // layer and its field.
    QstFieldLayer* owner = nullptr;
    QstLayer* layer = nullptr;
    QstField* field = nullptr;
};

} // namespace Tandry
