#include "game/quest/scene/QstScene.h"

#include "game/minigames/MinigameFactory.h"
#include "game/minigames/QstFieldMinigame.h"
#include "game/quest/actions/QstAction.h"
#include "game/quest/actions/QstActionContext.h"
#include "game/quest/actions/QstActionData.h"
#include "game/quest/layers/QstDistortion.h"
#include "game/quest/field/QstField.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/guide/QstHintTarget.h"
#include "game/quest/items/QstItemCandidate.h"
#include "game/quest/items/QstItemImage.h"
#include "game/quest/pool/QstPoolPlace.h"
#include "game/quest/pool/QstPoolSlot.h"
#include "game/quest/guide/QstTutorial.h"
#include "game/quest/guide/QstTutorialBox.h"
#include "game/quest/guide/QstTutorialStep.h"
#include "game/quest/guide/SpawnFlashParticlesWidget.h"
#include "game/quest/xml/XmlErrorBox.h"
#include "game/quest/xml/XmlNesting.h"
#include "app/TandryAppBase.h"
#include "game/controls/DarkBack.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/PlayerInfo.h"
#include "game/profiles/ProfileManager.h"
#include "game/profiles/StringTokenizer.h"
#include "game/animation/MoveTowards.h"
#include "game/quest/field/QstFieldLayer.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/layers/QstLayerClock.h"
#include "game/quest/scene/QstSceneGlobals.h"
#include "game/sound/AmbientSounds.h"
#include "platform/Platform.h"
#include "platform/debug/DebugOutput.h"
#include "platform/dialog/DialogService.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowSystem.h"
#include "resources/ini/GameIni.h"
#include "resources/ini/LangTable.h"
#include "graphics/context/Font.h"
#include "util/StringUtils.h"
#include "widgets/WidgetManager.h"
#include "resources/pak/PakFile.h"
#include "util/Format.h"
#include "util/RandomGenerator.h"
#include "game/hog/HogRequest.h"
#include "game/quest/pool/QstPoolData.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>

