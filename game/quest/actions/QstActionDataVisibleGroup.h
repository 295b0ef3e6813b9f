// "ShowVisibleGroup" and "HideVisibleGroup": a named group of layers is shown
// or hidden in every field of the scene that has one, fading or at once.
// The two tags differ only in show, which their kinds set.
#pragma once

#include "game/quest/actions/QstActionData.h"

#include <string>

namespace Tandry {

class QstActionDataVisibleGroup : public QstActionData {
public:
    QstActionDataVisibleGroup(const std::string& defaultName, bool shows) : QstActionData(defaultName), show(shows) {}

    bool Load(XmlElement& element) override;
    QstHintKind GetHintKind(QstActionContext* context, std::string* target, bool* found,
                            std::string* sceneTarget) override;
    QstAction* CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker& maker) override;

    std::string groupName;
    bool immediately = false;
    const bool show;
};

} // namespace Tandry
