/*
 * Loads a ToMovie's movie, next scene, cursor flag and the group of its OnDone child. Hints point
 * at the movie's board, and ForEach walks the done group after this data.
 */
#include "game/quest/actions/QstActionDataToMovie.h"

#include "game/quest/actions/QstActionToMovie.h"
#include "game/quest/xml/XmlElement.h"

#include <tinyxml.h>

namespace Tandry {

bool QstActionDataToMovie::Load(XmlElement& element)
{
    QstActionData::Load(element);
    if (!element.ReadStringAttribute("movie_name", movieName) || !element.ReadStringAttribute("next_scene", nextScene))
        return false;
    // Presence alone sets the flag, so hand_cursor="0" still turns it on.
    handCursor = element.HasAttribute("hand_cursor");
    // Only the first OnDone child is used. With no node at all, the same missing-tag error is
    // reported.
    TiXmlElement* onDone = element.node != nullptr ? element.node->FirstChildElement("OnDone") : nullptr;
    if (onDone == nullptr)
        return element.ReportError("Tag OnDone not found");
    // The handle is made with the parent element passed along, and the group then loads from it
    // under a name built from this action's name.
    XmlElement handle = XmlElement::MakeChild(onDone, element);
    doneGroup.LoadElement(handle, name + "_OnDone");
    return true;
}

QstHintKind QstActionDataToMovie::GetHintKind(QstActionContext*, std::string*, bool* found, std::string* sceneTarget)
{
    // For movie_name "intro" the scene target is "movie_intro". Callers may pass null to skip it.
    if (sceneTarget != nullptr)
        *sceneTarget = "movie_" + movieName;
    return SingleKind(found, handCursor ? QstHintKind::Change : QstHintKind::Leave);
}

void QstActionDataToMovie::ForEach(const Visitor& visit)
{
    visit(this);
    doneGroup.ForEach(visit);
}

QstAction* QstActionDataToMovie::CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker&)
{
    return new QstActionToMovie(context, owner, this);
}

} // namespace Tandry
