// A close-up field of a scene: a widget that shows one region of the scene
// picture with the layers of its mask and of its items, and routes the mouse
// to them. Mini-games derive from it and override its hooks.
#pragma once

#include "widgets/ButtonListener.h"
#include "widgets/Widget.h"

namespace Tandry {

class QstFieldItemLayer;
class QstScene;
struct QstScenePicture;

class QstField : public Widget, public ButtonListener {
public:
    // The picture is valid only while the scene loads.
    QstField(QstScene* owningScene, QstScenePicture* loadingPicture);

    // True makes the mouse treat the item layer as not hovered.
    virtual bool FilterItemLayer(int x, int y, QstFieldItemLayer* layer, int* cursorKind);
    // True consumes a click (layer null: a click on no layer) before the
    // item's own handling.
    virtual bool OnItemLayerClick(int x, int y, QstFieldItemLayer* layer);

    // TODO: the layers, hovered layer, cursor kind, name, mask, visible
    // groups, fade, frame, buttons, exit labels and the rest of the field.
    QstScenePicture* picture = nullptr;
    QstScene* scene = nullptr;
};

} // namespace Tandry
