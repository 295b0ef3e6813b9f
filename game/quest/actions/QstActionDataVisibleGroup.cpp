/*
 * Loading and building are shared by ShowVisibleGroup and HideVisibleGroup. The group name and the
 * immediate flag are read here, while show comes from the constructor, not from the element.
 */
#include "game/quest/actions/QstActionDataVisibleGroup.h"

#include "game/quest/actions/QstActionVisibleGroup.h"
#include "game/quest/xml/XmlElement.h"

namespace Tandry {

bool QstActionDataVisibleGroup::Load(XmlElement& element)
{
    QstActionData::Load(element);
    // A missing group_name stops the load before is_immediately is read, and is_immediately
    // defaults to false.
    if (!element.ReadStringAttribute("group_name", groupName))
        return false;
    immediately = element.GetBoolAttribute("is_immediately", false);
    return true;
}

QstHintKind QstActionDataVisibleGroup::GetHintKind(QstActionContext*, std::string*, bool* found, std::string*)
{
    return SingleKind(found, QstHintKind::Change);
}

QstAction* QstActionDataVisibleGroup::CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker&)
{
    return new QstActionVisibleGroup(context, owner, this);
}

} // namespace Tandry
