/*
 * Builds an item state from its State element and decides what a click or a use of it does. Load
 * reads the name and flags, then makes field layers from the image and exit attributes and from
 * the layer child elements, then registers the OnClick and OnUse action groups through the owner
 * item. Any failure discards every layer it made. Clicks and uses run those groups through the
 * owner. The hint code combines the group kinds with the language table to decide whether the
 * state gets hint text. GetBounds unites the displaced rectangles of the state's layers.
 */
#include "game/quest/items/QstItemState.h"

#include "game/quest/actions/QstActionData.h"
#include "game/quest/actions/QstActionsGroupData.h"
#include "game/quest/field/QstFieldItemLayer.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemListener.h"
#include "game/quest/items/QstUseTarget.h"
#include "game/quest/layers/QstImageLayer.h"
#include "game/quest/layers/QstImageLayerData.h"
#include "game/quest/layers/QstLayer.h"
#include "game/quest/layers/QstLayerBinding.h"
#include "game/quest/layers/QstLayerData.h"
#include "game/quest/layers/QstLayerMaker.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/xml/PsdLayerInfo.h"
#include "game/quest/xml/QstScenePicture.h"
#include "game/quest/xml/XmlElement.h"
#include "resources/ini/LangTable.h"
#include "util/Format.h"
#include "util/StringUtils.h"

#include <tinyxml.h>

#include <algorithm>
#include <memory>
#include <set>

