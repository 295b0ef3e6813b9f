// "RemovePopupField": the close-up field opened last closes.
#pragma once

#include "game/quest/actions/QstActionData.h"

#include <string>

namespace Tandry {

// Does not override Load, because this action reads no attributes of its own.
class QstActionDataRemovePopupField : public QstActionData {
public:
    using QstActionData::QstActionData;

    // Always reports a change.
    QstHintKind GetHintKind(QstActionContext* context, std::string* target, bool* found,
                            std::string* sceneTarget) override;
    // The maker is unused; this action has no children.
    QstAction* CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker& maker) override;
};

} // namespace Tandry
