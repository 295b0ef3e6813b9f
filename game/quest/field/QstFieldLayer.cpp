/*
 * The base of every layer a close-up field holds. It owns its QstLayer and, when told to, an extra
 * drawer, and it gives plain picture layers their behaviour: item-only queries answer false, null
 * or 0. Draw places the picture at its centre and applies the context's scale and the layer's
 * alpha. SetVisible and SetEnabled take note of whether the layer was showing before the flag
 * changes, so the data can load, and can skip its fade, once the change is made.
 */
#include "game/quest/field/QstFieldLayer.h"

#include "game/quest/field/QstField.h"
#include "game/quest/field/QstFieldLayerExtraDraw.h"
#include "game/quest/layers/QstLayer.h"
#include "game/quest/layers/QstLayerData.h"
#include "game/quest/scene/QstScene.h"
#include "graphics/context/Graphics.h"
#include "graphics/context/GraphicsTrunc.h"
#include "graphics/types/Color.h"
#include "graphics/types/Transform.h"

#include <algorithm>
#include <cstdint>

namespace Tandry {

QstFieldLayer::~QstFieldLayer()
{
    // The layer is always deleted; the extra drawer only when ownsExtraDrawer is set.
    delete layer;
    if (ownsExtraDrawer)
        delete extraDrawer;
}

void QstFieldLayer::EnsureLoaded()
{
    QstLayerData* data = layer->data;
    // The data loads now when it is shown, still fading (alpha not 0) or forced; loadOnShow is set
    // in every case, so a layer that stays unloaded now still loads once it is shown.
    if (layer->IsShown() || layer->alpha != 0.0f || data->forceLoad)
        data->EnsureLoaded();
    data->loadOnShow = true;
}

void QstFieldLayer::Unload()
{
    layer->data->Unload();
}

bool QstFieldLayer::IsVisibleNow()
{
    return layer->alpha != 0.0f;
}

void QstFieldLayer::Draw(Graphics* g)
{
    const QstLayerData* data = layer->data;
    Transform placement;
    // The transform puts the picture's centre at the layer position plus half its size; a layer at
    // (100, 40) that is 200 x 80 is centred at (200, 80).
    placement.Translate(layer->x + data->width * 0.5f, layer->y + data->height * 0.5f);
    if (g->mScaleX != 1.0f || g->mScaleY != 1.0f) {
        // The scale origin is taken relative to the context's translation. The transform moves to
        // it, scales and moves back, so the scale is applied around that point.
        const float originX = g->mScaleOrigX - g->mTransX;
        const float originY = g->mScaleOrigY - g->mTransY;
        placement.Translate(-originX, -originY);
        placement.Scale(g->mScaleX, g->mScaleY);
        placement.Translate(originX, originY);
    }
    // Alpha is truncated, not rounded, and then clamped; an alpha of 0.5 gives 127.
    const int alpha = std::clamp(TruncToInt(layer->alpha * 255.0f), 0, 255);
    g->PushState();
    // The layer's alpha is multiplied into the current colour, so a tint the caller set is kept;
    // PopState restores the colour afterwards.
    g->SetColor(Color::Multiply(Color(255, 255, 255, alpha), g->mColor));
    QstScene* scene = GetScene();
    layer->DrawLayer(g, placement, scene != nullptr ? scene->GetDistortion() : nullptr);
    g->PopState();
}

bool QstFieldLayer::MatchesFilter(bool, bool plainLayers, bool, bool anyEnabled, bool anyShown)
{
    const QstLayerData* data = layer->data;
    // The base filter looks only at plainLayers and the enabled and shown flags; the layer's
    // visible flag does not count here.
    return plainLayers && (data->enabled || anyEnabled) && (data->shown || anyShown);
}

void QstFieldLayer::Update(float dt)
{
    layer->Update(dt);
}

void QstFieldLayer::OnMouseEnter(int, int)
{
}

void QstFieldLayer::OnMouseLeave()
{
}

void QstFieldLayer::OnMouseMove(int, int)
{
}

void QstFieldLayer::OnClick(int x, int y)
{
    // A click on a plain layer reaches the field with no item layer, and whatever the field
    // returns is ignored.
    if (field != nullptr)
        field->OnItemLayerClick(x, y, nullptr);
}

void QstFieldLayer::OnMouseUp(int, int)
{
}

bool QstFieldLayer::GetItemAndState(std::string*, std::string*)
{
    return false;
}

bool QstFieldLayer::UseItem(QstItem*)
{
    return false;
}

bool QstFieldLayer::IsFilteredByField(int, int, int*)
{
    return false;
}

bool QstFieldLayer::HitTest(int x, int y)
{
    if (!IsHittable())
        return false;
    // Far positions hold at the int range instead of wrapping round.
    const long long localX = static_cast<long long>(x) - TruncToInt(layer->x);
    const long long localY = static_cast<long long>(y) - TruncToInt(layer->y);
    // The picture's own test gets coordinates relative to the truncated layer position.
    return layer->HitTest(static_cast<int>(std::clamp<long long>(localX, INT32_MIN, INT32_MAX)),
                          static_cast<int>(std::clamp<long long>(localY, INT32_MIN, INT32_MAX)));
}

FloatRect QstFieldLayer::GetRect()
{
    return FloatRect{layer->x, layer->y, layer->data->width, layer->data->height};
}

int QstFieldLayer::GetDepth()
{
    return layer->data->depth;
}

bool QstFieldLayer::IsNamed(const std::string& first, const std::string& second)
{
    return layer->data->IsNamed(first, second);
}

int QstFieldLayer::GetClickKind(std::string*)
{
    return 0;
}

QstItemState* QstFieldLayer::GetExitState(std::string*)
{
    return nullptr;
}

bool QstFieldLayer::IsHittable()
{
    const QstLayerData* data = layer->data;
    // All four flags must hold; a hidden, disabled, invisible or mouse-invisible layer never hits
    // and is never an exit.
    return data->shown && data->enabled && layer->visible && data->mouseVisible;
}

void QstFieldLayer::CollectHintTargets(const std::vector<QstItemCandidate>&, std::vector<QstHintTarget>&,
                                       std::vector<QstHintTarget>&)
{
}

bool QstFieldLayer::IgnoresBounds()
{
    return false;
}

void QstFieldLayer::SetExtraDraw(QstFieldLayerExtraDraw* extra, bool owned)
{
    if (ownsExtraDrawer && extraDrawer != extra)
        delete extraDrawer;
    extraDrawer = extra;
    if (extra != nullptr) {
        // The back pointers are copied now, so a drawer set before the field lays itself out keeps
        // a null field.
        extra->owner = this;
        extra->layer = layer;
        extra->field = field;
    }
    // The ownership flag is replaced even when extra is null.
    ownsExtraDrawer = owned;
}

void QstFieldLayer::DrawWithExtra(Graphics* g)
{
    // A layer whose alpha is 0 draws nothing, not even its extra drawer's parts.
    if (!IsVisibleNow())
        return;
    if (QstFieldLayerExtraDraw* extra = extraDrawer; extra != nullptr) {
        extra->DrawBefore(g);
        if (extra->DrawsLayer())
            Draw(g);
        extra->DrawAfter(g);
    } else {
        Draw(g);
    }
}

void QstFieldLayer::SetVisible(bool immediately, bool shown)
{
    // Before the change: visible when enabled and visible, or still fading in or out.
    const bool was = (layer->data->enabled && layer->visible) || layer->alpha != 0.0f;
    layer->data->shown = shown;
    AfterSwitch(immediately, was);
}

void QstFieldLayer::SetEnabled(bool immediately, bool enabled)
{
    const bool was = (layer->data->shown && layer->visible) || layer->alpha != 0.0f;
    layer->data->enabled = enabled;
    AfterSwitch(immediately, was);
}

void QstFieldLayer::AfterSwitch(bool immediately, bool was)
{
    // LoadIfShown gets the earlier visibility; with immediately the alpha jumps to its target, so
    // no fade is shown.
    layer->data->snap = immediately;
    layer->data->LoadIfShown(was);
    if (immediately)
        layer->alpha = layer->TargetAlpha();
}

void QstFieldLayer::GetDisplacement(float& x, float& y) const
{
    x = field != nullptr ? static_cast<float>(field->x) : 0.0f;
    y = field != nullptr ? static_cast<float>(field->y) : 0.0f;
}

QstScene* QstFieldLayer::GetScene() const
{
    return field != nullptr ? field->scene : nullptr;
}

} // namespace Tandry
