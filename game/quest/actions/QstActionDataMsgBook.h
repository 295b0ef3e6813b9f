// "MsgBook": a record is added to the diary of the current scene's cluster.
#pragma once

#include "game/quest/actions/QstActionData.h"

#include <string>

namespace Tandry {

class QstActionDataMsgBook : public QstActionData {
public:
    using QstActionData::QstActionData;

    bool Load(XmlElement& element) override;
    QstHintKind GetHintKind(QstActionContext* context, std::string* target, bool* found,
                            std::string* sceneTarget) override;
    QstAction* CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker& maker) override;

    // A diary record id.
    std::string record;
};

} // namespace Tandry
