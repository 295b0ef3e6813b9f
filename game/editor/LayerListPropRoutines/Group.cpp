/*
 * Builds and draws the layer tree, in which a group stands for a run of consecutive orders under
 * one name segment. Each row sits in elements by its order and also in subgroups or layers by
 * kind, and elements owns them all. FindOrCreate walks a name one segment at a time, reusing a
 * sibling group whose run reaches the position and splitting any group a new row would cut, so
 * rows of one name with others between them form separate groups.
 */
#include "game/editor/LayerListPropRoutines/Group.h"

#include "game/app/GlobalResources.h"
#include "game/editor/EditorColors.h"
#include "game/editor/LayerListPropRoutines/GroupListener.h"
#include "game/editor/LayerListPropRoutines/Layer.h"
#include "graphics/context/Font.h"
#include "graphics/context/Graphics.h"
#include "graphics/types/Point.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace Tandry::LayerListPropRoutines {

namespace {

constexpr int kIndent = 10;
constexpr int kBoxSize = 12;

// Takes every entry of from at or past order out of from and elements.
template <typename Row>
std::vector<Row*> TakeFrom(std::map<int, Row*>& from, std::map<int, Elem*>& elements, int order)
{
    // Returned in ascending order, as the map held them.
    std::vector<Row*> taken;
    for (auto it = from.lower_bound(order); it != from.end();) {
        taken.push_back(it->second);
        elements.erase(it->first);
        it = from.erase(it);
    }
    return taken;
}

} // namespace

// Only the root starts expanded; every other group starts collapsed.
Group::Group(Group* parentGroup, GroupListener* groupListener, const std::wstring& groupName,
             const std::wstring& groupPath, int sortOrder)
    : Elem(parentGroup, groupListener, sortOrder), name(groupName), path(groupPath), listener(groupListener),
      expanded(parentGroup == nullptr)
{
}

Group::~Group()
{
    // Each row is deleted once, through elements; subgroups and layers hold the same pointers.
    for (auto& [rowOrder, row] : elements)
        delete row;
}

int Group::Arrange()
{
    const int rowHeight = RowHeight();
    int sum = 0;
    if (parent != nullptr && showHeader) {
        sum = rowHeight;
        // The box is centred in the header row: with rows 20 high it starts 4 pixels down.
        expanderBox = Rect(x, y + (rowHeight - kBoxSize) / 2, kBoxSize, kBoxSize);
    }
    if (expanded) {
        for (auto& [rowOrder, row] : elements) {
            // Children sit 10 pixels to the right and stack from below the header; a collapsed
            // group is only as high as its header.
            row->Place(x + kIndent, y + sum, width - kIndent);
            sum += row->height;
        }
    }
    return sum;
}

void Group::Draw(Graphics* g)
{
    if (parent != nullptr && showHeader) {
        const int bx = expanderBox.x;
        const int by = expanderBox.y;
        const int bw = expanderBox.width;
        const int bh = expanderBox.height;
        g->SetColor(kEditorTriangleGrey);
        if (expanded) {
            // Expanded points down, collapsed points right, both filling the 12-pixel box.
            const Point down[3] = {Point(bx, by), Point(bx + bw, by), Point(bx + bw / 2, by + bh)};
            g->PolyFill(down, 3);
        } else {
            const Point right[3] = {Point(bx, by), Point(bx + bw, by + bh / 2), Point(bx, by + bh)};
            g->PolyFill(right, 3);
        }
        g->SetFont(FONT_CORBEL);
        g->SetColor(textColor);
        g->DrawString(name, bx + bw + 2, y + (FONT_CORBEL != nullptr ? FONT_CORBEL->GetAscent() : 0));
    }
    if (expanded) {
        for (auto& [rowOrder, row] : elements)
            row->Draw(g);
    }
}

Elem* Group::ElementAt(int, int)
{
    return nullptr;
}

bool Group::MouseDown(int pointX, int pointY, int button, int clickCount)
{
    if (!Contains(pointX, pointY))
        return false;
    if (parent != nullptr && showHeader && expanderBox.Contains(pointX, pointY)) {
        SetExpanded(!expanded);
        return true;
    }
    // The rows of a collapsed group keep places that others now take.
    if (!expanded)
        return false;
    // The first row that handles the click ends the search.
    for (auto& [rowOrder, row] : elements) {
        if (row->MouseDown(pointX, pointY, button, clickCount))
            return true;
    }
    return false;
}

bool Group::MouseMove(int pointX, int pointY)
{
    if (!Contains(pointX, pointY) || !expanded)
        return false;
    for (auto& [rowOrder, row] : elements) {
        if (row->MouseMove(pointX, pointY))
            return true;
    }
    return false;
}

