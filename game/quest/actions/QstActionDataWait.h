// "Wait": how a script orders things in time. Its child elements form its
// end group, which starts once "time" seconds have passed; the Wait is done
// when that group is.
#pragma once

#include "game/quest/actions/QstActionData.h"
#include "game/quest/actions/QstNestedGroup.h"

#include <string>

namespace Tandry {

class QstActionDataWait : public QstActionData {
public:
    using QstActionData::QstActionData;

    // The end group is named after the action + "_WaitEnd", whatever the
    // element's "name"; then "time".
    bool Load(XmlElement& element) override;
    // The end group's kind; found stays cleared.
    QstHintKind GetHintKind(QstActionContext* context, std::string* target, bool* found,
                            std::string* sceneTarget) override;
    // This data, then the end group's tree.
    void ForEach(const Visitor& visit) override;
    QstAction* CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker& maker) override;

    // Seconds.
    float time = 0.0f;
    QstNestedGroup endGroup{*this};
};

} // namespace Tandry
