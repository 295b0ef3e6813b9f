// "AddProgress": the player's story progress grows by one step and the
// profile is saved.
#pragma once

#include "game/quest/actions/QstActionData.h"

#include <string>

namespace Tandry {

class QstActionDataAddProgress : public QstActionData {
public:
    using QstActionData::QstActionData;

    QstHintKind GetHintKind(QstActionContext* context, std::string* target, bool* found,
                            std::string* sceneTarget) override;
    QstAction* CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker& maker) override;
};

} // namespace Tandry
