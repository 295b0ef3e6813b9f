// How items, item states and actions reach their scene without knowing it:
// the scene implements this, and every item keeps it as its listener.
#pragma once

#include "game/quest/actions/QstHintKind.h"

#include <string>

namespace Tandry {

class QstAction;
class QstActionData;
class QstItem;
class QstScene;

class QstItemListener {
public:
    virtual ~QstItemListener() = default;

    // Enters an action data under its name; false (reported) when the name is taken.
    virtual bool AddActionsGroup(QstActionData* data) = 0;
    // False when newName is taken or oldName is not an item's.
    virtual bool RenameItem(QstItem* item, const std::string& oldName, const std::string& newName) = 0;
    virtual bool IsItemNameFree(const std::string& name) = 0;
    // The runtime action of the data registered under name, made for owner;
    // kept among the running actions with keep (otherwise the caller owns
    // it) and started with start. Null when no data answers to the name.
    virtual QstAction* RunActionsGroup(QstItem* owner, const std::string& name, bool keep, bool start) = 0;
    // None for a name that is not registered.
    virtual QstHintKind GetGroupHintKind(QstItem* owner, const std::string& name, std::string* target,
                                         std::string* sceneTarget) = 0;
    virtual const std::string& GetSceneName() = 0;
    virtual QstScene* GetScene() = 0;
};

} // namespace Tandry