namespace Tandry {

namespace {

// Takes the layers off every record's list; the records keep their used flags.
void DetachFromRecords(std::vector<PsdLayerInfo>& records, const std::set<QstFieldLayer*>& gone)
{
    // Matching layers are only removed from each record's attachedLayers, by pointer; they are not
    // deleted here.
    for (PsdLayerInfo& record : records)
        std::erase_if(record.attachedLayers, [&gone](QstFieldLayer* layer) { return gone.count(layer) != 0; });
}

bool IsLayerTag(const char* tag)
{
    // Only these tags make layers. OnClick and OnUse children are read by their own loaders.
    for (const char* kind : {"Image", "Anim", "Particles", "Text", "SeaBack"})
        if (std::string(tag) == kind)
            return true;
    return false;
}

} // namespace

// LoadSteps can stop partway with layers already made. This wrapper discards all of them, so a
// failed state holds no layers and no record points at them.
bool QstItemState::Load(XmlElement& element, QstScenePicture& picture, const std::string&)
{
    if (LoadSteps(element, picture))
        return true;
    DiscardLayers(picture.layers);
    return false;
}

bool QstItemState::LoadSteps(XmlElement& element, QstScenePicture& picture)
{
    const char* stateName = element.GetAttribute("name", true);
    if (stateName == nullptr)
        return false;
    name = stateName;
    if (name.empty())
        return element.ReportError("Empty state name not allowed");
    // no_hint is on for any value other than "unchecked", an empty value included.
    noHint = element.GetStringAttribute("no_hint", "unchecked") != "unchecked";
    // Only a present is_ignore_brect changes ignoreBounds: "1" turns it on and any other value
    // turns it off.
    if (element.HasAttribute("is_ignore_brect"))
        ignoreBounds = element.GetStringAttribute("is_ignore_brect", "") == "1";
    if (element.HasAttribute("hint_pos")) {
        std::vector<int> numbers;
        ParseIntList(numbers, element.GetStringAttribute("hint_pos", ""));
        // Numbers beyond the first two are ignored. Fewer than two are reported, but the load goes
        // on without a hint position.
        if (numbers.size() >= 2) {
            hasHintPos = true;
            hintX = numbers[0];
            hintY = numbers[1];
        } else {
            element.ReportError("Attribute \"hint_pos\" must hold two numbers");
        }
    }
    // A missing image or exit picture is reported without failing the load. Only layer children
    // and OnUse entries can fail it.
    LoadImageLayers(element, picture);
    LoadExitLayer(element, picture);
    if (!LoadLayerChildren(element, picture))
        return false;
    LoadOnClick(element);
    return LoadOnUses(element);
}

void QstItemState::LoadImageLayers(XmlElement& element, QstScenePicture& picture)
{
    const std::string image = element.GetStringAttribute("image", "");
    if (image.empty())
        return;
    for (PsdLayerInfo& record : picture.layers)
        if (record.name == image)
            layers.push_back(MakePictureLayer(record, picture.folder));
    // This is the first loader to fill layers, so an empty list here means no record matched.
    if (layers.empty())
        element.ReportError("Image \"" + image + "\" not found");
}

void QstItemState::LoadExitLayer(XmlElement& element, QstScenePicture& picture)
{
    const std::string exit = element.GetStringAttribute("exit", "");
    if (exit.empty())
        return;
    PsdLayerInfo* record = FindPsdLayer(picture.layers, exit);
    if (record == nullptr) {
        element.ReportError("Image for \"exit\" not found: \"" + exit + "\"");
        return;
    }
    exitLayer = MakePictureLayer(*record, picture.folder);
    // The exit layer is forced to load and is made visible whatever state the item is in.
    exitLayer->layer->data->forceLoad = true;
    exitLayer->SetVisible(true, false);
    layers.push_back(exitLayer);
}

bool QstItemState::LoadLayerChildren(XmlElement& element, QstScenePicture& picture)
{
    TiXmlElement* first = element.node != nullptr ? element.node->FirstChildElement() : nullptr;
    for (TiXmlElement* child = first; child != nullptr; child = child->NextSiblingElement()) {
        if (!IsLayerTag(child->Value()))
            continue;
        XmlElement handle = XmlElement::MakeChild(child, element);
        auto* itemLayer = new QstFieldItemLayer(MakeLayerForTag(child->Value()), this);
        float position[2] = {};
        if (!itemLayer->layer->data->Load(handle, picture, position, itemLayer)) {
            // Binding may have attached it before a later check failed.
            DetachFromRecords(picture.layers, {itemLayer});
            delete itemLayer;
            return false;
        }
        // Load writes the position into the array, and it is applied to the layer only after a
        // successful load.
        itemLayer->layer->x = position[0];
        itemLayer->layer->y = position[1];
        itemLayer->layer->Restart();
        layers.push_back(itemLayer);
    }
    return true;
}

void QstItemState::LoadOnClick(XmlElement& element)
{
    TiXmlElement* node = element.node != nullptr ? element.node->FirstChildElement("OnClick") : nullptr;
    if (node == nullptr)
        return;
    XmlElement handle = XmlElement::MakeChild(node, element);
    // The group is named "<item>.<state>_OnClick", for example "door.open_OnClick". ForEach
    // registers each action data through the owner, and the result of each registration is not
    // checked here.
    QstActionsGroupData* group = QstActionsGroupData::LoadNew(handle, owner->name + "." + name + "_OnClick");
    onClickGroup = group->name;
    group->ForEach(QstActionData::Visitor(owner, &QstItem::AddActionsGroup));
}

bool QstItemState::LoadOnUses(XmlElement& element)
{
    // Every target pair seen so far, so thousands of entries stay linear.
    std::set<std::pair<std::string, std::string>> targets;
    // count numbers every OnUse element in order, giving names such as "door.open_OnUse00" and
    // then "door.open_OnUse01".
    int count = 0;
    TiXmlElement* first = element.node != nullptr ? element.node->FirstChildElement("OnUse") : nullptr;
    for (TiXmlElement* node = first; node != nullptr; node = node->NextSiblingElement("OnUse"), ++count) {
        XmlElement handle = XmlElement::MakeChild(node, element);
        // The unique_ptr holds the group until every check has passed, so a failing entry deletes
        // its group without registering it.
        std::unique_ptr<QstActionsGroupData> group(QstActionsGroupData::LoadNew(
            handle, FormatString("%s.%s_OnUse%02d", owner->name.c_str(), name.c_str(), count)));
        QstOnUseEntry entry;
        entry.groupName = group->name;
        if (!handle.ReadStringAttribute("target_item", entry.targetItem))
            return false;
        // A target without a ':' gets the current scene's name as its prefix: "key" in scene
        // "hall" becomes "hall:key".
        if (entry.targetItem.find(':') == std::string::npos)
            entry.targetItem =
                (owner->listener != nullptr ? owner->listener->GetSceneName() : std::string()) + ":" + entry.targetItem;
        entry.noHint = handle.HasAttribute("no_hint");
        if (!handle.ReadStringAttribute("target_item_state", entry.targetItemState))
            return false;
        // The set is local to this call, so a duplicate target pair is refused only within this
        // one state.
        if (!targets.emplace(entry.targetItem, entry.targetItemState).second)
            return handle.ReportError("Found 2 equal OnUse actions\n(target_item=\"" + entry.targetItem +
                                      "\", target_item_state=\"" + entry.targetItemState + "\"");
        group.release()->ForEach(QstActionData::Visitor(owner, &QstItem::AddActionsGroup));
        onUseEntries.push_back(std::move(entry));
    }
    return true;
}

QstFieldItemLayer* QstItemState::MakePictureLayer(PsdLayerInfo& record, const std::string& folder)
{
    auto* data = new QstImageLayerData;
    data->SetFolderAndName(folder, record.name);
    auto* itemLayer = new QstFieldItemLayer(new QstImageLayer(data), this);
    float position[2] = {};
    // BindToPictureLayer writes the layer's position from the record, and the position is applied
    // just below.
    BindToPictureLayer(record, *data, position, itemLayer);
    itemLayer->layer->x = position[0];
    itemLayer->layer->y = position[1];
    return itemLayer;
}

void QstItemState::ShowLayers(bool immediately)
{
    for (QstFieldItemLayer* itemLayer : layers)
        itemLayer->layer->SetVisible(true, immediately);
}

void QstItemState::HideLayers(bool immediately)
{
    for (QstFieldItemLayer* itemLayer : layers)
        itemLayer->layer->SetVisible(false, immediately);
}

FloatRect QstItemState::GetBounds()
{
    // An ignored or empty state has a zero-sized rectangle, which leaves an item image of this
    // state at size 0x0.
    if (ignoreBounds || layers.empty())
        return FloatRect{};
    FloatRect bounds;
    for (size_t i = 0; i < layers.size(); ++i) {
        FloatRect rect = layers[i]->GetRect();
        float dx = 0.0f;
        float dy = 0.0f;
        layers[i]->GetDisplacement(dx, dy);
        rect.x += dx;
        rect.y += dy;
        // The first rectangle seeds the result rather than being united with a default rectangle.
        bounds = i == 0 ? rect : UnionFloatRect(bounds, rect);
    }
    return bounds;
}

void QstItemState::PrepareHint()
{
    // The flag is set first, so a state with noHint also counts as prepared, with an empty key.
    hintPrepared = true;
    hintKey.clear();
    if (noHint)
        return;
    QstScene* scene = GetScene();
    // A state qualifies when it has no click group, when its group reports a hint kind or needs
    // hint text, or when some item can be used on it.
    bool qualifies = onClickGroup.empty();
    if (!qualifies && scene != nullptr) {
        if (QstActionData* data = scene->FindActionsGroup(onClickGroup)) {
            bool found = false;
            std::string target;
            std::string sceneTarget;
            data->GetHintKind(scene->GetActionContext(), &target, &found, &sceneTarget);
            qualifies = found || data->NeedsHintText(scene->GetActionContext(), owner, this);
        }
    }
    qualifies = qualifies || !incomingUses.empty();
    if (!qualifies)
        return;
    // The key comes from the first layer that is enabled and visible to the mouse, as
    // "<scene>.<layer name>". It is kept only when the "Hint" section gives a non-empty string for
    // it.
    const auto clickable = std::find_if(layers.begin(), layers.end(), [](QstFieldItemLayer* itemLayer) {
        return !itemLayer->layer->data->disabled && itemLayer->layer->data->mouseVisible;
    });
    if (clickable == layers.end())
        return;
    const std::string sceneName = scene != nullptr ? scene->GetSceneName() : std::string();
    const std::string key = sceneName + "." + (*clickable)->layer->data->GetName();
    if (!GetLangString(key, GetLangTable(), L"Hint").empty())
        hintKey = key;
}

void QstItemState::ShowHint()
{
    // Preparation happens lazily on first use, and RefreshHints can force it again.
    if (!hintPrepared)
        PrepareHint();
    QstScene* scene = GetScene();
    if (hintKey.empty() || scene == nullptr)
        return;
    std::wstring text = GetLangString(hintKey, GetLangTable(), L"Hint");
    // The table's answer for a missing key: the key at least tells which.
    if (text == L"???")
        text = WidenString(hintKey);
    scene->ShowBubble(text, -1.0f);
}

void QstItemState::Click()
{
    bool hint = false;
    // With no click group, a click only shows the hint.
    if (onClickGroup.empty()) {
        hint = true;
    } else {
        QstScene* scene = GetScene();
        QstActionData* data = scene != nullptr ? scene->FindActionsGroup(onClickGroup) : nullptr;
        // The decision to show the hint is made before the group runs. The group itself runs kept
        // and started in either case.
        if (data != nullptr)
            hint = GroupKind(onClickGroup) == QstHintKind::None ||
                   data->NeedsHintText(scene->GetActionContext(), owner, this);
        owner->RunActionsGroup(owner, onClickGroup, true, true);
    }
    if (hint)
        ShowHint();
}

bool QstItemState::RunUse(const std::string& targetItem, const std::string& targetState)
{
    // The first matching entry runs. An entry with an empty target item or target state matches
    // any value. Entries whose group kind is None are skipped, so a later entry can still match.
    for (const QstOnUseEntry& entry : onUseEntries) {
        if (entry.groupName.empty())
            continue;
        if (!entry.targetItem.empty() && entry.targetItem != targetItem)
            continue;
        if (!entry.targetItemState.empty() && entry.targetItemState != targetState)
            continue;
        if (GroupKind(entry.groupName) == QstHintKind::None)
            continue;
        owner->RunActionsGroup(owner, entry.groupName, true, true);
        return true;
    }
    return false;
}

QstHintKind QstItemState::GetClickKind(std::string* text)
{
    if (!onClickGroup.empty()) {
        const QstHintKind kind = GroupKind(onClickGroup, text);
        if (kind != QstHintKind::None)
            return kind;
    }
    // Falls back to HintText only when PrepareHint found a key.
    if (!noHint && !hintKey.empty())
        return QstHintKind::HintText;
    return QstHintKind::None;
}

void QstItemState::CollectUseTargets(std::vector<QstUseTarget>& targets)
{
    for (const QstOnUseEntry& entry : onUseEntries) {
        if (entry.groupName.empty() || entry.targetItem.empty())
            continue;
        std::string text;
        const QstHintKind kind = GroupKind(entry.groupName, &text);
        // Only entries with a named target and a real action kind are collected. HintText and None
        // are left out.
        if (kind != QstHintKind::None && kind != QstHintKind::HintText)
            targets.push_back(QstUseTarget{entry.targetItem, entry.targetItemState, text, entry.noHint});
    }
}

void QstItemState::DiscardLayers(std::vector<PsdLayerInfo>& records)
{
    // The layers are detached from the records before deletion so no record keeps a pointer to a
    // deleted layer. exitLayer is one of these layers, so it is only cleared.
    DetachFromRecords(records, std::set<QstFieldLayer*>(layers.begin(), layers.end()));
    for (QstFieldItemLayer* itemLayer : layers)
        delete itemLayer;
    layers.clear();
    exitLayer = nullptr;
}

QstHintKind QstItemState::GroupKind(const std::string& groupName, std::string* text, std::string* sceneTarget)
{
    // Kinds write their targets without asking, so every caller hands them a place.
    std::string targetPlace;
    std::string sceneTargetPlace;
    return owner->GetGroupHintKind(owner, groupName, text != nullptr ? text : &targetPlace,
                                   sceneTarget != nullptr ? sceneTarget : &sceneTargetPlace);
}

QstScene* QstItemState::GetScene()
{
    return owner->GetScene();
}

} // namespace Tandry
