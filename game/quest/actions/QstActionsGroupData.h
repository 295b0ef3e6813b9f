// A loaded actions group: an "OnClick", "OnUse" or "OnWin" element, an
// "Action" element, or the nested group of a timed or scene-changing action.
// Its entries name its children in order; an entry made from "UseAction"
// names a group registered elsewhere and holds no data. All its children
// start together when it runs, and it is done when they all are.
#pragma once

#include "game/quest/actions/QstActionData.h"

#include <string>
#include <vector>

namespace Tandry {

class QstActionsGroup;

class QstActionsGroupData : public QstActionData {
public:
    struct Entry {
        std::string name;
        // Null for a reference to a group registered under name.
        QstActionData* data = nullptr;
    };

    using QstActionData::QstActionData;
    // Until the group is handed to its scene it owns the data under it, so a
    // group that fails to load takes its children with it.
    ~QstActionsGroupData() override;

    // A new group named name loaded from element; returned whether or not the
    // load succeeded (a failure has been reported).
    static QstActionsGroupData* LoadNew(XmlElement& element, const std::string& groupName);

    bool Load(XmlElement& element) override;
    // The entries from the element's children, the group's name as it is.
    bool LoadEntries(XmlElement& element);
    QstHintKind GetHintKind(QstActionContext* context, std::string* target, bool* found,
                            std::string* sceneTarget) override;
    void ForEach(const Visitor& visit) override;
    void CollectSceneRefs(std::set<std::string>& sceneNames) override;
    QstAction* CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker& maker) override;
    bool NeedsHintText(QstActionContext* context, QstItem* item, QstItemState* state) override;

    const std::vector<Entry>& Entries() const { return mEntries; }

protected:
    // The runtime children of the entries, in order, made through maker.
    void AddChildren(QstActionsGroup& group, QstItem* owner, const QstGroupMaker& maker);

private:
    std::vector<Entry> mEntries;
};

} // namespace Tandry
