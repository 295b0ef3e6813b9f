// The actions group an action carries inside its own element: the end group
// of "Wait", the win group of "ToHOG", the done group of "ToMovie". The
// action's data owns it until the scene takes both by name; it is found at
// run time by its name, like any group.
#pragma once

#include <string>

#include "game/quest/actions/QstActionData.h"

namespace Tandry {

class QstActionsGroupData;

class QstNestedGroup {
public:
    // The action whose element holds the group.
    explicit QstNestedGroup(const QstActionData& action) : mAction(action) {}
    QstNestedGroup(const QstNestedGroup&) = delete;
    QstNestedGroup& operator=(const QstNestedGroup&) = delete;
    // Deletes the group unless the scene has taken the action, and with it
    // the group (the scene may have deleted the group already).
    ~QstNestedGroup();

    // The children of element under exactly groupName: the element's own
    // "name" belongs to the action, and sharing it would register two data
    // under one name.
    void LoadChildren(XmlElement& element, const std::string& groupName);
    // The group loaded from its own element, whose "name" may rename it.
    void LoadElement(XmlElement& element, const std::string& groupName);
    void ForEach(const QstActionData::Visitor& visit);
    // Empty before a load.
    const std::string& Name() const;
    QstActionsGroupData* Group() const { return mGroup; }

private:
    void Replace(QstActionsGroupData* group);

    const QstActionData& mAction;
    QstActionsGroupData* mGroup = nullptr;
};

} // namespace Tandry
