// One thing of a scene the player can see, click, take or use: a door, a key
// on a shelf, an object in the inventory. It is always in exactly one of its
// named states, whose layers draw it and whose groups its clicks and uses
// run. States reach their scene only through the item's listener.
#pragma once

#include "game/quest/actions/QstHintKind.h"

#include <map>
#include <string>
#include <vector>

namespace Tandry {

class QstAction;
class QstActionData;
class QstItemListener;
class QstItemState;
class QstScene;
class XmlElement;
struct PsdLayerInfo;
struct QstScenePicture;

class QstItem {
public:
    QstItem(QstItemListener* itemListener, const std::string& itemName);
    QstItem(const QstItem&) = delete;
    QstItem& operator=(const QstItem&) = delete;
    // Deletes the states, not their layers.
    virtual ~QstItem();

    // The first three go to the listener unchanged.
    virtual bool AddActionsGroup(QstActionData* data);
    virtual QstAction* RunActionsGroup(QstItem* owner, const std::string& groupName, bool keep, bool start);
    virtual QstHintKind GetGroupHintKind(QstItem* owner, const std::string& groupName, std::string* target,
                                         std::string* sceneTarget);
    // Re-enters a state under newName; the state's own name is the caller's.
    virtual bool RenameState(QstItemState* state, const std::string& oldName, const std::string& newName);
    virtual bool IsStateNameFree(const std::string& stateName);

    // Stores the name and rebuilds the reference "<scene>:<name>".
    void SetName(const std::string& itemName);
    // Reads an "Item" element. A failed load has taken back every field
    // layer its states made from the picture's records and deleted them.
    bool Load(XmlElement& element, QstScenePicture& picture, const std::string& mask);
    // "" or the current name: the current state; else that state or null.
    QstItemState* FindState(const std::string& stateName);
    // False for an unknown name; layers switch with the given immediately.
    bool SetState(const std::string& stateName, bool immediately);
    void PrepareHints();
    // After a language change.
    void RefreshHints();
    // Takes every field layer of every state off the records and deletes it:
    // for an item that failed or that its scene refused, before its layers
    // were linked into a field.
    void DiscardLayers(std::vector<PsdLayerInfo>& records);
    // The listener's scene; null without listener.
    QstScene* GetScene();

    QstItemListener* listener = nullptr;
    std::string name;
    std::string startState;
    std::string reference;
    QstItemState* currentState = nullptr;
    std::map<std::string, QstItemState*> states;
};

} // namespace Tandry
