/*
 * Holds the optional actions group loaded from inside an action's element. Each load replaces the
 * previous group and frees it, unless the owning action is already kept by the scene.
 */
#include "game/quest/actions/QstNestedGroup.h"

#include "game/quest/actions/QstActionsGroupData.h"

namespace Tandry {

QstNestedGroup::~QstNestedGroup()
{
    Replace(nullptr);
}

void QstNestedGroup::Replace(QstActionsGroupData* group)
{
    // Once the scene keeps the action, the group is the scene's, so only the pointer is dropped.
    if (!mAction.IsKeptByScene())
        delete mGroup;
    mGroup = group;
}

void QstNestedGroup::LoadChildren(XmlElement& element, const std::string& groupName)
{
    auto* group = new QstActionsGroupData(groupName);
    // A failure inside has been reported; the action keeps what loaded.
    group->LoadEntries(element);
    Replace(group);
}

void QstNestedGroup::LoadElement(XmlElement& element, const std::string& groupName)
{
    Replace(QstActionsGroupData::LoadNew(element, groupName));
}

void QstNestedGroup::ForEach(const QstActionData::Visitor& visit)
{
    if (mGroup != nullptr)
        mGroup->ForEach(visit);
}

const std::string& QstNestedGroup::Name() const
{
    // A static empty string, so the returned reference stays valid when there is no group.
    static const std::string kNone;
    return mGroup != nullptr ? mGroup->name : kNone;
}

} // namespace Tandry
