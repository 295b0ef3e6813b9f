// Loading a scene: its file and picture folder into fields, items, action
// groups and the tutorial; the links between items' uses across scenes; the
// pictures loaded and freed as the scene comes and goes.
#include "game/quest/scene/QstScene.h"

#include "app/TandryAppBase.h"
#include "game/minigames/MinigameFactory.h"
#include "game/minigames/QstFieldMinigame.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/PlayerInfo.h"
#include "game/quest/actions/QstActionData.h"
#include "game/quest/field/QstField.h"
#include "game/quest/field/QstFieldLayer.h"
#include "game/quest/guide/QstTutorial.h"
#include "game/quest/guide/QstTutorialBox.h"
#include "game/quest/guide/QstTutorialStep.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/layers/QstDistortion.h"
#include "game/quest/xml/XmlNesting.h"
#include "game/sound/AmbientSounds.h"
#include "resources/pak/PakFile.h"
#include "util/Format.h"

#include <tinyxml.h>

#include <algorithm>

namespace Tandry {

// Reads the scene file, then opens "main" as the bottom, non-popup field only if the file declared
// one. A scene without "main" is left with no field drawn.
void QstScene::Load()
{
    LoadSceneFile();
    if (mFields.count("main") == 0)
        return;
    if (QstField* field = OpenField("main", false))
        field->frameDrawn = false;
}

// Returns false after reporting if the file cannot be read, nests too deeply, fails to parse or
// lacks a "Scene" root. Otherwise the result is whatever LoadRoot gives.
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
    // The parsed document holds its own nodes, so the buffer is freed here, before any of the
    // error returns below.
    delete[] text;
    if (tooDeep)
        return ReportXmlError(FormatString("Elements nested deeper than %d levels", kMaxXmlNesting), nullptr);
    if (document.Error())
        return ReportXmlError(document.ErrorDesc(), nullptr);
    // The picture folder "data\scenes\<name>\" is read before the root check, so its layer records
    // are filled for any file that parsed.
    mPicture.Load("data\\scenes\\" + name + "\\");
    TiXmlElement* rootNode = document.FirstChildElement("Scene");
    if (rootNode == nullptr)
        return ReportXmlError("Root \"Scene\" element not found", nullptr);
    XmlElement root = XmlElement::MakeRoot(GetXmlReporter(), rootNode);
    return LoadRoot(root);
}

// The order matters: items take picture layers first, then fields load. The tutorial and layer
// linking follow only when both succeed. Leftover layers are collected on every path.
bool QstScene::LoadRoot(XmlElement& root)
{
    std::string ambientName;
    // Without an "ambient_sounds" attribute nothing else in the scene is loaded.
    if (!root.ReadStringAttribute("ambient_sounds", ambientName))
        return false;
    mAmbientSet = AmbientSounds::Load(ambientName);
    // The distortion is sized to the application window, or 0 by 0 when there is no application.
    if (root.GetBoolAttribute("distortion", false))
        SetDistortion(new QstDistortion(gApplication != nullptr ? gApplication->mWidth : 0,
                                        gApplication != nullptr ? gApplication->mHeight : 0));
    // Because of the short-circuit, fields are not loaded at all once an item fails.
    const bool loaded = LoadItems(root, mPicture, "") && LoadFields(root);
    if (loaded) {
        LoadTutorial(root);
        // Linking runs only after every field exists, so each field sees the full picture.
        for (const auto& [fieldName, field] : mFields) {
            field->LinkLayers(mPicture);
            field->LinkVisibleGroups();
        }
    }
    // What no field took, also after a load that stopped early, is the
    // scene's to delete.
    for (PsdLayerInfo& record : mPicture.layers) {
        // Clearing the attached layers leaves each layer listed in exactly one place, the scene's
        // leftover list.
        mLeftoverLayers.insert(mLeftoverLayers.end(), record.attachedLayers.begin(), record.attachedLayers.end());
        record.attachedLayers.clear();
    }
    return loaded;
}

// A field's name is known only after it loads, so the duplicate check comes after Load. On a
// duplicate the new field is deleted and loading stops. Fields added earlier stay in mFields.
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

// Falls back to a plain field on the same picture when CreateMinigameField gives null.
QstField* QstScene::CreateField(QstScenePicture& picture, XmlElement& element)
{
    QstField* field = CreateMinigameField(picture, element, this);
    return field != nullptr ? field : new QstField(this, &picture);
}

// Only the first "Tutorial" child is read. With steps read, the tutorial jumps to the player's
// saved step index and shows that step. Whatever the read gave, a tutorial reporting itself over
// is deleted, so mTutorial ends null or unfinished.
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

// A null node means no items, and the result is true. Loading stops at the first failure, while
// items loaded before it stay in mItems. On a duplicate name the first item keeps its place, and
// the new one hands its layers back to the picture before deletion.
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

// A null group returns false with no report. Marking comes before insertion, so a refused
// duplicate is also marked. It is kept in mRefusedActions rather than deleted, and the first group
// of a name wins.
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

// Every item's uses are linked, so each target state learns which item states point at it.
void QstScene::LinkItems()
{
    for (const auto& [itemName, item] : mItems)
        LinkItemUses(*item);
}

// Entries lacking a group or a target are skipped. The target item is found by path, and a missing
// item or state is reported and skipped. Each remaining entry appends (reference, state name) to
// the target state's incoming uses.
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

// Every occurrence of oldLayer in the leftover list becomes newLayer. If oldLayer is absent,
// nothing changes.
void QstScene::ReplaceId(QstFieldLayer* oldLayer, QstFieldLayer* newLayer)
{
    std::replace(mLeftoverLayers.begin(), mLeftoverLayers.end(), oldLayer, newLayer);
}

// Of the tutorial, only the box currently shown reloads its text.
void QstScene::ReloadTexts()
{
    if (mTutorial != nullptr && mTutorial->GetShownBox() != nullptr)
        mTutorial->GetShownBox()->ReloadText();
    for (const auto& [itemName, item] : mItems)
        item->RefreshHints();
    for (const auto& [fieldName, field] : mFields)
        field->ReloadTexts();
}

// The flag makes repeated calls a no-op until FreeImages clears it. Ambient sounds are preloaded
// here, but FreeImages leaves them untouched.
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

// Mirrors LoadImages: it runs only after a load, and frees both field and leftover layers.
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

} // namespace Tandry
