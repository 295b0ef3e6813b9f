/*
 * Loads an actions group from XML into ordered entries. Each entry either owns inline action data
 * or is a by-name reference made from UseAction. Hint queries walk both kinds of entry, and
 * references are looked up in the scene's registry under its expansion-path scope. At run time
 * CreateAction builds a QstActionsGroup and makes every child, inline ones included, through the
 * group maker by the entry's name.
 */
#include "game/quest/actions/QstActionsGroupData.h"

#include "game/quest/actions/QstActionsGroup.h"
#include "game/quest/actions/QstActionContext.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/xml/XmlElement.h"
#include "util/Format.h"

#include <tinyxml.h>

#include <cstring>

namespace Tandry {

namespace {

// Calls use with the data registered under name when the scene's expansion
// guard lets the name be expanded here; a name it refuses counts, like one
// that is not registered, as nothing.
template <typename Use>
void WithReference(QstActionContext* context, const std::string& name, Use use)
{
    // A null context or scene, or a name that is not registered, gives no call.
    QstScene* scene = context != nullptr ? context->scene : nullptr;
    QstActionData* data = scene != nullptr ? scene->FindActionsGroup(name) : nullptr;
    if (data == nullptr)
        return;
    // The scope is held while use runs; when the scope is not entered, use is skipped.
    const QstExpansionPath::Scope scope(scene->GetExpansionPath(), name);
    if (scope.Entered())
        use(*data);
}

} // namespace

QstActionsGroupData::~QstActionsGroupData()
{
    // Once the scene keeps this group, the group deletes nothing. Before that it deletes entry
    // data the scene does not keep. Reference entries hold null and are skipped.
    if (IsKeptByScene())
        return;
    for (const Entry& entry : mEntries)
        if (entry.data != nullptr && !entry.data->IsKeptByScene())
            delete entry.data;
}

QstActionsGroupData* QstActionsGroupData::LoadNew(XmlElement& element, const std::string& groupName)
{
    // The group is returned even when Load fails, with whatever entries loaded before the failure.
    auto* group = new QstActionsGroupData(groupName);
    group->Load(element);
    return group;
}

bool QstActionsGroupData::Load(XmlElement& element)
{
    // The base Load's result is ignored; only the entries decide the result.
    QstActionData::Load(element);
    return LoadEntries(element);
}

bool QstActionsGroupData::LoadEntries(XmlElement& element)
{
    // unnamed counts the children that kept their default name, so the defaults run name_00,
    // name_01 and so on.
    int unnamed = 0;
    TiXmlElement* first = element.node != nullptr ? element.node->FirstChildElement() : nullptr;
    for (TiXmlElement* child = first; child != nullptr; child = child->NextSiblingElement()) {
        XmlElement handle = XmlElement::MakeChild(child, element);
        if (std::strcmp(child->Value(), "UseAction") == 0) {
            std::string reference;
            // A UseAction without a name stops the whole load; entries already pushed stay.
            if (!handle.ReadStringAttribute("name", reference))
                return false;
            mEntries.push_back(Entry{reference, nullptr});
            continue;
        }
        // For a group OnClick with two unnamed actions before this one, the default is OnClick_02.
        // An action that takes its own name keeps that number free for the next unnamed one.
        const std::string defaultName = FormatString("%s_%02d", name.c_str(), unnamed);
        QstActionData* data = CreateFromTag(child->Value(), defaultName);
        // A tag for which CreateFromTag gives no data is skipped without failing the load.
        if (data == nullptr)
            continue;
        // No entry owns this data yet, so it is freed here before the load stops.
        if (!data->Load(handle)) {
            delete data;
            return false;
        }
        if (data->name == defaultName)
            ++unnamed;
        mEntries.push_back(Entry{data->name, data});
    }
    return true;
}

// Leave or Hog from any entry returns at once. Otherwise OpenField wins over Change, and Change
// wins over None: entries giving Change and then OpenField give OpenField.
QstHintKind QstActionsGroupData::GetHintKind(QstActionContext* context, std::string* target, bool* found,
                                             std::string* sceneTarget)
{
    bool anyOpenField = false;
    bool anyChange = false;
    for (const Entry& entry : mEntries) {
        bool childFound = false;
        QstHintKind kind = QstHintKind::None;
        if (entry.data != nullptr)
            kind = entry.data->GetHintKind(context, target, &childFound, sceneTarget);
        else
            WithReference(context, entry.name, [&](QstActionData& data) {
                kind = data.GetHintKind(context, target, &childFound, sceneTarget);
            });
        // found is only ever set to true, so the caller's value stands when no entry finds
        // anything.
        if (childFound && found != nullptr)
            *found = true;
        if (kind == QstHintKind::Leave || kind == QstHintKind::Hog)
            return kind;
        anyOpenField = anyOpenField || kind == QstHintKind::OpenField;
        anyChange = anyChange || kind == QstHintKind::Change;
    }
    return anyOpenField ? QstHintKind::OpenField : anyChange ? QstHintKind::Change : QstHintKind::None;
}

void QstActionsGroupData::ForEach(const Visitor& visit)
{
    // Visits this group first and then goes depth-first into inline entries; reference entries are
    // not followed.
    visit(this);
    for (const Entry& entry : mEntries)
        if (entry.data != nullptr)
            entry.data->ForEach(visit);
}

void QstActionsGroupData::CollectSceneRefs(std::set<std::string>& sceneNames)
{
    // Only inline entries add scene names; referenced groups are not followed.
    for (const Entry& entry : mEntries)
        if (entry.data != nullptr)
            entry.data->CollectSceneRefs(sceneNames);
}

QstAction* QstActionsGroupData::CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker& maker)
{
    auto* group = new QstActionsGroup(context, owner, this);
    AddChildren(*group, owner, maker);
    return group;
}

void QstActionsGroupData::AddChildren(QstActionsGroup& group, QstItem* owner, const QstGroupMaker& maker)
{
    // Every entry, inline or reference, is made by name through maker. An entry the maker cannot
    // make is left out, so the group may start with fewer children than entries.
    for (const Entry& entry : mEntries)
        if (QstAction* child = maker(owner, entry.name, false, false))
            group.AddChild(child);
}

bool QstActionsGroupData::NeedsHintText(QstActionContext* context, QstItem* item, QstItemState* state)
{
    // True as soon as any entry, inline or referenced, needs a hint text; false for a group with
    // no entries.
    for (const Entry& entry : mEntries) {
        bool needs = false;
        if (entry.data != nullptr)
            needs = entry.data->NeedsHintText(context, item, state);
        else
            WithReference(context, entry.name,
                          [&](QstActionData& data) { needs = data.NeedsHintText(context, item, state); });
        if (needs)
            return true;
    }
    return false;
}

} // namespace Tandry
