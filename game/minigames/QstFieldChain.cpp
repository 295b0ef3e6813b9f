/*
 * Runs the chain game. Load reads the chain item, its state and a numbered list of target items;
 * each target gets its own chain layer, hung from an anchor and held in a field layer. Clicking
 * the chain item in the named state brings out the first chain. Clicking each target in turn hides
 * that chain and shows the next, and after the last target the chain is put away. While a chain is
 * out, UpdateField moves one shared chain end toward the pointer, and each chain simulates from
 * its anchor to that end. chainActive and currentTarget are the state saved and restored.
 */
#include "game/minigames/QstFieldChain.h"

#include "app/TandryAppBase.h"
#include "game/animation/MoveTowards.h"
#include "game/minigames/ChainFieldLayer.h"
#include "game/minigames/ChainLayer.h"
#include "game/minigames/QstChainLayerData.h"
#include "game/quest/field/QstFieldButton.h"
#include "game/quest/field/QstFieldItemLayer.h"
#include "game/quest/field/QstFieldLayer.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/xml/PsdLayerInfo.h"
#include "game/quest/xml/QstScenePicture.h"
#include "game/quest/xml/XmlElement.h"
#include "util/Format.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace Tandry {

namespace {

constexpr float kEndSpeed = 10000.0f;
constexpr float kDefaultAnchorX = 500.0f;
constexpr float kDefaultAnchorY = 300.0f;

// One part of "x,y": a finite number, or the default for a part that is
// missing, not a number or not finite.
float AnchorPart(const std::string& text, float fallback)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const float value = std::strtof(begin, &end);
    // Example: "12.5" gives 12.5; "abc" or empty text gives the fallback; "inf" parses but is not
    // finite, so it also gives the fallback.
    return end != begin && std::isfinite(value) ? value : fallback;
}

} // namespace

QstFieldChain::QstFieldChain(QstScene* owningScene, QstScenePicture* loadingPicture, std::string gameType)
    : QstFieldMinigame(owningScene, loadingPicture, std::move(gameType))
{
    tutorDialog = false;
}

bool QstFieldChain::Load(XmlElement& element, QstScenePicture& pictureLayers)
{
    // Even when the base load fails, the chain's attributes and targets are still read; playable
    // takes the base result only at the end.
    const bool result = QstFieldMinigame::Load(element, pictureLayers);
    if (!element.ReadStringAttribute("chain_item_name", chainItem) ||
        !element.ReadStringAttribute("chain_item_state", chainItemState))
        return false;
    const std::string after = element.GetStringAttributeOr("insert_chain_after", "");
    int depth = 0;
    // Without insert_chain_after, the chains take the deepest existing layer's depth (0 when there
    // are no layers); with it, they sit 10 above the named layer, so a layer at depth 40 puts them
    // at 50.
    if (after.empty()) {
        for (QstFieldLayer* layer : layers)
            depth = std::max(depth, layer->GetDepth());
    } else {
        const PsdLayerInfo* record = FindPsdLayer(pictureLayers.layers, after);
        if (record == nullptr) {
            element.ReportError("Layer \"" + after + "\" not found (attribute \"insert_chain_after\"");
            return false;
        }
        depth = record->depth + 10;
    }
    MinigameImage* link = AddImage(element, pictureLayers, "inventory_items/cep_zveno", false);
    if (link == nullptr || !LoadTargets(element, depth, link))
        return false;
    playable = result;
    return result;
}

bool QstFieldChain::LoadTargets(XmlElement& element, int depth, MinigameImage* link)
{
    // Targets are read from 1 up to the first missing or empty target_itemN, so target_item1 and
    // target_item3 alone give a single target.
    for (int i = 1;; ++i) {
        const std::string item = element.GetStringAttributeOr(FormatString("target_item%d", i).c_str(), "");
        if (item.empty())
            break;
        ChainTarget& target = targets.emplace_back();
        target.item = item;
        std::string position;
        if (!element.ReadStringAttribute(FormatString("chain_pos%d", i).c_str(), position))
            return false;
        if (position.empty()) {
            element.ReportError("Attribute \"chain_pos\" can't be empty");
            return false;
        }
        // Without a comma, the whole text is x and y takes its default; "120,abc" gives (120,
        // 300).
        const size_t comma = position.find(',');
        auto* data = new QstChainLayerData();
        data->depth = depth;
        data->linkImage = link;
        data->anchorX = AnchorPart(position.substr(0, comma), kDefaultAnchorX);
        data->anchorY =
            comma == std::string::npos ? kDefaultAnchorY : AnchorPart(position.substr(comma + 1), kDefaultAnchorY);
        target.layer = new ChainLayer(data, kGravity, kLinkLength);
        target.holder = new ChainFieldLayer(target.layer);
        target.holder->SetVisible(true, false);
        layers.push_back(target.holder);
    }
    if (targets.empty()) {
        element.ReportError("No one target item declared (attribute \"target_item1\", \"target_item2\", ...");
        return false;
    }
    return true;
}

void QstFieldChain::Show()
{
    QstFieldMinigame::Show();
    // The next update puts the chain end straight at the pointer instead of sweeping it from its
    // old place.
    snapEnd = true;
}

void QstFieldChain::ShowChain(size_t target, bool shown)
{
    targets[target].holder->SetVisible(false, shown);
}

