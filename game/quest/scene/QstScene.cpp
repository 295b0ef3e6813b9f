// The scene's life and its lookups: what it owns and in which order it lets
// go of it, its items, fields and action groups by name, its cluster, and the
// reporter of its scene file. Loading, the runtime, saved state, hints and
// diary records live in the QstScene*.cpp files beside this one.
#include "game/quest/scene/QstScene.h"

#include "game/quest/actions/QstAction.h"
#include "game/quest/actions/QstActionContext.h"
#include "game/quest/actions/QstActionData.h"
#include "game/quest/field/QstField.h"
#include "game/quest/field/QstFieldLayer.h"
#include "game/quest/guide/QstTutorial.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/layers/QstDistortion.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "game/quest/xml/XmlErrorBox.h"
#include "game/sound/AmbientSounds.h"
#include "platform/debug/DebugOutput.h"
#include "resources/ini/GameIni.h"
#include "util/Format.h"

#include <algorithm>

namespace Tandry {

namespace {

bool ReportToScene(void* scene, const std::string& message, const TiXmlElement* node)
{
    return static_cast<QstScene*>(scene)->ReportXmlError(message, node);
}

} // namespace

QstScene::QstScene(const std::string& levelName)
    : LevelBase(levelName),
      mFilePath("data\\scenes\\" + levelName + ".xml"),
      mActionContext(new QstActionContext(this)),
      mSparkleCountdown(NextSparkleDelay())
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

QstField* QstScene::FindField(const std::string& fieldName)
{
    const auto found = mFields.find(fieldName);
    return found != mFields.end() ? found->second : nullptr;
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
