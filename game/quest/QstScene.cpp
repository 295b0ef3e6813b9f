/*
 * Builds a quest scene from its pak-stored XML file and its picture folder, owns what it loads,
 * and serves the item listener calls. LoadSceneFile checks nesting, parses, loads the picture,
 * then hands the "Scene" root to the virtual LoadRoot, routing every error through ReportXmlError.
 * Action groups are registered by name, and RunActionsGroup builds one inside an expansion-path
 * scope; kept actions join the running list and are deleted with the scene. The destructor
 * releases owned parts in a fixed order and deletes the action context last.
 */
#include "game/quest/QstScene.h"

#include "game/quest/QstAction.h"
#include "game/quest/QstActionContext.h"
#include "game/quest/QstActionData.h"
#include "game/quest/QstDistortion.h"
#include "game/quest/QstField.h"
#include "game/quest/QstItem.h"
#include "game/quest/QstTutorial.h"
#include "game/quest/XmlErrorBox.h"
#include "game/quest/XmlNesting.h"
#include "game/sound/AmbientSounds.h"
#include "resources/pak/PakFile.h"
#include "util/Format.h"
#include "util/RandomGenerator.h"

#include <tinyxml.h>

namespace Tandry {

namespace {

// Adapts the scene to the XmlReporter callback; the opaque pointer is the scene that
// GetXmlReporter put there.
bool ReportToScene(void* scene, const std::string& message, const TiXmlElement* node)
{
    return static_cast<QstScene*>(scene)->ReportXmlError(message, node);
}

} // namespace

QstScene::QstScene(const std::string& levelName)
    : LevelBase(levelName),
      mFilePath("data\\scenes\\" + levelName + ".xml"),
      mActionContext(new QstActionContext(this)),
      mSparkleCountdown(RandomFloat(4.0f, 8.0f))
{
}

QstScene::~QstScene()
{
    delete mDistortion;
    delete mTutorial;
    // Fields on screen leave the widget tree before they are deleted, and only if they are still
    // children.
    for (QstField* field : mDrawnFields) {
        if (HasWidget(field))
            RemoveWidget(field);
    }
    mDrawnFields.clear();
    for (const auto& [fieldName, field] : mFields)
        delete field;
    // Items go before the action data: nothing of an item reaches the data
    // once loaded, and the data never points back to items.
    for (const auto& [itemName, item] : mItems)
        delete item;
    for (QstAction* action : mRunningActions)
        delete action;
    for (const auto& [groupName, data] : mActionsGroups)
        delete data;
    for (QstActionData* data : mRefusedActions)
        delete data;
    // TODO: delete the leftover layers.
    if (mAmbientSet != nullptr)
        AmbientSounds::Release(mAmbientSet);
    // The context goes last, after the running actions that were handed it at creation.
    delete mActionContext;
}

bool QstScene::LoadSceneFile()
{
    // The buffer is new[] memory and is freed with delete[] below.
    char* text = PakReadWholeFile(mFilePath);
    if (text == nullptr)
        return ReportXmlError("Can't load file", nullptr);
    TiXmlDocument document;
    // TinyXML recurses once per level while parsing, deleting and printing.
    const bool tooDeep = XmlNestsDeeperThan(text, kMaxXmlNesting);
    if (!tooDeep)
        document.Parse(text);
    // The text is freed before any report, so neither the depth error nor the parse error path
    // keeps it.
    delete[] text;
    if (tooDeep)
        return ReportXmlError(FormatString("Elements nested deeper than %d levels", kMaxXmlNesting), nullptr);
    if (document.Error())
        return ReportXmlError(document.ErrorDesc(), nullptr);
    // The picture is read before the root is checked, so LoadRoot can rely on its layers.
    mPicture.Load("data\\scenes\\" + name + "\\");
    TiXmlElement* rootNode = document.FirstChildElement("Scene");
    if (rootNode == nullptr)
        return ReportXmlError("Root \"Scene\" element not found", nullptr);
    XmlElement root = XmlElement::MakeRoot(GetXmlReporter(), rootNode);
    return LoadRoot(root);
}

bool QstScene::LoadRoot(XmlElement&)
{
    // TODO: the ambient set, the distortion record, the items, the fields,
    // the tutorial, linking the field layers and gathering the leftover ones.
    return true;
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
    // An element with no node has no children, so loading it succeeds with nothing added.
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
            // The duplicate took field layers from the picture, and these go back before the item
            // is deleted. Items loaded earlier stay in the map.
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
    // Passing the current distortion again keeps it. Passing null deletes the current one and
    // turns distortion off.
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
    // TODO: write the scene's state into the profile's "Scenes" section.
}

void QstScene::LoadState()
{
    // TODO: read the scene's state back from the profile's "Scenes" section.
}

bool QstScene::AddActionsGroup(QstActionData* data)
{
    if (data == nullptr)
        return false;
    // The data is marked before insertion, so the scene keeps it whether its name is free or
    // refused.
    data->MarkKeptByScene();
    if (mActionsGroups.emplace(data->name, data).second)
        return true;
    // A refused duplicate is still owned here and deleted with the scene. The function returns the
    // report's result.
    mRefusedActions.push_back(data);
    return ReportXmlError("Action \"" + data->name + "\" already exists", nullptr);
}

bool QstScene::RenameItem(QstItem* item, const std::string& oldName, const std::string& newName)
{
    // Renaming to the same name fails, because newName is already taken.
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
        // The scope spans only the creation, so any group the maker runs during CreateAction meets
        // this name on the path. The scope is left before the action starts.
        const QstExpansionPath::Scope scope(mExpansionPath, groupName);
        if (!scope.Entered())
            return nullptr;
        action = data->CreateAction(mActionContext, owner, QstGroupMaker(this, &QstItemListener::RunActionsGroup));
    }
    if (action == nullptr)
        return nullptr;
    // Kept actions belong to the scene and are deleted with it; otherwise the caller takes the
    // action.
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
    // This is the same guard used when running the group, held for the whole hint query.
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
    // Example: with scene "Hall", "Hall:key" finds key here, while "Attic:key" gives null.
    if (reference.compare(0, colon, scene->name) != 0)
        return nullptr;  // TODO: take that scene from the scene controller, loading it when needed.
    return scene->FindItem(reference.substr(colon + 1));
}

} // namespace Tandry