void QstFieldChain::UpdateField(float dt)
{
    QstField::UpdateField(dt);
    if (!playable)
        return;
    float pointerX = 0.0f;
    float pointerY = 0.0f;
    if (gApplication != nullptr && gApplication->mWidgetManager != nullptr) {
        const Point origin = GetAbsPos();
        // The absolute mouse position, less the field's absolute position, plus the field's x and
        // y. Example: mouse (300, 200), field at (100, 50) on screen and (0, 0) in its own
        // coordinates, gives (200, 150).
        pointerX = static_cast<float>(gApplication->mWidgetManager->mouseX + x - origin.x);
        pointerY = static_cast<float>(gApplication->mWidgetManager->mouseY + y - origin.y);
    }
    if (snapEnd) {
        snapEnd = false;
        endX = pointerX;
        endY = pointerY;
    } else {
        const float dx = endX - pointerX;
        const float dy = endY - pointerY;
        const float distance = std::sqrt(dx * dx + dy * dy);
        // Each axis moves by its share of the distance, so the end travels straight toward the
        // pointer. Example: dx 30, dy 40 and distance 50 move x by 0.6 and y by 0.8 of kEndSpeed
        // times dt. A zero distance is skipped to avoid dividing by it.
        if (distance > 0.0f) {
            MoveTowards(&endX, std::fabs(dx) * kEndSpeed * dt / distance, pointerX);
            MoveTowards(&endY, std::fabs(dy) * kEndSpeed * dt / distance, pointerY);
        }
    }
    for (ChainTarget& target : targets) {
        const auto* data = static_cast<const QstChainLayerData*>(target.layer->data);
        // Each chain is given the end relative to its own anchor.
        target.layer->Simulate(endX - data->anchorX, endY - data->anchorY);
    }
}

bool QstFieldChain::FilterItemLayer(int, int, QstFieldItemLayer* layer, int*)
{
    if (!playable || !chainActive)
        return false;
    // currentTarget stays within targets while chainActive holds, because the click that passes
    // the last target also clears chainActive.
    return layer->state->owner->name != targets[static_cast<size_t>(currentTarget)].item;
}

bool QstFieldChain::OnItemLayerClick(int, int, QstFieldItemLayer* layer)
{
    if (!playable || layer == nullptr)
        return false;
    const std::string& item = layer->state->owner->name;
    if (chainActive) {
        const auto current = static_cast<size_t>(currentTarget);
        if (item != targets[current].item)
            return false;
        ShowChain(current, false);
        ++currentTarget;
        // Example with two targets: the first click hides chain 0 and shows chain 1; the second
        // hides chain 1, leaves currentTarget at 2 and clears chainActive.
        if (current + 1 < targets.size())
            ShowChain(current + 1, true);
        else
            chainActive = false;
    } else if (item == chainItem && layer->state->name == chainItemState) {
        chainActive = true;
        currentTarget = 0;
        ShowChain(0, true);
    }
    return false;
}

bool QstFieldChain::AllowsClick(int, int)
{
    // A click goes through normally unless a chain is out and cursorKind is 0; such a click
    // instead puts the chain away, runs the win and is refused.
    if (!playable || !chainActive || cursorKind != 0)
        return true;
    StowChain();
    RunOnWin();
    return false;
}

void QstFieldChain::StowChain()
{
    chainActive = false;
    for (size_t i = 0; i < targets.size(); ++i)
        ShowChain(i, false);
}

void QstFieldChain::OnButtonClick(int id, int clicks)
{
    // The win group cannot tell a skip from a drop by the items' states,
    // and a drop before the first target only lets the chain fall back: a
    // skip with the chain out would be spent on nothing, the chain left
    // hanging from the pointer.
    if (id == QstFieldButton::kSkipId && !won && playable && chainActive) {
        StowChain();
        QstItem* item = scene != nullptr ? scene->FindItem(chainItem) : nullptr;
        if (item != nullptr)
            item->SetState(chainItemState, false);
    }
    QstFieldMinigame::OnButtonClick(id, clicks);
}

bool QstFieldChain::ClaimsHint()
{
    return false;
}

bool QstFieldChain::SaveMinigameState(XmlElement& element)
{
    if (!QstFieldMinigame::SaveMinigameState(element))
        return false;
    if (chainActive) {
        // Nothing is written while no chain is out. cur_target is left out at 0, which is what
        // loading reads by default.
        element.SetStringAttribute("1", "is_chain_active");
        if (currentTarget != 0)
            element.SetIntAttribute("cur_target", currentTarget);
    }
    return true;
}

bool QstFieldChain::LoadMinigameState(XmlElement& element, bool* gameStarted)
{
    if (!QstFieldMinigame::LoadMinigameState(element, gameStarted))
        return false;
    if (!element.HasAttribute("is_chain_active"))
        return true;
    *gameStarted = true;
    // With no targets, the game counts as started, but no chain is brought out.
    if (targets.empty())
        return true;
    // A target the list does not have starts over at the first.
    const int target = element.GetIntAttribute("cur_target", 0);
    // Example: a saved cur_target of 5 with three targets starts over at 0.
    currentTarget = target >= 0 && static_cast<size_t>(target) < targets.size() ? target : 0;
    chainActive = true;
    ShowChain(static_cast<size_t>(currentTarget), true);
    return true;
}

} // namespace Tandry
