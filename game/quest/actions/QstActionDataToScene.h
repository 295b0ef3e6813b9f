// "ToScene": the player leaves for another scene on a new game board.
#pragma once

#include "game/quest/actions/QstActionData.h"

#include <string>

namespace Tandry {

class QstActionDataToScene : public QstActionData {
public:
    using QstActionData::QstActionData;

    bool Load(XmlElement& element) override;
    QstHintKind GetHintKind(QstActionContext* context, std::string* target, bool* found,
                            std::string* sceneTarget) override;
    void CollectSceneRefs(std::set<std::string>& sceneNames) override;
    QstAction* CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker& maker) override;

    std::string sceneName;
};

} // namespace Tandry
