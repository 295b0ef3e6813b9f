/*
 * Keeps the layer tree under a header-less root group, drawn by a PropertyListBack inside a
 * fixed-height viewport, while the scroll bar reports positions back to this block, which moves
 * the tree. Rows report clicks, hovers and expansion here; the block holds the one selected and
 * one hovered row and lays the tree out again when a group opens or closes.
 */
#include "game/editor/LayerListProp.h"

#include "game/editor/LayerListPropRoutines/Group.h"
#include "game/editor/LayerListPropRoutines/Layer.h"
#include "game/editor/LayerListPropRoutines/PropertyListBack.h"
#include "util/SaturatingTrunc.h"
#include "widgets/ScrollbarWidget.h"

#include <algorithm>

namespace Tandry {

using LayerListPropRoutines::Elem;
using LayerListPropRoutines::Group;
using LayerListPropRoutines::Layer;
using LayerListPropRoutines::PropertyListBack;

namespace {

// The block's bottom margin covers the 300-pixel viewport and 2 pixels more.
constexpr int kBottomMargin = LayerListProp::kViewportHeight + 2;

} // namespace

LayerListProp::LayerListProp(const Call& first, const Call& second, const Call& third)
    : PropertyBlock(L"Layers", false, true), firstCall(first), secondCall(second), thirdCall(third)
{
    // The root has no parent, so it starts expanded and draws no header row.
    root = new Group(nullptr, this, L"", L"/", 0);
    viewport = new Widget();
    AddWidget(viewport);
    back = new PropertyListBack(this, root);
    viewport->AddWidget(back);
    scrollbar = new ScrollbarWidget(this);
    AddWidget(scrollbar);
}

LayerListProp::~LayerListProp()
{
    viewport->RemoveWidget(back);
    delete back;
    RemoveWidget(viewport);
    delete viewport;
    RemoveWidget(scrollbar);
    delete scrollbar;
    delete root;
}

void LayerListProp::AddLayer(const std::wstring& name, int order)
{
    if (!mOrders.insert(order).second)
        return;
    const size_t slash = name.rfind(L'/');
    const std::wstring leaf = slash == std::wstring::npos ? name : name.substr(slash + 1);
    Group* group = root->FindOrCreate(L"", name, order);
    // FindOrCreate answers null when the group it made met a taken order, and InsertLayer deletes
    // the layer on a clash; either way the order is released for a later call. For "bg/sky" at
    // order 3 the leaf is "sky" in group "bg".
    if (group == nullptr || !group->InsertLayer(new Layer(group, this, name, leaf, order)))
        mOrders.erase(order);
}

void LayerListProp::RefreshTree(int newWidth)
{
    root->Place(0, 0, newWidth);
    // At least as high as the viewport, so that a click below the last row
    // reaches the tree and clears the selection.
    back->Resize(0, 0, newWidth - kScrollbarWidth, std::max(root->height, kViewportHeight));
    scrollbar->SetPageSize(kViewportHeight);
    // Clamps the position and reports a change, which moves the tree.
    scrollbar->SetMaxValue(root->height);
}

void LayerListProp::Place(int newX, int newY, int newWidth)
{
    RefreshTree(newWidth);
    bottomMargin = kBottomMargin;
    PropertyBlock::Place(newX, newY, newWidth);
    // The plain resize: the bar's arrow buttons keep no size, so it shows
    // its track and thumb only.
    viewport->Widget::Resize(0, topMargin, newWidth - kScrollbarWidth, kViewportHeight);
    scrollbar->Widget::Resize(newWidth - kScrollbarWidth, topMargin, kScrollbarWidth, kViewportHeight);
}

void LayerListProp::SetSelected(Elem* element)
{
    if (element == selected)
        return;
    if (selected != nullptr)
        selected->selected = false;
    selected = element;
    if (element != nullptr)
        element->selected = true;
    // Only the rows' flags change here, so the tree's widget is redrawn to show them.
    back->MarkDirty();
}

void LayerListProp::SetHovered(Elem* element)
{
    if (element == hovered)
        return;
    if (hovered != nullptr)
        hovered->hovered = false;
    hovered = element;
    if (element != nullptr)
        element->hovered = true;
    back->MarkDirty();
}

void LayerListProp::OnLayerClicked(Layer* layer)
{
    SetSelected(layer);
}

void LayerListProp::OnLayerHovered(Layer* layer)
{
    SetHovered(layer);
}

void LayerListProp::OnGroupClicked(Group* group)
{
    SetSelected(group);
}

void LayerListProp::OnGroupHovered(Group* group)
{
    SetHovered(group);
}

void LayerListProp::OnGroupExpanded(Group*, bool)
{
    // Opened or closed rows change the tree's height, so the layout and the scroll range are
    // redone at the current width.
    RefreshTree(width);
}

void LayerListProp::ScrollPosition(int, double position)
{
    // Position 120 puts the tree's widget at y -120 in the viewport; the truncation saturates
    // instead of overflowing an int.
    back->y = SaturatingTrunc(-position);
    viewport->MarkDirty();
}

} // namespace Tandry
