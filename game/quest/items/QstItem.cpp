/*
 * An item owns a map of its state objects keyed by name and keeps a pointer to the current one.
 * Load reads the item's name and its State children, adds an "off" state when the file gives none,
 * picks the start state and leaves only that state's layers shown; SetState later switches the
 * shown layers from one state to another. Action-group and scene queries go to the listener, and
 * with a null listener they answer false, null or None. A failed load discards every layer that
 * its states bound to the picture's records.
 */
#include "game/quest/items/QstItem.h"

#include "game/quest/items/QstItemListener.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/xml/QstScenePicture.h"
#include "game/quest/xml/XmlElement.h"

#include <tinyxml.h>

namespace Tandry {

QstItem::QstItem(QstItemListener* itemListener, const std::string& itemName) : listener(itemListener)
{
    SetName(itemName);
}

QstItem::~QstItem()
{
    // The map holds raw owning pointers, so each state is deleted here.
    for (const auto& [stateName, state] : states)
        delete state;
}

bool QstItem::AddActionsGroup(QstActionData* data)
{
    return listener != nullptr && listener->AddActionsGroup(data);
}

QstAction* QstItem::RunActionsGroup(QstItem* owner, const std::string& groupName, bool keep, bool start)
{
    return listener != nullptr ? listener->RunActionsGroup(owner, groupName, keep, start) : nullptr;
}

QstHintKind QstItem::GetGroupHintKind(QstItem* owner, const std::string& groupName, std::string* target,
                                      std::string* sceneTarget)
{
    if (listener == nullptr)
        return QstHintKind::None;
    return listener->GetGroupHintKind(owner, groupName, target, sceneTarget);
}

bool QstItem::RenameState(QstItemState* state, const std::string& oldName, const std::string& newName)
{
    // Fails with no change when newName is taken or oldName is absent. Renaming a state to its own
    // name therefore fails, because the new name is taken.
    if (states.count(newName) != 0 || states.count(oldName) == 0)
        return false;
    states.erase(oldName);
    states[newName] = state;
    return true;
}

bool QstItem::IsStateNameFree(const std::string& stateName)
{
    return states.count(stateName) == 0;
}

void QstItem::SetName(const std::string& itemName)
{
    name = itemName;
    // Without a listener the reference is ":" followed by the name.
    reference = (listener != nullptr ? listener->GetSceneName() : std::string()) + ":" + name;
}

bool QstItem::Load(XmlElement& element, QstScenePicture& picture, const std::string& mask)
{
    const char* itemName = element.GetAttribute("name", true);
    if (itemName == nullptr)
        return false;
    SetName(itemName);
    // SetName has already run, so an item rejected here still keeps its empty name.
    if (name.empty())
        return element.ReportError("Empty item name not allowed");
    TiXmlElement* first = element.node != nullptr ? element.node->FirstChildElement("State") : nullptr;
    for (TiXmlElement* child = first; child != nullptr; child = child->NextSiblingElement("State")) {
        XmlElement handle = XmlElement::MakeChild(child, element);
        auto* state = new QstItemState(this);
        // A state that fails has taken back its own layers.
        if (!state->Load(handle, picture, mask)) {
            delete state;
            // This also discards the layers of states from earlier children that already went into
            // the map.
            DiscardLayers(picture.layers);
            return false;
        }
        // A state with a duplicate name never enters the map, so its own layers are discarded
        // separately before those of the mapped states.
        if (!states.emplace(state->name, state).second) {
            handle.ReportError("State \"" + state->name + "\" already exists");
            state->DiscardLayers(picture.layers);
            delete state;
            DiscardLayers(picture.layers);
            return false;
        }
    }
    // Every loaded item gets an "off" state, created empty when missing, so currentState is never
    // null after a successful load.
    if (states.count("off") == 0) {
        auto* off = new QstItemState(this);
        off->name = "off";
        states["off"] = off;
    }
    const std::string start = element.GetStringAttribute("start_state", "");
    if (!start.empty()) {
        const auto found = states.find(start);
        if (found == states.end()) {
            DiscardLayers(picture.layers);
            return element.ReportError("Start state \"" + start + "\" not found in item states");
        }
        currentState = found->second;
    } else {
        // Without start_state the item starts in "normal" if it has one, otherwise in "off".
        const auto normal = states.find("normal");
        currentState = normal != states.end() ? normal->second : states["off"];
    }
    startState = currentState->name;
    // All other states are hidden and then the chosen one is shown, both immediately, so the item
    // starts out drawn in one state only.
    for (const auto& [stateName, state] : states)
        if (state != currentState)
            state->HideLayers(true);
    currentState->ShowLayers(true);
    return true;
}

QstItemState* QstItem::FindState(const std::string& stateName)
{
    // An empty name stands for the current state, which may still be null before Load.
    if (stateName.empty() || (currentState != nullptr && currentState->name == stateName))
        return currentState;
    const auto found = states.find(stateName);
    return found != states.end() ? found->second : nullptr;
}

bool QstItem::SetState(const std::string& stateName, bool immediately)
{
    const auto found = states.find(stateName);
    if (found == states.end())
        return false;
    // Switching to the state already current counts as success and touches no layers.
    if (currentState == found->second)
        return true;
    if (currentState != nullptr)
        currentState->HideLayers(immediately);
    currentState = found->second;
    currentState->ShowLayers(immediately);
    return true;
}

void QstItem::PrepareHints()
{
    for (const auto& [stateName, state] : states)
        state->PrepareHint();
}

void QstItem::RefreshHints()
{
    for (const auto& [stateName, state] : states)
        state->hintPrepared = false;
    PrepareHints();
}

void QstItem::DiscardLayers(std::vector<PsdLayerInfo>& records)
{
    for (const auto& [stateName, state] : states)
        state->DiscardLayers(records);
}

QstScene* QstItem::GetScene()
{
    return listener != nullptr ? listener->GetScene() : nullptr;
}

} // namespace Tandry
