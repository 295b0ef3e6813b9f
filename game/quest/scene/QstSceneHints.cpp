// The hint search of a scene: what the player could click or use next from
// the top field, through the fields that open further fields; the hint
// button, the developer's show-all key and the idle sparkle that use it.
#include "game/quest/scene/QstScene.h"

#include "game/animation/MoveTowards.h"
#include "game/quest/actions/QstActionData.h"
#include "game/quest/field/QstField.h"
#include "game/quest/field/QstFieldLayer.h"
#include "game/quest/guide/QstHintTarget.h"
#include "game/quest/guide/SpawnFlashParticlesWidget.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemCandidate.h"
#include "game/quest/items/QstItemImage.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/pool/QstPoolPlace.h"
#include "game/quest/pool/QstPoolSlot.h"
#include "resources/ini/LangTable.h"
#include "util/RandomGenerator.h"

#include <algorithm>

namespace Tandry {

namespace {

// Bounds of the random wait between idle sparkles, in seconds.
constexpr float kSparkleMinSeconds = 4.0f;
constexpr float kSparkleMaxSeconds = 8.0f;
// The largest target (width x height) the idle sparkle picks.
constexpr float kSparkleMaxArea = 10000.0f;

} // namespace

float QstScene::NextSparkleDelay()
{
    return RandomFloat(kSparkleMinSeconds, kSparkleMaxSeconds);
}

// Answers None for an unknown group, or for one the expansion guard refuses because it is already
// on the path or past the budget or depth; otherwise the group's own hint kind with the scene's
// action context. The scope leaves the path on return, so the name stays entered only while
// GetHintKind expands it.
QstHintKind QstScene::GetGroupHintKind(QstItem*, const std::string& groupName, std::string* target,
                                       std::string* sceneTarget)
{
    QstActionData* data = FindActionsGroup(groupName);
    if (data == nullptr)
        return QstHintKind::None;
    const QstExpansionPath::Scope scope(mExpansionPath, groupName);
    if (!scope.Entered())
        return QstHintKind::None;
    return data->GetHintKind(mActionContext, target, nullptr, sceneTarget);
}

void QstScene::PrepareHints()
{
    // Each item prepares its own hints, in item-name order.
    for (const auto& [itemName, item] : mItems)
        item->PrepareHints();
}

void QstScene::ShowAllHints()
{
    std::vector<QstHintTarget> clickTargets;
    std::vector<QstHintTarget> useTargets;
    FindHintTargets(clickTargets, useTargets);
    for (const QstHintTarget& target : clickTargets)
        SpawnFlashParticlesWidget(target, true);
    for (const QstHintTarget& target : useTargets) {
        SpawnFlashParticlesWidget(target, true);
        // The place's effect alone: the bar keeps its own highlight timer.
        if (target.place != nullptr)
            target.place->StartHighlight();
    }
}

bool QstScene::ShowHint()
{
    std::vector<QstHintTarget> clickTargets;
    std::vector<QstHintTarget> useTargets;
    FindHintTargets(clickTargets, useTargets);
    // Click targets go before use targets; FindHintTargets has already put field-opening targets
    // first, so front() is the best-ranked one.
    if (!clickTargets.empty()) {
        SpawnFlashParticlesWidget(clickTargets.front(), true);
        return true;
    }
    if (useTargets.empty()) {
        ShowBubble(GetLangString("NoMoreHints", GetLangTable(), L"Interface"), -1.0f);
        return false;
    }
    SpawnFlashParticlesWidget(useTargets.front(), true);
    // The pool highlight needs both a pool lent by the board and a target that names a pool item.
    if (mPool != nullptr && useTargets.front().placeItem != nullptr)
        mPool->Highlight(useTargets.front().placeItem);
    return true;
}

void QstScene::UpdateIdleSparkle(float dt)
{
    // Nothing happens until MoveTowards answers true for the countdown; then a new wait is drawn
    // first, so a search that finds nothing still waits a full new delay.
    if (!MoveTowards(&mSparkleCountdown, dt, 0.0f))
        return;
    mSparkleCountdown = NextSparkleDelay();
    std::vector<QstHintTarget> clickTargets;
    std::vector<QstHintTarget> useTargets;
    FindHintTargets(clickTargets, useTargets);
    // A large target would flash over half the screen.
    std::erase_if(clickTargets, [](const QstHintTarget& target) {
        const FloatRect bounds = target.state->GetBounds();
        return bounds.width * bounds.height > kSparkleMaxArea;
    });
    const size_t clicks = clickTargets.size();
    const size_t total = clicks + useTargets.size();
    if (total == 0)
        return;
    // One index runs over both lists together: with 3 click and 2 use targets, pick 0 to 2 takes a
    // click target and pick 3 or 4 takes useTargets[pick - 3]. This passes false where the hint
    // functions pass true.
    const uint32_t pick = static_cast<uint32_t>(RandomGenerator::Global().Next()) % static_cast<uint32_t>(total);
    SpawnFlashParticlesWidget(pick < clicks ? clickTargets[pick] : useTargets[pick - clicks], false);
}

std::vector<QstItemCandidate> QstScene::CollectItemCandidates()
{
    std::vector<QstItemCandidate> candidates;
    if (mPool == nullptr)
        return candidates;
    // Slots without a place, or whose place holds no item, give no candidate; a place without an
    // image gives a candidate with a null shown state.
    for (const QstPoolSlot& slot : mPool->GetSlots()) {
        QstPoolPlace* place = slot.place;
        if (place == nullptr || place->item == nullptr)
            continue;
        QstItemState* shown = place->image != nullptr ? place->image->state : nullptr;
        candidates.push_back({place, shown, place->item});
    }
    return candidates;
}

void QstScene::FindHintTargets(std::vector<QstHintTarget>& clickTargets, std::vector<QstHintTarget>& useTargets)
{
    QstField* top = GetTopField();
    if (top == nullptr)
        return;
    // Candidates come from every field of the scene, not only drawn ones, so a target in an
    // unopened field counts when a chain of opening targets leads to it from the top field.
    const std::vector<QstItemCandidate> candidates = CollectItemCandidates();
    std::vector<QstHintTarget> clickCandidates;
    std::vector<QstHintTarget> useCandidates;
    for (const auto& [fieldName, field] : mFields)
        for (QstFieldLayer* layer : field->layers)
            layer->CollectHintTargets(candidates, clickCandidates, useCandidates);
    // Reachable targets that open a field are inserted at the front, so they end up in reverse
    // order of finding and ahead of direct targets, which keep their order. Found A (direct), B
    // (opens) and C (opens) give C, B, A.
    const auto keepReachable = [&](const std::vector<QstHintTarget>& found, std::vector<QstHintTarget>& targets) {
        for (const QstHintTarget& target : found) {
            if (!IsHintReachable(target, top->name, clickCandidates, useCandidates))
                continue;
            if (target.opensField.empty())
                targets.push_back(target);
            else
                targets.insert(targets.begin(), target);
        }
    };
    keepReachable(clickCandidates, clickTargets);
    keepReachable(useCandidates, useTargets);
}

bool QstScene::IsHintReachable(const QstHintTarget& target, const std::string& fieldName,
                               const std::vector<QstHintTarget>& clickCandidates,
                               const std::vector<QstHintTarget>& useCandidates)
{
    // The starting field is marked visited, so a target that leads back to it is not followed
    // again.
    std::set<std::string> visited{fieldName};
    return IsHintReachableFrom(target, fieldName, clickCandidates, useCandidates, visited);
}

bool QstScene::IsHintReachableFrom(const QstHintTarget& target, const std::string& fieldName,
                                   const std::vector<QstHintTarget>& clickCandidates,
                                   const std::vector<QstHintTarget>& useCandidates, std::set<std::string>& visited)
{
    // A target counts only when its item belongs to this scene and it sits in the field under
    // search.
    if (target.item == nullptr || target.item->GetScene() != this)
        return false;
    if (target.field == nullptr || target.field->name != fieldName)
        return false;
    if (target.opensField.empty())
        return true;
    const std::string& opened = target.opensField;
    QstField* openedField = FindField(opened);
    // A field that claims hints ends the search as reachable, without looking inside it.
    if (openedField != nullptr && openedField->ClaimsHint())
        return true;
    // Fields that open each other would otherwise lead the search round forever.
    if (!visited.insert(opened).second)
        return false;
    // Candidates are tested against the opened field's name. The visited set is shared by the
    // whole search, so a field already explored in one branch answers false when another branch
    // reaches it.
    const auto leadsOn = [&](const QstHintTarget& candidate) {
        return IsHintReachableFrom(candidate, opened, clickCandidates, useCandidates, visited);
    };
    // Click candidates are tried before use candidates, and any_of stops at the first one that
    // leads on.
    return std::any_of(clickCandidates.begin(), clickCandidates.end(), leadsOn) ||
           std::any_of(useCandidates.begin(), useCandidates.end(), leadsOn);
}

} // namespace Tandry
