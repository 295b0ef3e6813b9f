// What a group row of the layer list tells: a click and the mouse over it,
// and its triangle opening or closing it, after which the tree is laid out
// again.
#pragma once

#include "game/editor/LayerListPropRoutines/ElemListener.h"

namespace Tandry::LayerListPropRoutines {

class Group;

class GroupListener : public virtual ElemListener {
public:
    virtual void OnGroupClicked(Group* group) = 0;
    virtual void OnGroupHovered(Group* group) = 0;
    virtual void OnGroupExpanded(Group* group, bool expanded) = 0;
};

} // namespace Tandry::LayerListPropRoutines
