/*
 * Reads a MsgBook's diary record id, reports it to hints as a change, and builds the running
 * action that adds the record when it starts.
 */
#include "game/quest/actions/QstActionDataMsgBook.h"

#include "game/quest/actions/QstActionMsgBook.h"
#include "game/quest/xml/XmlElement.h"

namespace Tandry {

bool QstActionDataMsgBook::Load(XmlElement& element)
{
    // The base's result is ignored. Success rests on reading record.
    QstActionData::Load(element);
    return element.ReadStringAttribute("record", record);
}

QstHintKind QstActionDataMsgBook::GetHintKind(QstActionContext*, std::string*, bool* found, std::string*)
{
    return SingleKind(found, QstHintKind::Change);
}

QstAction* QstActionDataMsgBook::CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker&)
{
    return new QstActionMsgBook(context, owner, this);
}

} // namespace Tandry
