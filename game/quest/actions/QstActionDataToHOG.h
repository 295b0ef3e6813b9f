// "ToHOG": starts a hidden-object game. When it is won, its win group (the
// element's own children) runs for the owner and the listed items go into
// the inventory unless "no_to_pool".
#pragma once

#include "game/quest/actions/QstActionData.h"
#include "game/quest/actions/QstNestedGroup.h"

#include <string>
#include <vector>

namespace Tandry {

class QstActionDataToHOG : public QstActionData {
public:
    using QstActionData::QstActionData;

    // The win group is named after the action + "_WinHOG", whatever the
    // element's "name"; then "item1", "item2", ... up to the first missing or
    // empty one (at least one), "scene_name", "no_to_pool", "hog_item".
    bool Load(XmlElement& element) override;
    QstHintKind GetHintKind(QstActionContext* context, std::string* target, bool* found,
                            std::string* sceneTarget) override;
    // This data, then the win group's tree.
    void ForEach(const Visitor& visit) override;
    QstAction* CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker& maker) override;

    QstNestedGroup winGroup{*this};
    std::vector<std::string> items;
    // The hidden-object level.
    std::string sceneName;
    bool noToPool = false;
    std::string hogItem;
};

} // namespace Tandry
