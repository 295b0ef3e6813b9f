/*
 * Keeps one fading label per exit state of a field. Sync receives the field's current exits, marks
 * existing labels live or not, and appends labels for new states. Update fades alpha and hover and
 * erases labels that finish fading out while not shown. HitTest sets every label's hovered flag
 * from the mouse position. HoveredExit and ClickHovered act on the first label that is both
 * hovered and live, and Draw paints the labels in list order.
 */
#include "game/quest/field/QstExitLabelList.h"

#include "game/animation/MoveTowards.h"
#include "game/app/GlobalResources.h"
#include "game/app/ShellConstants.h"
#include "game/quest/field/QstFieldItemLayer.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/layers/QstLayer.h"
#include "game/quest/layers/QstLayerData.h"
#include "graphics/context/Font.h"
#include "graphics/context/Graphics.h"
#include "graphics/context/GraphicsTrunc.h"
#include "graphics/image/Image.h"
#include "graphics/types/Transform.h"
#include "resources/ini/LangTable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tandry {

namespace {

// The exit's layer rectangle, or the state's bounds without one.
FloatRect ExitRect(QstItemState* state)
{
    return state->exitLayer != nullptr ? state->exitLayer->GetRect() : state->GetBounds();
}

} // namespace

void QstExitLabelList::Sync(const std::vector<Exit>& exits)
{
    // Each label uses up at most one matching exit from this copy, so what remains are states that
    // have no label yet.
    std::vector<Exit> fresh = exits;
    for (QstExitLabel& label : labels) {
        // A label whose state is no longer listed stays in the list but is not live, so Update
        // fades it out.
        label.live = false;
        const auto found =
            std::find_if(fresh.begin(), fresh.end(), [&label](const Exit& exit) { return exit.first == label.state; });
        if (found == fresh.end())
            continue;
        label.live = true;
        fresh.erase(found);
    }
    for (const auto& [state, key] : fresh) {
        QstExitLabel label;
        label.state = state;
        // An exit picture is never shown as a layer, so nothing loaded it:
        // without its size the label could neither be hit nor drawn.
        if (state->exitLayer != nullptr) {
            // The size is read from the layer's shared data, so loading it once serves every label
            // of that layer.
            QstLayerData* data = state->exitLayer->layer->data;
            if (data->width == 0.0f && data->height == 0.0f)
                data->EnsureLoaded();
        }
        // The key is looked up in the Scenes section of the language table.
        label.text = GetLangString(key, GetLangTable(), L"Scenes");
        labels.push_back(label);
    }
}

void QstExitLabelList::Update(float dt)
{
    // One step drives both hover and alpha, so both fade at the same rate per unit of dt.
    const float step = 3.0f * dt;
    for (auto it = labels.begin(); it != labels.end();) {
        // A label shows only while it is live and either hovered itself or showAll is set.
        const bool show = it->live && (it->hovered || showAll);
        MoveTowards(&it->hover, step, it->hovered ? 1.0f : 0.0f);
        // Erased only when MoveTowards returns true while the label is not shown; a shown label is
        // never erased here.
        if (MoveTowards(&it->alpha, step, show ? 1.0f : 0.0f) && !show)
            it = labels.erase(it);
        else
            ++it;
    }
}

bool QstExitLabelList::HitTest(int x, int y)
{
    bool any = false;
    for (QstExitLabel& label : labels) {
        const FloatRect rect = ExitRect(label.state);
        // The centre is truncated to whole pixels before the distance is taken.
        const double centerX = TruncToInt(rect.x + rect.width * 0.5f);
        const double centerY = TruncToInt(rect.y + rect.height * 0.5f);
        const double dx = x - centerX;
        const double dy = y - centerY;
        const double width = rect.width;
        const double height = rect.height;
        // Hovered inside a circle whose radius is half the rectangle's diagonal. For a 60 by 80
        // rectangle the diagonal is 100, so a point 40 right and 30 down of the centre (distance
        // 50) still counts.
        label.hovered = (width * width + height * height) * 0.25 >= dx * dx + dy * dy;
        // Every label is tested with no early exit, so several can be hovered at once.
        any = any || label.hovered;
    }
    return any;
}

