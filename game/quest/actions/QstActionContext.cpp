/*
 * Carries out the actions' scene work: item lookups relative to the owning scene, the pool fetched
 * once and cached, and field, movie and board-switch requests. Pool operations first resolve the
 * item (an empty reference meaning the owner) and the pool, and do nothing when either is missing.
 * Field operations copy the reference so that FieldScene can cut it down to the field name of the
 * scene it names.
 */
#include "game/quest/actions/QstActionContext.h"

#include "game/app/GameApp.h"
#include "game/app/ShowBoards.h"
#include "game/quest/actions/QstActionDataCheckState.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/scene/MovieRequest.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/scene/SceneRefs.h"

namespace Tandry {

QstItem* QstActionContext::FindItem(const std::string& name)
{
    return QstScene::FindItemByPath(name, scene);
}

QstItem* QstActionContext::ResolveItem(QstItem* owner, const std::string& reference)
{
    return reference.empty() ? owner : FindItem(reference);
}

QstPoolData* QstActionContext::GetPool()
{
    // Cached after the first non-null answer; a null scene, or a controller with no pool for the
    // cluster, leaves it null and the next call asks again.
    if (pool == nullptr && scene != nullptr)
        pool = GetQstGameControllerScene().GetPool(scene->GetClusterName());
    return pool;
}

bool QstActionContext::IsSatisfied(const QstActionDataCheckState& data)
{
    for (const QstActionDataCheckState::Condition& condition : data.conditions) {
        const QstItem* item = FindItem(condition.item);
        // The first mismatch ends the check; an empty condition list is always satisfied.
        if (item != nullptr && item->currentState != nullptr && item->currentState->name != condition.state)
            return false;
    }
    return true;
}

void QstActionContext::AddToPool(QstItem* owner, const std::string& itemReference, const std::string& newState,
                                 const std::string& actionName, const std::string& destinationReference, bool noFly,
                                 const std::string& flyFromReference, const float* flyFromPoint)
{
    QstItem* item = ResolveItem(owner, itemReference);
    QstPoolData* target = GetPool();
    // A missing item or pool drops the request; nothing is queued for later.
    if (item == nullptr || target == nullptr)
        return;
    QstItem* destination = destinationReference.empty() ? nullptr : item;
    // A fly-from reference naming no item gives null, the same as an empty one.
    QstItem* flyFrom = flyFromReference.empty() ? nullptr : FindItem(flyFromReference);
    target->AddItem(item, newState, actionName, destination, noFly, flyFrom, flyFromPoint);
}

void QstActionContext::RemoveFromPool(QstItem* owner, const std::string& itemReference)
{
    QstItem* item = ResolveItem(owner, itemReference);
    QstPoolData* target = GetPool();
    if (item != nullptr && target != nullptr)
        target->RemoveItem(item);
}

void QstActionContext::RefreshPoolItem(QstItem* owner, const std::string& itemReference)
{
    QstItem* item = ResolveItem(owner, itemReference);
    QstPoolData* target = GetPool();
    if (item != nullptr && target != nullptr)
        target->RefreshItem(item);
}

QstScene* QstActionContext::FieldScene(std::string& reference)
{
    // A plain name keeps this scene even when scene is null, so callers test the result.
    if (reference.find(':') == std::string::npos)
        return scene;
    return SplitSceneRef(reference);
}

void QstActionContext::OpenPopupField(const std::string& fieldReference)
{
    std::string fieldName = fieldReference;
    if (QstScene* owning = FieldScene(fieldName))
        owning->OpenField(fieldName, true);
}

void QstActionContext::DisableFieldClose(const std::string& fieldReference)
{
    std::string fieldName = fieldReference;
    if (QstScene* owning = FieldScene(fieldName))
        owning->DisableFieldClose(fieldName);
}

void QstActionContext::PlayMovie(const std::string& movieName, const std::string& ownerReference,
                                 const std::string& doneGroup, const std::string& nextScene)
{
    MovieRequest request;
    request.nextScene = nextScene;
    request.doneGroup = doneGroup;
    // Without a scene the group scene is empty.
    request.groupScene = scene != nullptr ? scene->GetSceneName() : std::string();
    // Resolved only through the full "<scene>:<name>" form; a plain name, or an empty owner
    // reference, gives no item.
    request.item = ResolveItemRef(ownerReference);
    // The request reaches the movie board as text, from MovieRequest::ToString.
    ShowMovie(movieName, request.ToString());
}

bool QstActionContext::BoardSwitchUnderWay()
{
    // False while there is no application object, so a waiting action switches at once then.
    return gGameApp != nullptr && (gGameApp->IsSwitching() || gGameApp->mHeldBoard != nullptr);
}

} // namespace Tandry
