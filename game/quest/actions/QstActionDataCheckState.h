// "CheckState": an actions group that runs only while items are in given
// states: "item1"/"state1", "item2"/"state2", ... An item that cannot be
// found, or has no state, counts as holding.
#pragma once

#include "game/quest/actions/QstActionsGroupData.h"

#include <string>
#include <vector>

namespace Tandry {

class QstActionDataCheckState : public QstActionsGroupData {
public:
    struct Condition {
        // Any reference the scene resolves, also "<scene>:<item>".
        std::string item;
        std::string state;
    };

    using QstActionsGroupData::QstActionsGroupData;

    // The group's part (a failure there is reported and not passed on), then
    // the conditions up to the first number with neither attribute; at
    // least one, and never one attribute of a pair without the other.
    bool Load(XmlElement& element) override;
    // The group's kind while the conditions hold, else none; found is set.
    QstHintKind GetHintKind(QstActionContext* context, std::string* target, bool* found,
                            std::string* sceneTarget) override;
    QstAction* CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker& maker) override;

    std::vector<Condition> conditions;
};

} // namespace Tandry
