// "AddParticles": a named effect starts in the global effects layer, at "pos"
// or where the mouse was last seen, and plays out there on its own.
#pragma once

#include "game/quest/actions/QstActionData.h"

#include <string>

namespace Tandry {

class QstActionDataAddParticles : public QstActionData {
public:
    using QstActionData::QstActionData;

    bool Load(XmlElement& element) override;
    QstHintKind GetHintKind(QstActionContext* context, std::string* target, bool* found,
                            std::string* sceneTarget) override;
    QstAction* CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker& maker) override;

    std::string particlesName;
    int x = 0;
    int y = 0;
    bool hasPos = false;
};

} // namespace Tandry
