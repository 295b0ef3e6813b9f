/*
 * Reads a MsgBubble's text key and reports a change for hints. An item's own hint text is asked
 * for only when the key is empty, since the running action then shows no bubble.
 */
#include "game/quest/actions/QstActionDataMsgBubble.h"

#include "game/quest/actions/QstActionMsgBubble.h"
#include "game/quest/xml/XmlElement.h"

namespace Tandry {

bool QstActionDataMsgBubble::Load(XmlElement& element)
{
    QstActionData::Load(element);
    return element.ReadStringAttribute("text", text);
}

QstHintKind QstActionDataMsgBubble::GetHintKind(QstActionContext*, std::string*, bool* found, std::string*)
{
    return SingleKind(found, QstHintKind::Change);
}

// The answer rests on text alone; the arguments are unused.
bool QstActionDataMsgBubble::NeedsHintText(QstActionContext*, QstItem*, QstItemState*)
{
    return text.empty();
}

QstAction* QstActionDataMsgBubble::CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker&)
{
    return new QstActionMsgBubble(context, owner, this);
}

} // namespace Tandry
