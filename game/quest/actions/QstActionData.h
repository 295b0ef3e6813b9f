// One loaded action of a scene script: the data of one element of an
// "OnClick", "OnUse" or "OnWin" group, chosen by the element's tag. Every
// data has a name and is registered under it with its scene, which deletes
// it; running a group makes runtime actions (QstAction) from the data.
#pragma once

#include "game/quest/actions/QstHintKind.h"
#include "widgets/BoundCall.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Tandry {

class QstAction;
class QstActionContext;
class QstItem;
class QstItemState;
class XmlElement;

// (owner item, group name, keep, start) -> the runtime action of the data
// registered under that name, or null: the scene's RunActionsGroup.
using QstGroupMaker = BoundCall<QstAction*(QstItem*, const std::string&, bool, bool)>;

class QstActionData {
public:
    using Visitor = BoundCall<bool(QstActionData*)>;
    using Maker = QstActionData* (*)(const std::string& defaultName);
    struct Kind {
        const char* tag;
        Maker make;
    };

    explicit QstActionData(std::string defaultName) : name(std::move(defaultName)) {}
    QstActionData(const QstActionData&) = delete;
    QstActionData& operator=(const QstActionData&) = delete;
    virtual ~QstActionData() = default;

    // Reads "name", keeping the current name when absent.
    virtual bool Load(XmlElement& element);
    // The single kinds clear found; a condition sets it.
    virtual QstHintKind GetHintKind(QstActionContext* context, std::string* target, bool* found,
                                    std::string* sceneTarget) = 0;
    // Calls visit with this data, then with the data nested in it.
    virtual void ForEach(const Visitor& visit);
    virtual void CollectSceneRefs(std::set<std::string>& sceneNames);
    // A new action, not started, or null.
    virtual QstAction* CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker& maker) = 0;
    virtual bool NeedsHintText(QstActionContext* context, QstItem* item, QstItemState* state);

    // New data of the kind for tag named defaultName, or null for a tag no
    // kind answers to.
    static QstActionData* CreateFromTag(const std::string& tag, const std::string& defaultName);
    // Set when the data was handed to a scene, which deletes it from then on.
    bool IsKeptByScene() const { return mKeptByScene; }
    void MarkKeptByScene() { mKeptByScene = true; }

    std::string name;

protected:
    // The single kinds' answer: found cleared, the kind given.
    static QstHintKind SingleKind(bool* found, QstHintKind kind);
    // "item": absent means the owner and reads as ""; present but empty is
    // reported with this action's name and fails.
    bool ReadItemReference(XmlElement& element, std::string& reference) const;

private:
    bool mKeptByScene = false;
};

// Data of a kind beyond the built-in ones for tag, or null: the game has
// none. A link seam: a program that links a definition of its own (the test
// programs' kinds) replaces the game's.
QstActionData* CreateExtraActionKind(const std::string& tag, const std::string& defaultName);

} // namespace Tandry
