/*
 * Loads the numbered item/state pairs of a CheckState, passes hint queries on to the group only
 * while the context is satisfied with this data, and builds a check action that carries the
 * group's children. Load must fill conditions first, since IsSatisfied receives this data.
 */
#include "game/quest/actions/QstActionDataCheckState.h"

#include "game/quest/actions/QstActionCheckState.h"
#include "game/quest/actions/QstActionContext.h"
#include "game/quest/xml/XmlElement.h"
#include "util/Format.h"

namespace Tandry {

bool QstActionDataCheckState::Load(XmlElement& element)
{
    QstActionsGroupData::Load(element);
    // Cleared first, so loading a second time does not append to the pairs of an earlier load.
    conditions.clear();
    // Example: item1/state1 and item2/state2 set, with both item3 and state3 absent, gives two
    // conditions. With item1 and then item3 but no item2, the loop stops at 2 and item3 is never
    // read.
    for (int number = 1;; ++number) {
        const std::string itemKey = FormatString("item%d", number);
        const std::string stateKey = FormatString("state%d", number);
        // An attribute given as an empty string reads the same as a missing one.
        Condition condition{element.GetStringAttribute(itemKey.c_str(), ""),
                            element.GetStringAttribute(stateKey.c_str(), "")};
        if (condition.item.empty() && condition.state.empty())
            break;
        if (condition.item.empty() || condition.state.empty()) {
            // The empty attribute is named first and its filled partner second. For example, item2
            // set without state2 reports "state2" and then "item2".
            const std::string& empty = condition.item.empty() ? itemKey : stateKey;
            const std::string& set = condition.item.empty() ? stateKey : itemKey;
            return element.ReportError("Attribute \"" + empty + "\" can't be void string when \"" + set +
                                       "\" found (name=\"" + name + "\")");
        }
        conditions.push_back(std::move(condition));
    }
    if (conditions.empty())
        return element.ReportError("No one condition found (name=\"" + name + "\")");
    return true;
}

QstHintKind QstActionDataCheckState::GetHintKind(QstActionContext* context, std::string* target, bool* found,
                                                 std::string* sceneTarget)
{
    // found is true even when the conditions fail and None comes back.
    if (found != nullptr)
        *found = true;
    // Without a context the conditions go unchecked and the group's kind is returned.
    if (context != nullptr && !context->IsSatisfied(*this))
        return QstHintKind::None;
    return QstActionsGroupData::GetHintKind(context, target, found, sceneTarget);
}

QstAction* QstActionDataCheckState::CreateAction(QstActionContext* context, QstItem* owner,
                                                 const QstGroupMaker& maker)
{
    auto* check = new QstActionCheckState(context, owner, this);
    // Children are added after the check exists, so they attach to it, and they are built through
    // maker.
    AddChildren(*check, owner, maker);
    return check;
}

} // namespace Tandry
