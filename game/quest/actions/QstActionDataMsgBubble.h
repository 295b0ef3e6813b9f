// "MsgBubble": the current scene shows a speech bubble with a text of the
// language table's "MsgBubble" section. An empty text shows none and lets
// the item state show its own hint text.
#pragma once

#include "game/quest/actions/QstActionData.h"

#include <string>

namespace Tandry {

class QstActionDataMsgBubble : public QstActionData {
public:
    using QstActionData::QstActionData;

    bool Load(XmlElement& element) override;
    QstHintKind GetHintKind(QstActionContext* context, std::string* target, bool* found,
                            std::string* sceneTarget) override;
    bool NeedsHintText(QstActionContext* context, QstItem* item, QstItemState* state) override;
    QstAction* CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker& maker) override;

    // A key of [MsgBubble].
    std::string text;
};

} // namespace Tandry
