// "ToMovie": a cut-scene plays on its own board; when it ends, the group of
// the child element "OnDone" runs for the owner and the player goes on to
// "next_scene".
#pragma once

#include "game/quest/actions/QstActionData.h"
#include "game/quest/actions/QstNestedGroup.h"

#include <string>

namespace Tandry {

class QstActionDataToMovie : public QstActionData {
public:
    using QstActionData::QstActionData;

    bool Load(XmlElement& element) override;
    // Leave, or change when the movie is only shown with the hand cursor.
    QstHintKind GetHintKind(QstActionContext* context, std::string* target, bool* found,
                            std::string* sceneTarget) override;
    // This data, then the done group's tree.
    void ForEach(const Visitor& visit) override;
    QstAction* CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker& maker) override;

    std::string movieName;
    std::string nextScene;
    // The element has "hand_cursor", whatever its value.
    bool handCursor = false;
    QstNestedGroup doneGroup{*this};
};

} // namespace Tandry
