// "SetState": puts an item (the owner when "item" is absent) into a named
// state, at once or fading, and can redraw its picture in the inventory.
#pragma once

#include "game/quest/actions/QstActionData.h"

#include <string>

namespace Tandry {

class QstActionDataSetState : public QstActionData {
public:
    using QstActionData::QstActionData;

    bool Load(XmlElement& element) override;
    QstHintKind GetHintKind(QstActionContext* context, std::string* target, bool* found,
                            std::string* sceneTarget) override;
    QstAction* CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker& maker) override;

    // Empty for the owner.
    std::string item;
    std::string newState;
    bool immediately = false;
    bool updatePool = false;
};

} // namespace Tandry