Group* Group::FindOrCreate(const std::wstring& prefix, const std::wstring& rest, int position)
{
    const size_t slash = rest.find(L'/');
    if (slash == std::wstring::npos) {
        // The row goes directly into this group: a run it would cut is split first.
        SplitSpanningChild(prefix, position);
        return this;
    }
    const std::wstring head = rest.substr(0, slash);
    const std::wstring tail = rest.substr(slash + 1);
    const std::wstring headPath = prefix + head + L"/";
    Group* found = FindGroupAt(head, position);
    // With group a at 1 holding x (1) and y (5), adding "b/z" at 3 finds a spanning 3 under
    // another name: a is split so that y moves to a new a at 5, then b is made at 3, leaving a, b,
    // a.
    if (found != nullptr && found->name == head)
        return found->FindOrCreate(headPath, tail, position);
    if (found != nullptr)
        InsertGroup(found->Split(prefix, found->name, position));
    auto* created = new Group(this, listener, head, headPath, position);
    // InsertGroup deletes the new group when its order is taken, and the null goes back to
    // AddLayer.
    if (!InsertGroup(created))
        return nullptr;
    // A name ending in '/' leaves an empty tail, so the new group itself is answered.
    return tail.empty() ? created : created->FindOrCreate(headPath, tail, position);
}

Group* Group::CandidateAt(int position)
{
    // The last subgroup starting at or before the position counts only if no sibling row lies
    // between its start and the position; otherwise the position is not next to that run.
    const auto past = subgroups.upper_bound(position);
    if (past == subgroups.begin())
        return nullptr;
    Group* candidate = std::prev(past)->second;
    const auto next = elements.upper_bound(candidate->order);
    if (next != elements.end() && next->first < position)
        return nullptr;
    return candidate;
}

Group* Group::FindGroupAt(const std::wstring& groupName, int position)
{
    Group* candidate = CandidateAt(position);
    if (candidate == nullptr)
        return nullptr;
    // Same name: the run goes on; other name: the position lies inside that run, which must then
    // be split.
    if (candidate->name == groupName || candidate->MaxOrder() > position)
        return candidate;
    return nullptr;
}

Group* Group::FindGroupSpanning(int position)
{
    Group* candidate = CandidateAt(position);
    return candidate != nullptr && candidate->MaxOrder() > position ? candidate : nullptr;
}

void Group::SplitSpanningChild(const std::wstring& prefix, int position)
{
    if (Group* spanning = FindGroupSpanning(position))
        InsertGroup(spanning->Split(prefix, spanning->name, position));
}

int Group::MaxOrder() const
{
    // A walk down the last subgroups: deep trees need no deep stack.
    const Group* group = this;
    int result = order;
    for (;;) {
        if (group->elements.empty())
            return std::max(result, group->order);
        // A group at 1 whose last row is subgroup c at 2, holding rows at 2 and 4, answers 4.
        result = std::max(result, std::prev(group->elements.end())->first);
        if (group->subgroups.empty())
            return result;
        group = std::prev(group->subgroups.end())->second;
    }
}

Group* Group::Split(const std::wstring& prefix, const std::wstring& groupName, int position)
{
    // Only a child whose run spans the position is cut with this one; a child of
    // the same name that ends before it stays whole.
    Group* spanning = FindGroupSpanning(position);
    Group* secondPart = nullptr;
    int start = position;
    if (spanning != nullptr) {
        secondPart = spanning->Split(prefix + groupName + L"/", spanning->name, position);
        // This group's second part starts where the child's second part does, so that part leads
        // it.
        start = secondPart->order;
    } else if (const auto next = elements.upper_bound(position); next != elements.end()) {
        // With no child cut, the second part starts at this group's first row past the position.
        start = next->first;
    }
    auto* second = new Group(parent, listener, groupName, prefix + groupName + L"/", start);
    if (secondPart != nullptr)
        second->InsertGroup(secondPart);
    // Every row from that start on moves, in order, to the second part.
    for (Group* group : TakeFrom(subgroups, elements, second->order))
        second->InsertGroup(group);
    for (Layer* layer : TakeFrom(layers, elements, second->order))
        second->InsertLayer(layer);
    return second;
}

bool Group::InsertGroup(Group* group)
{
    // On a taken order the group is deleted and false is answered, so the caller must drop its
    // pointer.
    if (elements.contains(group->order)) {
        delete group;
        return false;
    }
    group->parent = this;
    elements.emplace(group->order, group);
    subgroups.emplace(group->order, group);
    return true;
}

bool Group::InsertLayer(Layer* layer)
{
    if (elements.contains(layer->order)) {
        delete layer;
        return false;
    }
    layer->parent = this;
    elements.emplace(layer->order, layer);
    layers.emplace(layer->order, layer);
    return true;
}

void Group::SetExpanded(bool value)
{
    if (expanded == value)
        return;
    expanded = value;
    // The listener hears only real changes.
    if (listener != nullptr)
        listener->OnGroupExpanded(this, value);
}

} // namespace Tandry::LayerListPropRoutines