QstItemState* QstExitLabelList::HoveredExit()
{
    // Labels are kept in creation order, so among overlapping hovered exits the oldest label wins.
    for (QstExitLabel& label : labels)
        if (label.hovered && label.live)
            return label.state;
    return nullptr;
}

bool QstExitLabelList::ClickHovered()
{
    QstItemState* exit = HoveredExit();
    if (exit == nullptr)
        return false;
    exit->Click();
    return true;
}

void QstExitLabelList::ClearHover()
{
    // Marking every label not live fades them all out until the next Sync marks the current exits
    // live again.
    showAll = false;
    for (QstExitLabel& label : labels) {
        label.hovered = false;
        label.live = false;
    }
}

void QstExitLabelList::Draw(Graphics* g)
{
    for (const QstExitLabel& label : labels) {
        g->PushState();
        // The label's alpha multiplies the current colour, so the fade scales both the picture and
        // the text.
        g->SetColor(Color::Multiply(Color::White.WithAlpha(label.alpha), g->mColor));
        g->SetColorizeImages(true);
        g->SetFont(FONT_TEXT_BOLD);
        // Captured so that the shadow and text colours below are built from the faded label
        // colour.
        const Color labelColor = g->mColor;
        const int ascent = FONT_TEXT_BOLD != nullptr ? FONT_TEXT_BOLD->GetAscent() : 0;
        int textX = 0;
        int textY = 0;
        if (QstFieldItemLayer* exit = label.state->exitLayer; exit != nullptr) {
            QstLayer* layer = exit->layer;
            // 1.1 when not hovered, 1.2 when fully hovered.
            const float scale =
                1.0f + 0.2f * (0.5f + 0.5f * std::sin(label.hover * std::numbers::pi_v<float> * 0.5f));
            Transform placement;
            placement.Scale(scale, scale);
            placement.Translate(layer->x + layer->data->width * 0.5f, layer->y + layer->data->height * 0.5f);
            layer->DrawLayer(g, placement, nullptr);
            const FloatRect rect = exit->GetRect();
            textY = TruncToInt(rect.y + rect.height);
            // Text whose top would fall below y 700 goes above the picture instead, the ascent
            // plus 20 pixels over its top.
            if (textY > 700)
                textY = TruncToInt(rect.y - static_cast<float>(ascent) - 20.0f);
            textX = TruncToInt(rect.x + rect.width * 0.5f);
        } else {
            // Without an exit layer, the door cursor image marks the state's centre, and the text
            // moves down by half the image's height.
            const FloatRect bounds = label.state->GetBounds();
            textX = TruncToInt(bounds.x + bounds.width * 0.5f);
            textY = TruncToInt(bounds.y + bounds.height * 0.5f);
            if (IMAGE_CURSOR_DOOR != nullptr) {
                g->DrawImage(IMAGE_CURSOR_DOOR, textX - IMAGE_CURSOR_DOOR->mWidth / 2,
                             textY - IMAGE_CURSOR_DOOR->mHeight / 2);
                textY += IMAGE_CURSOR_DOOR->mHeight / 2;
            }
        }
        if (FONT_TEXT_BOLD != nullptr) {
            const int left = textX - g->GetStringWidth(label.text) / 2;
            // The baseline is the ascent plus 5 pixels below textY, so textY is roughly the text's
            // top.
            const int baseline = ascent + textY + 5;
            g->SetColor(Color::Multiply(UiDarkColor.WithAlpha(0.4f), labelColor));
            // Four copies, each offset one pixel diagonally, form a dark outline at 0.4 alpha
            // under the light text drawn last.
            for (const auto& [dx, dy] : {std::pair{1, 1}, std::pair{1, -1}, std::pair{-1, 1}, std::pair{-1, -1}})
                g->DrawString(label.text, left + dx, baseline + dy);
            g->SetColor(Color::Multiply(UiLightColor, labelColor));
            g->DrawString(label.text, left, baseline);
        }
        g->PopState();
    }
}

} // namespace Tandry
