// A scene at run time: action groups run and stepped, fields opened and
// closed over each other, keys and focus, the frame's update, and a won
// hidden-object game's reward.
#include "game/quest/scene/QstScene.h"

#include "game/controls/DarkBack.h"
#include "game/hog/HogRequest.h"
#include "game/quest/actions/QstAction.h"
#include "game/quest/actions/QstActionData.h"
#include "game/quest/field/QstField.h"
#include "game/quest/guide/QstTutorial.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/layers/QstDistortion.h"
#include "game/quest/layers/QstLayerClock.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "game/quest/scene/QstSceneGlobals.h"
#include "platform/Platform.h"
#include "platform/dialog/DialogService.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowSystem.h"
#include "widgets/WidgetManager.h"

#include <algorithm>

namespace Tandry {

namespace {

// The key that, held down, shows all hints every 50th scene update.
constexpr uint32_t kVirtualKeyAdd = Platform::VK_ADD;

// Deletes the actions done before, updates the others; actions appended
// meanwhile wait for the next frame.
void UpdateRunningActions(std::list<QstAction*>& actions, float dt)
{
    if (actions.empty())
        return;
    // The last element is fixed before the loop, so actions appended by an Update are not visited
    // this frame. For example, with [A, B], if A appends C the loop stops after B.
    const auto last = std::prev(actions.end());
    for (auto entry = actions.begin();;) {
        // Tested before the erase, because erasing the last entry leaves no iterator to compare
        // with.
        const bool atLast = entry == last;
        if ((*entry)->done) {
            delete *entry;
            entry = actions.erase(entry);
        } else {
            (*entry)->Update(dt);
            ++entry;
        }
        if (atLast)
            break;
    }
}

} // namespace

// Returns null for an unknown group, when the expansion path refuses to enter it, or when the
// group makes no action. Kept actions belong to the scene and are deleted once done. Unkept ones
// stay with the caller.
QstAction* QstScene::RunActionsGroup(QstItem* owner, const std::string& groupName, bool keep, bool start)
{
    QstActionData* data = FindActionsGroup(groupName);
    if (data == nullptr)
        return nullptr;
    QstAction* action = nullptr;
    {
        // The scope ends at the closing brace, so Start runs outside the expansion path.
        const QstExpansionPath::Scope scope(mExpansionPath, groupName);
        if (!scope.Entered())
            return nullptr;
        action = data->CreateAction(mActionContext, owner, QstGroupMaker(this, &QstItemListener::RunActionsGroup));
    }
    if (action == nullptr)
        return nullptr;
    if (keep)
        mRunningActions.push_back(action);
    if (start)
        action->Start();
    return action;
}

// An unknown name is reported and gives null. A field already drawn raises a message box and is
// returned unchanged. A non-popup field opens fully faded in. A popup gets a dark backdrop, added
// before it, that forwards clicks to the field.
QstField* QstScene::OpenField(const std::string& fieldName, bool popup)
{
    QstField* field = FindField(fieldName);
    if (field == nullptr) {
        ReportXmlError("Field \"" + fieldName + "\" not found", nullptr);
        return nullptr;
    }
    if (std::find(mDrawnFields.begin(), mDrawnFields.end(), field) != mDrawnFields.end()) {
        Platform::GetPlatform().GetDialogs().MessageBoxA(
            nullptr, "Try to add field \"" + fieldName + "\", thats already on screen", "Error", Platform::MB_OK);
        return field;
    }
    field->closeEnabled = popup;
    if (!popup) {
        field->fade = 1.0f;
        field->fadeTarget = 1.0f;
    }
    mDrawnFields.push_back(field);
    if (popup) {
        const BoundCall<void()> onClick(field, &QstField::OnBackClicked);
        auto* back = new DarkBack(&onClick, mBackdropTag);
        field->SetDarkBack(back);
        AddWidget(back);
    }
    AddWidget(field);
    ShowField(field);
    EnableTopFieldOnly();
    return field;
}

void QstScene::ShowField(QstField* field)
{
    field->Show();
}

// The field stays in mDrawnFields; UpdateScene drops it once it reports closed.
void QstScene::OnFieldClosed(QstField* field)
{
    field->OnClosed();
    if (HasWidget(field))
        RemoveWidget(field);
}

void QstScene::EnableTopFieldOnly()
{
    // Written directly: no disable notification reaches the fields.
    for (QstField* field : mDrawnFields)
        field->disabled = true;
    // The last drawn field is the top one and the only one left enabled.
    if (!mDrawnFields.empty())
        mDrawnFields.back()->disabled = false;
}

void QstScene::DisableFieldClose(const std::string& fieldName)
{
    QstField* field = FindField(fieldName);
    if (field == nullptr) {
        ReportXmlError("Field \"" + fieldName + "\" not found", nullptr);
        return;
    }
    field->DisableClose();
}

void QstScene::CloseTopField()
{
    // The bottom field stays: key, pick-up and hint search read the top.
    if (mDrawnFields.size() > 1)
        mDrawnFields.back()->Close(true);
}

// Unlike CloseTopField, this removes fields at once and keeps only the bottom one. For example,
// [main, A, B] becomes [main].
void QstScene::CloseUpperFieldsAtOnce()
{
    while (mDrawnFields.size() > 1) {
        QstField* field = mDrawnFields.back();
        mDrawnFields.pop_back();
        field->CloseAtOnce();
        if (HasWidget(field))
            RemoveWidget(field);
    }
    EnableTopFieldOnly();
}

void QstScene::ShowVisibleGroup(const std::string& groupName, bool show, bool immediately)
{
    for (const auto& [fieldName, field] : mFields)
        field->ShowVisibleGroup(groupName, show, immediately);
}

// Only the top field decides; with no field drawn the answer is false.
bool QstScene::OnPoolItemPicked(QstItem* item, const std::string& state)
{
    QstField* top = GetTopField();
    return top != nullptr && top->CanTakePoolItem(item, state);
}

// The parent handles the key first, with the flag cleared so that UpdateScene does not take focus
// back meanwhile. Then the key field, if any, gets the key.
void QstScene::KeyDown(int key)
{
    if (auto* parentWidget = dynamic_cast<Widget*>(parent)) {
        gQstSceneKeyFlag = false;
        parentWidget->KeyDown(key);
        gQstSceneKeyFlag = true;
    }
    if (QstField* top = GetKeyField())
        top->KeyDown(key);
}

QstField* QstScene::GetKeyField() const
{
    QstField* top = GetTopField();
    // A panel over the field is what the player sees: Escape closing the
    // close-up under a rules box would leave the box over the room.
    if (top == nullptr || DarkBack::AnyAbove(top))
        return nullptr;
    return top;
}

// The scene takes keyboard focus as soon as it joins a manager.
void QstScene::AddedToManager(WidgetManager* widgetManager)
{
    Widget::AddedToManager(widgetManager);
    if (manager != nullptr)
        manager->focusWidget = this;
}

// Closed fields are erased without advancing the index. For example, with [main, A, B] and A
// closed, B moves to index 1 and is updated next. When stepping is on, the running actions of
// every loaded scene are updated, not just this one's.
void QstScene::UpdateScene(float dt, bool stepActions)
{
    for (size_t index = 0; index < mDrawnFields.size();) {
        QstField* field = mDrawnFields[index];
        field->UpdateField(dt);
        if (field->closed) {
            mDrawnFields.erase(mDrawnFields.begin() + static_cast<std::ptrdiff_t>(index));
            EnableTopFieldOnly();
            continue;
        }
        ++index;
    }
    if (QstGameControllerScene* controller = FindQstGameControllerScene(); controller != nullptr && stepActions) {
        // Scenes loaded and actions appended meanwhile break nothing; an
        // appended action is first updated in the next frame.
        for (const auto& [sceneName, scene] : controller->Levels())
            UpdateRunningActions(scene->GetRunningActions(), dt);
    }
    if (mDistortion != nullptr)
        mDistortion->time += dt;
    if (manager != nullptr && gQstSceneKeyFlag)
        manager->focusWidget = this;
    UpdateIdleSparkle(dt);
    // The clock advances a fixed 0.01 per update, whatever dt is, and only while the scene is in a
    // manager.
    if (manager != nullptr)
        gQstLayerClock += 0.01f;
    // The counter is global, so the 50-update hint check counts updates across all scenes.
    ++gQstSceneUpdateCount;
    if (gQstSceneUpdateCount % 50 == 0 && Platform::GetPlatform().GetWindows().IsKeyHeld(kVirtualKeyAdd))
        ShowAllHints();
    MarkDirty();
}

// The win group runs kept and started. Unless noToPool is set or there is no pool, each named item
// found is set to "pool" and added to the pool, and unknown names are skipped. An unfinished
// tutorial is told of the win.
void QstScene::ApplyHogWin(const HogRequest& request, QstPoolData* pool)
{
    if (!request.winGroup.empty())
        RunActionsGroup(request.ownerItem, request.winGroup, true, true);
    if (!request.noToPool && pool != nullptr)
        for (const std::string& itemName : request.items)
            if (QstItem* item = FindItem(itemName)) {
                item->SetState("pool", true);
                pool->AddItem(item, "pool", std::string(), nullptr, true, nullptr, nullptr);
            }
    if (mTutorial != nullptr && !mTutorial->IsOver())
        mTutorial->OnHogWon();
}

} // namespace Tandry
