/*
 * Reads the sound name of a Sound action, reports it to hints as a change, and builds the running
 * action that plays it.
 */
#include "game/quest/actions/QstActionDataSound.h"

#include "game/quest/actions/QstActionSound.h"
#include "game/quest/xml/XmlElement.h"

namespace Tandry {

bool QstActionDataSound::Load(XmlElement& element)
{
    // The base's result is ignored. Reading sound_name decides the load.
    QstActionData::Load(element);
    return element.ReadStringAttribute("sound_name", soundName);
}

QstHintKind QstActionDataSound::GetHintKind(QstActionContext*, std::string*, bool* found, std::string*)
{
    return SingleKind(found, QstHintKind::Change);
}

QstAction* QstActionDataSound::CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker&)
{
    return new QstActionSound(context, owner, this);
}

} // namespace Tandry
