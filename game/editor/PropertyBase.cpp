/*
 * Lays out a property's children as a vertical stack. Place sets the width and places every child,
 * AddChild places a new one below the last, and OnChildChanged re-places from the changed child
 * down. A step that changes a property's height reaches its listener through HeightGuard or
 * NotifyChanged, so a change climbs the tree until a height stays the same or the root is reached.
 */
#include "game/editor/PropertyBase.h"

#include <algorithm>

namespace Tandry {

PropertyBase::PropertyBase(PropertyListener* propertyListener) : listener(propertyListener) {}

PropertyBase::~PropertyBase()
{
    for (PropertyBase* child : children) {
        RemoveWidget(child);
        delete child;
    }
    children.clear();
}

void PropertyBase::SetVisible(bool isVisible)
{
    if (visible == isVisible)
        return;
    Widget::SetVisible(isVisible);
    NotifyChanged();
}

void PropertyBase::AttachTo(PropertyBase* owner)
{
    if (owner->placed && !placed)
        owner->LayoutFrom(this);
    // A child added without its own listener reports to the property it is attached to.
    if (listener == nullptr)
        listener = owner;
}

void PropertyBase::AddChild(PropertyBase* child)
{
    HeightGuard guard(this);
    if (placed) {
        // Placed before it is pushed, so children.back() is still its predecessor.
        PlaceChild(this, children.empty() ? nullptr : children.back(), child);
        children.push_back(child);
        UpdateHeight();
    } else {
        children.push_back(child);
    }
    child->AttachTo(this);
    AddWidget(child);
}

void PropertyBase::LayoutFrom(PropertyBase* from)
{
    if (!children.empty()) {
        auto at = from == nullptr ? children.begin() : std::find(children.begin(), children.end(), from);
        // Example: for children A, B, C and from B, previous is A, and then B and C are placed;
        // for a from that is not a child, at is end and nothing is placed.
        PropertyBase* previous = at == children.begin() || at == children.end() ? nullptr : *(at - 1);
        for (; at != children.end(); ++at) {
            PlaceChild(this, previous, *at);
            previous = *at;
        }
    }
    UpdateHeight();
}

void PropertyBase::Place(int newX, int newY, int newWidth)
{
    Widget::Resize(newX, newY, newWidth, 0);
    placed = true;
    LayoutFrom(nullptr);
}

void PropertyBase::UpdateHeight()
{
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->visible) {
            height = (*it)->y + (*it)->height + bottomMargin;
            return;
        }
    }
    // With no visible child the height is the two margins alone, 20 by default.
    height = topMargin + bottomMargin;
}

void PropertyBase::AdjustMargins(int& /*left*/, int& /*right*/) {}

void PropertyBase::OnChildChanged(PropertyBase* child)
{
    HeightGuard guard(this);
    LayoutFrom(child);
}

void PropertyBase::SetMargins(int left, int top, int right, int bottom)
{
    leftMargin = left;
    topMargin = top;
    rightMargin = right;
    bottomMargin = bottom;
}

void PropertyBase::NotifyChanged()
{
    if (placed && listener != nullptr)
        listener->OnChildChanged(this);
}

void PropertyBase::PlaceChild(PropertyBase* owner, PropertyBase* previous, PropertyBase* child)
{
    int top = owner->topMargin;
    if (previous != nullptr)
        top = previous->visible ? previous->y + previous->height + owner->spacing : previous->y;
    int left = owner->leftMargin;
    int right = owner->rightMargin;
    child->AdjustMargins(left, right);
    child->Place(left, top, owner->width - right - left);
}

} // namespace Tandry
