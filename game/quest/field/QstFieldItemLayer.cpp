/*
 * Draws an item in one of its states and routes that state's clicks, item drops, click kinds, exit
 * lookups and hint targets. A click first passes the scene's tutorial, if there is one, then the
 * field's own handling, and only then reaches the state's Click. Scene and field are both reached
 * through the field pointer, so before the field lays itself out every tutorial and field step is
 * skipped.
 */
#include "game/quest/field/QstFieldItemLayer.h"

#include "game/quest/field/QstField.h"
#include "game/quest/guide/QstHintTarget.h"
#include "game/quest/guide/QstTutorial.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemCandidate.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/items/QstUseTarget.h"
#include "game/quest/layers/QstLayer.h"
#include "game/quest/layers/QstLayerData.h"
#include "game/quest/scene/QstScene.h"

namespace Tandry {

QstFieldItemLayer::QstFieldItemLayer(QstLayer* shownLayer, QstItemState* itemState)
    : QstFieldLayer(shownLayer), state(itemState)
{
    layer->SetVisible(true, true);
}

bool QstFieldItemLayer::MatchesFilter(bool itemLayers, bool, bool anyVisible, bool anyEnabled, bool anyShown)
{
    const QstLayerData* data = layer->data;
    // Unlike the base filter, this one ignores plainLayers and also requires the layer to be
    // visible unless anyVisible is set, so a filter asking only for plain layers never matches an
    // item layer.
    return itemLayers && (data->enabled || anyEnabled) && (data->shown || anyShown) && (layer->visible || anyVisible);
}

void QstFieldItemLayer::OnClick(int x, int y)
{
    // Clicks are dropped on disabled data and while the layer is still fading, that is while its
    // alpha differs from its target alpha.
    if (layer->data->disabled || layer->alpha != layer->TargetAlpha())
        return;
    QstScene* scene = GetScene();
    QstTutorial* tutorial = scene != nullptr ? scene->GetTutorial() : nullptr;
    // The tutorial can veto a click by the owner item's reference and this state's name.
    if (tutorial != nullptr && !tutorial->OnItemClicked(state->owner->reference, state->name))
        return;
    // When the field handles the click, it is consumed and the state's Click never runs.
    if (field != nullptr && field->OnItemLayerClick(x, y, this))
        return;
    state->Click();
}

bool QstFieldItemLayer::GetItemAndState(std::string* item, std::string* stateName)
{
    // Always succeeds and reports the owner's current state, which need not be the state this
    // layer draws.
    QstItem* owner = state->owner;
    *item = owner->reference;
    *stateName = owner->currentState->name;
    return true;
}

bool QstFieldItemLayer::UseItem(QstItem* item)
{
    QstItem* owner = state->owner;
    // The dropped item's current state runs its use against this layer's owner reference and the
    // owner's current state name.
    return item->currentState->RunUse(owner->reference, owner->currentState->name);
}

bool QstFieldItemLayer::IsFilteredByField(int x, int y, int* cursorKind)
{
    return field != nullptr && field->FilterItemLayer(x, y, this, cursorKind);
}

int QstFieldItemLayer::GetClickKind(std::string* text)
{
    QstScene* scene = GetScene();
    QstTutorial* tutorial = scene != nullptr ? scene->GetTutorial() : nullptr;
    // A tutorial that does not allow the item gives kind 0, the same value the base layer returns.
    if (tutorial != nullptr && !tutorial->AllowsItem(state->owner->reference, state->name))
        return 0;
    return static_cast<int>(state->GetClickKind(text));
}

QstItemState* QstFieldItemLayer::GetExitState(std::string* key)
{
    // Only a hittable layer with an on-click group can be an exit, and only when that group's kind
    // is Leave; key may be null, in which case it is left unwritten.
    if (!IsHittable() || state->onClickGroup.empty())
        return nullptr;
    std::string sceneTarget;
    if (state->GroupKind(state->onClickGroup, nullptr, &sceneTarget) != QstHintKind::Leave)
        return nullptr;
    if (key != nullptr)
        *key = sceneTarget;
    return state;
}

void QstFieldItemLayer::CollectHintTargets(const std::vector<QstItemCandidate>& candidates,
                                           std::vector<QstHintTarget>& clickTargets,
                                           std::vector<QstHintTarget>& useTargets)
{
    if (!layer->IsShown())
        return;
    QstItem* item = state->owner;
    // Hints come from the state FindState returns here, not from this layer's own state; when
    // there is none, the layer adds no targets at all.
    QstItemState* current = item->FindState("");
    if (current == nullptr)
        return;
    if (!current->noHint) {
        std::string text;
        const QstHintKind kind = current->GetClickKind(&text);
        // None, Leave and HintText kinds give no click target; for OpenField the text returned is
        // kept as the field the target opens.
        if (kind != QstHintKind::None && kind != QstHintKind::Leave && kind != QstHintKind::HintText) {
            QstHintTarget target{field, this, current, item, std::string(), nullptr, nullptr, nullptr};
            if (kind == QstHintKind::OpenField)
                target.opensField = text;
            clickTargets.push_back(target);
        }
    }
    std::vector<QstUseTarget> uses;
    // Candidates without a place state are skipped. The use list is cleared for each candidate,
    // and one candidate can add several use targets, one per matching use.
    for (const QstItemCandidate& candidate : candidates) {
        if (candidate.placeState == nullptr)
            continue;
        uses.clear();
        candidate.placeState->CollectUseTargets(uses);
        for (const QstUseTarget& use : uses)
            if (!use.noHint && use.targetItem == item->reference && use.targetItemState == current->name)
                useTargets.push_back(QstHintTarget{field, this, current, item, use.text, candidate.place,
                                                   candidate.placeState, candidate.placeItem});
    }
}

bool QstFieldItemLayer::IgnoresBounds()
{
    return state->ignoreBounds;
}

} // namespace Tandry
