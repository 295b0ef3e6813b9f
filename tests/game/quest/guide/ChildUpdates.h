// One update of every child of a widget, as the widget manager gives it; a
// child that leaves its parent meanwhile is still updated this once.
#pragma once

#include "widgets/Widget.h"

#include <vector>

namespace QuestTest {

inline void UpdateChildren(Tandry::Widget& parent)
{
    const std::vector<Tandry::Widget*> children(parent.children.begin(), parent.children.end());
    for (Tandry::Widget* child : children)
        child->Update();
}

} // namespace QuestTest
