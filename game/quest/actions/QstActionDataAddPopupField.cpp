/*
 * Loads a field name and makes a running action that opens it; its hint kind is OpenField with
 * that field as target.
 */
#include "game/quest/actions/QstActionDataAddPopupField.h"

#include "game/quest/actions/QstActionAddPopupField.h"
#include "game/quest/xml/XmlElement.h"

namespace Tandry {

bool QstActionDataAddPopupField::Load(XmlElement& element)
{
    QstActionData::Load(element);
    return element.ReadStringAttribute("field_name", fieldName);
}

QstHintKind QstActionDataAddPopupField::GetHintKind(QstActionContext*, std::string* target, bool* found, std::string*)
{
    // Copied as written, so a "<scene>:<field>" target keeps its scene part.
    if (target != nullptr)
        *target = fieldName;
    return SingleKind(found, QstHintKind::OpenField);
}

QstAction* QstActionDataAddPopupField::CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker&)
{
    return new QstActionAddPopupField(context, owner, this);
}

} // namespace Tandry
