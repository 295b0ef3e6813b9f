/*
 * Loads a ToHOG's win group from the element's children, its reward items and its level settings,
 * and reports a Hog hint. ForEach lets tree walks reach the win group. The running action reads
 * all of these from this data.
 */
#include "game/quest/actions/QstActionDataToHOG.h"

#include "game/quest/actions/QstActionToHOG.h"
#include "game/quest/xml/XmlElement.h"
#include "util/Format.h"

namespace Tandry {

bool QstActionDataToHOG::Load(XmlElement& element)
{
    QstActionData::Load(element);
    // The win group loads before the item list, and its result is not checked.
    winGroup.LoadChildren(element, name + "_WinHOG");
    items.clear();
    // Example: item1 and item2 set, with item3 missing or empty, gives two items.
    for (int number = 1;; ++number) {
        std::string itemName = element.GetStringAttribute(FormatString("item%d", number).c_str(), "");
        if (itemName.empty())
            break;
        items.push_back(std::move(itemName));
    }
    if (items.empty())
        return element.ReportError("No one item found (name=\"" + name + "\")");
    // If scene_name is missing, the load stops before no_to_pool and hog_item are read.
    if (!element.ReadStringAttribute("scene_name", sceneName))
        return false;
    noToPool = element.GetBoolAttribute("no_to_pool", false);
    return element.ReadStringAttribute("hog_item", hogItem);
}

QstHintKind QstActionDataToHOG::GetHintKind(QstActionContext*, std::string*, bool* found, std::string*)
{
    return SingleKind(found, QstHintKind::Hog);
}

void QstActionDataToHOG::ForEach(const Visitor& visit)
{
    visit(this);
    // Visitors see this data before its win group.
    winGroup.ForEach(visit);
}

QstAction* QstActionDataToHOG::CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker&)
{
    return new QstActionToHOG(context, owner, this);
}

} // namespace Tandry
