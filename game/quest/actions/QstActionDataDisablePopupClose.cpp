/*
 * Reads the field a DisablePopupClose targets, reports it to hints as a change, and builds the
 * running action, which takes the field name from this data when it starts.
 */
#include "game/quest/actions/QstActionDataDisablePopupClose.h"

#include "game/quest/actions/QstActionDisablePopupClose.h"
#include "game/quest/xml/XmlElement.h"

namespace Tandry {

bool QstActionDataDisablePopupClose::Load(XmlElement& element)
{
    // The base's result is ignored. The load's result is that of reading field_name.
    QstActionData::Load(element);
    return element.ReadStringAttribute("field_name", fieldName);
}

QstHintKind QstActionDataDisablePopupClose::GetHintKind(QstActionContext*, std::string*, bool* found, std::string*)
{
    return SingleKind(found, QstHintKind::Change);
}

QstAction* QstActionDataDisablePopupClose::CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker&)
{
    return new QstActionDisablePopupClose(context, owner, this);
}

} // namespace Tandry