namespace Tandry {

namespace {

constexpr char kScenesSection[] = "Scenes";
constexpr uint32_t kVirtualKeyAdd = Platform::VK_ADD;
constexpr float kSparkleMinSeconds = 4.0f;
constexpr float kSparkleMaxSeconds = 8.0f;
// The largest target (width x height) the idle sparkle picks.
constexpr float kSparkleMaxArea = 10000.0f;

// Deletes the actions done before, updates the others; actions appended
// meanwhile wait for the next frame.
void UpdateRunningActions(std::list<QstAction*>& actions, float dt)
{
    if (actions.empty())
        return;
    const auto last = std::prev(actions.end());
    for (auto entry = actions.begin();;) {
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

bool ReportToScene(void* scene, const std::string& message, const TiXmlElement* node)
{
    return static_cast<QstScene*>(scene)->ReportXmlError(message, node);
}

} // namespace

QstScene::QstScene(const std::string& levelName)
    : LevelBase(levelName),
      mFilePath("data\\scenes\\" + levelName + ".xml"),
      mActionContext(new QstActionContext(this)),
      mSparkleCountdown(RandomFloat(kSparkleMinSeconds, kSparkleMaxSeconds))
{
}

QstScene::~QstScene()
{
    delete mDistortion;
    delete mTutorial;
    for (QstField* field : mDrawnFields) {
        if (HasWidget(field))
            RemoveWidget(field);
    }
    mDrawnFields.clear();
    // Running actions point to the items and the data below them.
    for (QstAction* action : mRunningActions)
        delete action;
    mRunningActions.clear();
    for (const auto& [fieldName, field] : mFields) {
        if (HasWidget(field))
            RemoveWidget(field);
        delete field;
    }
    // Items go before the action data: nothing of an item reaches the data
    // once loaded, and the data never points back to items.
    for (const auto& [itemName, item] : mItems)
        delete item;
    for (const auto& [groupName, data] : mActionsGroups)
        delete data;
    for (QstActionData* data : mRefusedActions)
        delete data;
    for (QstFieldLayer* layer : mLeftoverLayers)
        delete layer;
    // The dark backs of open popups are the scene's alone.
    RemoveAllWidgets(true);
    if (mAmbientSet != nullptr)
        AmbientSounds::Release(mAmbientSet);
    delete mActionContext;
}

bool QstScene::LoadSceneFile()
{
    char* text = PakReadWholeFile(mFilePath);
    if (text == nullptr)
        return ReportXmlError("Can't load file", nullptr);
    TiXmlDocument document;
    // TinyXML recurses once per level while parsing, deleting and printing.
    const bool tooDeep = XmlNestsDeeperThan(text, kMaxXmlNesting);
    if (!tooDeep)
        document.Parse(text);
    delete[] text;
    if (tooDeep)
        return ReportXmlError(FormatString("Elements nested deeper than %d levels", kMaxXmlNesting), nullptr);
    if (document.Error())
        return ReportXmlError(document.ErrorDesc(), nullptr);
    mPicture.Load("data\\scenes\\" + name + "\\");
    TiXmlElement* rootNode = document.FirstChildElement("Scene");
    if (rootNode == nullptr)
        return ReportXmlError("Root \"Scene\" element not found", nullptr);
    XmlElement root = XmlElement::MakeRoot(GetXmlReporter(), rootNode);
    return LoadRoot(root);
}

bool QstScene::LoadRoot(XmlElement& root)
{
    std::string ambientName;
    if (!root.ReadStringAttribute("ambient_sounds", ambientName))
        return false;
    mAmbientSet = AmbientSounds::Load(ambientName);
    if (root.GetBoolAttribute("distortion", false))
        SetDistortion(new QstDistortion(gApplication != nullptr ? gApplication->mWidth : 0,
                                        gApplication != nullptr ? gApplication->mHeight : 0));
    const bool loaded = LoadItems(root, mPicture, "") && LoadFields(root);
    if (loaded) {
        LoadTutorial(root);
        for (const auto& [fieldName, field] : mFields) {
            field->LinkLayers(mPicture);
            field->LinkVisibleGroups();
        }
    }
    // What no field took, also after a load that stopped early, is the
    // scene's to delete.
    for (PsdLayerInfo& record : mPicture.layers) {
        mLeftoverLayers.insert(mLeftoverLayers.end(), record.attachedLayers.begin(), record.attachedLayers.end());
        record.attachedLayers.clear();
    }
    return loaded;
}

bool QstScene::LoadFields(XmlElement& root)
{
    for (TiXmlElement* node = root.node->FirstChildElement("Field"); node != nullptr;
         node = node->NextSiblingElement("Field")) {
        XmlElement handle = XmlElement::MakeChild(node, root);
        QstField* field = CreateField(mPicture, handle);
        // A field that failed part-way is kept with what it loaded.
        field->Load(handle, mPicture);
        if (mFields.count(field->name) != 0) {
            const std::string fieldName = field->name;
            delete field;
            return handle.ReportError("Field \"" + fieldName + "\" already exists");
        }
        mFields[field->name] = field;
    }
    return true;
}

QstField* QstScene::CreateField(QstScenePicture& picture, XmlElement& element)
{
    QstField* field = CreateMinigameField(picture, element, this);
    return field != nullptr ? field : new QstField(this, &picture);
}

void QstScene::LoadTutorial(XmlElement& root)
{
    TiXmlElement* node = root.node->FirstChildElement("Tutorial");
    if (node == nullptr)
        return;
    XmlElement handle = XmlElement::MakeChild(node, root);
    mTutorial = new QstTutorial(this);
    if (ReadTutorialSteps(handle, mPicture, mTutorial->steps) && !mTutorial->steps.empty()) {
        mTutorial->TakeFrameLayout();
        mTutorial->SetStepIndex(GetGameControllerCommon().GetPlayerInfo().currentTutorial);
        mTutorial->ShowCurrentStep();
    }
    if (mTutorial->IsOver()) {
        delete mTutorial;
        mTutorial = nullptr;
    }
}

void QstScene::ShowField(QstField* field)
{
    field->Show();
}

void QstScene::OnFieldClosed(QstField* field)
{
    field->OnClosed();
    if (HasWidget(field))
        RemoveWidget(field);
}

bool QstScene::LoadItems(XmlElement& element, QstScenePicture& picture, const std::string& mask)
{
    TiXmlElement* first = element.node != nullptr ? element.node->FirstChildElement("Item") : nullptr;
    for (TiXmlElement* node = first; node != nullptr; node = node->NextSiblingElement("Item")) {
        XmlElement handle = XmlElement::MakeChild(node, element);
        auto* item = new QstItem(this, "");
        // A failed item has taken its layers back already.
        if (!item->Load(handle, picture, mask)) {
            delete item;
            return false;
        }
        if (!mItems.emplace(item->name, item).second) {
            handle.ReportError("Item \"" + item->name + "\" already exists");
            item->DiscardLayers(picture.layers);
            delete item;
            return false;
        }
    }
    return true;
}

void QstScene::ShowBubble(const std::wstring& text, float seconds)
{
    if (text.empty() || mBubbleCall.IsEmpty())
        return;
    mBubbleCall.CallWithText(text, seconds);
}

void QstScene::SetDistortion(QstDistortion* distortion)
{
    if (distortion != mDistortion)
        delete mDistortion;
    mDistortion = distortion;
}

bool QstScene::ReportXmlError(const std::string& message, const TiXmlElement* node)
{
    const std::string line = FormatString("(file: \"%s%s\"%s): %s\n", mFilePath.c_str(), XmlPathSeparator(node),
                                          XmlElementPath(node).c_str(), message.c_str());
    return ShowXmlError(line, message, node, "Xml error (\"" + mFilePath + "\")!");
}

XmlReporter QstScene::GetXmlReporter()
{
    return XmlReporter{this, &ReportToScene};
}

void QstScene::SaveState()
{
    const std::string text = SaveStateText();
    // Without a profile store there is no profile to write into.
    ProfileManager* profile = FindProfileManager();
    if (profile != nullptr && (!text.empty() || profile->HasKey(kScenesSection, name)))
        profile->SetValue(kScenesSection, name, text);
}

std::string QstScene::SaveStateText()
{
    XmlElement root = XmlElement::MakeRoot(GetXmlReporter(), nullptr);
    root.tag = "Scene";
    for (const auto& [fieldName, field] : mFields) {
        XmlElement child = XmlElement::MakeChild(nullptr, root);
        child.parent = &root;
        child.tag = "Field";
        field->SaveState(child);
        if (child.node != nullptr)
            child.SetStringAttribute(fieldName, "name");
    }
    for (const auto& [itemName, item] : mItems) {
        if (item->currentState == nullptr || item->currentState->name == item->startState)
            continue;
        XmlElement child = XmlElement::MakeChild(nullptr, root);
        child.parent = &root;
        child.tag = "Item";
        child.SetStringAttribute(item->currentState->name, "state");
        child.SetStringAttribute(itemName, "name");
    }
    if (mDrawnFields.size() >= 2) {
        std::string drawn;
        for (size_t index = 1; index < mDrawnFields.size(); ++index)
            drawn += (index > 1 ? "," : "") + mDrawnFields[index]->name;
        root.SetStringAttribute(drawn, "draw_fields");
    }
    std::string text;
    if (root.node != nullptr) {
        TiXmlDocument document;
        document.LinkEndChild(root.node);
        TiXmlPrinter printer;
        document.Accept(&printer);
        text = printer.CStr();
    }
    return text;
}

void QstScene::LoadState()
{
    ProfileManager* profile = FindProfileManager();
    if (profile != nullptr)
        LoadStateText(profile->GetString(kScenesSection, name));
}

void QstScene::LoadStateText(const std::string& text)
{
    if (text.empty())
        return;
    TiXmlDocument document;
    // TinyXML recurses once per level while parsing and deleting.
    if (XmlNestsDeeperThan(text.c_str(), kMaxXmlNesting))
        return;
    document.Parse(text.c_str());
    TiXmlElement* rootNode = document.Error() ? nullptr : document.FirstChildElement("Scene");
    if (rootNode == nullptr)
        return;
    XmlElement root = XmlElement::MakeRoot(GetXmlReporter(), rootNode);
    for (TiXmlElement* node = rootNode->FirstChildElement("Field"); node != nullptr;
         node = node->NextSiblingElement("Field")) {
        XmlElement child = XmlElement::MakeChild(node, root);
        std::string fieldName;
        if (!child.ReadStringAttribute("name", fieldName))
            return;
        QstField* field = FindField(fieldName);
        if (field == nullptr) {
            child.ReportError(
                FormatString("Try to load from profile field that does not exists: \"%s\"", fieldName.c_str()));
            return;
        }
        field->LoadState(child);
    }
    for (TiXmlElement* node = rootNode->FirstChildElement("Item"); node != nullptr;
         node = node->NextSiblingElement("Item")) {
        XmlElement child = XmlElement::MakeChild(node, root);
        std::string itemName;
        if (!child.ReadStringAttribute("name", itemName))
            return;
        QstItem* item = FindItem(itemName);
        if (item == nullptr) {
            child.ReportError(
                FormatString("Try to load from profile item that does not exists: \"%s\"", itemName.c_str()));
            return;
        }
        item->SetState(child.GetStringAttribute("state", item->startState), true);
    }
    CloseUpperFieldsAtOnce();
    StringTokenizer drawn(root.GetStringAttributeOr("draw_fields", ""), ',');
    std::string fieldName;
    while (drawn.Next(fieldName)) {
        if (!fieldName.empty())
            OpenField(fieldName, true);
    }
}

bool QstScene::AddActionsGroup(QstActionData* data)
{
    if (data == nullptr)
        return false;
    data->MarkKeptByScene();
    if (mActionsGroups.emplace(data->name, data).second)
        return true;
    mRefusedActions.push_back(data);
    return ReportXmlError("Action \"" + data->name + "\" already exists", nullptr);
}

bool QstScene::RenameItem(QstItem* item, const std::string& oldName, const std::string& newName)
{
    if (mItems.count(newName) != 0 || mItems.count(oldName) == 0)
        return false;
    mItems.erase(oldName);
    mItems[newName] = item;
    return true;
}

bool QstScene::IsItemNameFree(const std::string& itemName)
{
    return mItems.count(itemName) == 0;
}

QstAction* QstScene::RunActionsGroup(QstItem* owner, const std::string& groupName, bool keep, bool start)
{
    QstActionData* data = FindActionsGroup(groupName);
    if (data == nullptr)
        return nullptr;
    QstAction* action = nullptr;
    {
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

const std::string& QstScene::GetSceneName()
{
    return name;
}

QstScene* QstScene::GetScene()
{
    return this;
}

QstActionData* QstScene::FindActionsGroup(const std::string& groupName)
{
    const auto found = mActionsGroups.find(groupName);
    return found != mActionsGroups.end() ? found->second : nullptr;
}

QstItem* QstScene::FindItem(const std::string& itemName)
{
    const auto found = mItems.find(itemName);
    return found != mItems.end() ? found->second : nullptr;
}

QstItem* QstScene::FindItemByPath(const std::string& reference, QstScene* scene)
{
    if (reference.empty() || scene == nullptr)
        return nullptr;
    const size_t colon = reference.find(':');
    if (colon == std::string::npos)
        return scene->FindItem(reference);
    if (reference.compare(0, colon, scene->name) != 0)
        scene = GetQstGameControllerScene().GetSceneByName(reference.substr(0, colon));
    return scene->FindItem(reference.substr(colon + 1));
}

} // namespace Tandry

namespace Tandry {

void QstScene::Load()
{
    LoadSceneFile();
    if (mFields.count("main") == 0)
        return;
    if (QstField* field = OpenField("main", false))
        field->frameDrawn = false;
}

void QstScene::LinkItems()
{
    for (const auto& [itemName, item] : mItems)
        LinkItemUses(*item);
}

void QstScene::LinkItemUses(QstItem& item)
{
    for (const auto& [stateName, state] : item.states) {
        for (const QstOnUseEntry& entry : state->onUseEntries) {
            if (entry.groupName.empty() || entry.targetItem.empty())
                continue;
            QstItem* target = FindItemByPath(entry.targetItem, this);
            if (target == nullptr) {
                ReportXmlError("OnUse target item \"" + entry.targetItem + "\" of \"" + item.reference + "\" not found",
                               nullptr);
                continue;
            }
            QstItemState* targetState = target->FindState(entry.targetItemState);
            if (targetState == nullptr) {
                ReportXmlError("OnUse target state \"" + entry.targetItemState + "\" of \"" + entry.targetItem +
                                   "\" not found",
                               nullptr);
                continue;
            }
            targetState->incomingUses.emplace_back(item.reference, stateName);
        }
    }
}

void QstScene::ReloadTexts()
{
    if (mTutorial != nullptr && mTutorial->GetShownBox() != nullptr)
        mTutorial->GetShownBox()->ReloadText();
    for (const auto& [itemName, item] : mItems)
        item->RefreshHints();
    for (const auto& [fieldName, field] : mFields)
        field->ReloadTexts();
}

void QstScene::ReplaceId(QstFieldLayer* oldLayer, QstFieldLayer* newLayer)
{
    std::replace(mLeftoverLayers.begin(), mLeftoverLayers.end(), oldLayer, newLayer);
}

QstField* QstScene::FindField(const std::string& fieldName)
{
    const auto found = mFields.find(fieldName);
    return found != mFields.end() ? found->second : nullptr;
}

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

void QstScene::EnableTopFieldOnly()
{
    // Written directly: no disable notification reaches the fields.
    for (QstField* field : mDrawnFields)
        field->disabled = true;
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

bool QstScene::OnPoolItemPicked(QstItem* item, const std::string& state)
{
    QstField* top = GetTopField();
    return top != nullptr && top->CanTakePoolItem(item, state);
}

void QstScene::KeyDown(int key)
{
    if (auto* parentWidget = dynamic_cast<Widget*>(parent)) {
        gQstSceneKeyFlag = false;
        parentWidget->KeyDown(key);
        gQstSceneKeyFlag = true;
    }
    if (QstField* top = GetTopField())
        top->KeyDown(key);
}

void QstScene::AddedToManager(WidgetManager* widgetManager)
{
    Widget::AddedToManager(widgetManager);
    if (manager != nullptr)
        manager->focusWidget = this;
}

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
    if (manager != nullptr)
        gQstLayerClock += 0.01f;
    ++gQstSceneUpdateCount;
    if (gQstSceneUpdateCount % 50 == 0 && Platform::GetPlatform().GetWindows().IsKeyHeld(kVirtualKeyAdd))
        ShowAllHints();
    MarkDirty();
}

void QstScene::UpdateIdleSparkle(float dt)
{
    if (!MoveTowards(&mSparkleCountdown, dt, 0.0f))
        return;
    mSparkleCountdown = RandomFloat(kSparkleMinSeconds, kSparkleMaxSeconds);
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
    const uint32_t pick = static_cast<uint32_t>(RandomGenerator::Global().Next()) % static_cast<uint32_t>(total);
    SpawnFlashParticlesWidget(pick < clicks ? clickTargets[pick] : useTargets[pick - clicks], false);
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
    if (!clickTargets.empty()) {
        SpawnFlashParticlesWidget(clickTargets.front(), true);
        return true;
    }
    if (useTargets.empty()) {
        ShowBubble(GetLangString("NoMoreHints", GetLangTable(), L"Interface"), -1.0f);
        return false;
    }
    SpawnFlashParticlesWidget(useTargets.front(), true);
    if (mPool != nullptr && useTargets.front().placeItem != nullptr)
        mPool->Highlight(useTargets.front().placeItem);
    return true;
}

std::vector<QstItemCandidate> QstScene::CollectItemCandidates()
{
    std::vector<QstItemCandidate> candidates;
    if (mPool == nullptr)
        return candidates;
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
    const std::vector<QstItemCandidate> candidates = CollectItemCandidates();
    std::vector<QstHintTarget> clickCandidates;
    std::vector<QstHintTarget> useCandidates;
    for (const auto& [fieldName, field] : mFields)
        for (QstFieldLayer* layer : field->layers)
            layer->CollectHintTargets(candidates, clickCandidates, useCandidates);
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
    std::set<std::string> visited{fieldName};
    return IsHintReachableFrom(target, fieldName, clickCandidates, useCandidates, visited);
}

bool QstScene::IsHintReachableFrom(const QstHintTarget& target, const std::string& fieldName,
                                   const std::vector<QstHintTarget>& clickCandidates,
                                   const std::vector<QstHintTarget>& useCandidates, std::set<std::string>& visited)
{
    if (target.item == nullptr || target.item->GetScene() != this)
        return false;
    if (target.field == nullptr || target.field->name != fieldName)
        return false;
    if (target.opensField.empty())
        return true;
    const std::string& opened = target.opensField;
    QstField* openedField = FindField(opened);
    if (openedField != nullptr && openedField->ClaimsHint())
        return true;
    // Fields that open each other would otherwise lead the search round forever.
    if (!visited.insert(opened).second)
        return false;
    const auto leadsOn = [&](const QstHintTarget& candidate) {
        return IsHintReachableFrom(candidate, opened, clickCandidates, useCandidates, visited);
    };
    return std::any_of(clickCandidates.begin(), clickCandidates.end(), leadsOn) ||
           std::any_of(useCandidates.begin(), useCandidates.end(), leadsOn);
}

void QstScene::PrepareHints()
{
    for (const auto& [itemName, item] : mItems)
        item->PrepareHints();
}

void QstScene::NotifyBookRecord()
{
    if (!mBookCall.IsEmpty())
        mBookCall();
}

void QstScene::AddBookRecord(const std::string& recordId)
{
    QstGameControllerScene& controller = GetQstGameControllerScene();
    QstScene* current = controller.GetCurrentName().empty() ? this : controller.GetCurrent();
    NotebookEntry& entry = GetGameControllerCommon().GetPlayerInfo().notebooks[current->GetClusterName()];
    int sum = 1;
    for (const NotebookRecord& record : entry.records) {
        if (record.name == recordId)
            return;
        sum += record.number;
    }
    const std::wstring book = current->GetClusterName() == "boat" ? L"book_old" : L"book_new";
    const int number = std::atoi(recordId.c_str());
    int lines = 1;
    while (GetLangTable().HasKey(book, WidenString(FormatString("rec%02d_%d", number, lines))))
        ++lines;
    entry.records.push_back(NotebookRecord{recordId, lines});
    entry.page = sum > 2 ? (sum % 2 != 0 ? sum - 1 : sum - 2) : 0;
    entry.newRecord = true;
    current->NotifyBookRecord();
}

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

void QstScene::LoadImages()
{
    if (mImagesLoaded)
        return;
    mImagesLoaded = true;
    for (const auto& [fieldName, field] : mFields)
        field->LoadImages();
    for (QstFieldLayer* layer : mLeftoverLayers)
        layer->EnsureLoaded();
    if (mAmbientSet != nullptr)
        AmbientSet::Preload(mAmbientSet);
}

void QstScene::FreeImages()
{
    if (!mImagesLoaded)
        return;
    mImagesLoaded = false;
    for (const auto& [fieldName, field] : mFields)
        field->FreeImages();
    for (QstFieldLayer* layer : mLeftoverLayers)
        layer->Unload();
}

const std::string& QstScene::GetClusterName()
{
    if (!mClusterName.empty())
        return mClusterName;
    std::vector<std::string> clusters;
    gGameIni.GetKeyNames("Clusters", clusters);
    for (const std::string& cluster : clusters) {
        std::vector<std::string> scenes;
        gGameIni.GetValueList(scenes, cluster, "Clusters");
        if (std::find(scenes.begin(), scenes.end(), name) != scenes.end()) {
            mClusterName = cluster;
            return mClusterName;
        }
    }
    if (!mClusterMissLogged) {
        mClusterMissLogged = true;
        Platform::OutputDebugStringA(("Scene \"" + name + "\" is in no cluster\n").c_str());
    }
    return mClusterName;
}

} // namespace Tandry
