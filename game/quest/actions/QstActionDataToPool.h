// "ToPool": an item (the owner when "item" is absent) goes into the inventory
// in a new state, flying into the bar from where it was, from another item or
// from a point. With "dst_item" it keeps the place it already has there.
#pragma once

#include "game/quest/actions/QstActionData.h"

#include <string>

namespace Tandry {

class QstActionDataToPool : public QstActionData {
public:
    using QstActionData::QstActionData;

    bool Load(XmlElement& element) override;
    QstHintKind GetHintKind(QstActionContext* context, std::string* target, bool* found,
                            std::string* sceneTarget) override;
    QstAction* CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker& maker) override;

    // Empty for the owner.
    std::string item;
    std::string newState;
    // Only whether it is empty counts: a destination is the item itself.
    std::string dstItem;
    std::string flyFromItem;
    float flyFromX = 0.0f;
    float flyFromY = 0.0f;
    bool hasFlyFromPos = false;
    bool noFly = false;
};

} // namespace Tandry
