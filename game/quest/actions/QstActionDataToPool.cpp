/*
 * Loads a ToPool's target item, its new state and the optional places it flies from, reports a
 * change for hints, and builds the running action that reads them.
 */
#include "game/quest/actions/QstActionDataToPool.h"

#include "game/quest/actions/QstActionToPool.h"
#include "game/quest/xml/XmlElement.h"
#include "util/StringUtils.h"

namespace Tandry {

bool QstActionDataToPool::Load(XmlElement& element)
{
    QstActionData::Load(element);
    if (!ReadItemReference(element, item) || !element.ReadStringAttribute("new_state", newState))
        return false;
    // Optional; an absent attribute gives an empty string.
    dstItem = element.GetStringAttribute("dst_item", "");
    flyFromItem = element.GetStringAttribute("fly_from_item", "");
    // The value is split at its first comma, so "120,45" gives 120 and 45. hasFlyFromPos marks it
    // as given, so a point at 0,0 is still told apart from none.
    if (const char* pos = element.GetAttribute("fly_from_pos", false)) {
        hasFlyFromPos = true;
        const auto [x, y] = SplitAtFirstComma(pos);
        flyFromX = ReadXmlFloat(x.c_str());
        flyFromY = ReadXmlFloat(y.c_str());
    }
    noFly = element.GetBoolAttribute("no_fly", false);
    return true;
}

QstHintKind QstActionDataToPool::GetHintKind(QstActionContext*, std::string*, bool* found, std::string*)
{
    return SingleKind(found, QstHintKind::Change);
}

QstAction* QstActionDataToPool::CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker&)
{
    return new QstActionToPool(context, owner, this);
}

} // namespace Tandry
