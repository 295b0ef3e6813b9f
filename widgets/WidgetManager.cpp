/*
 * Acts as the root of the widget tree and as its own manager, and holds the widgets that have
 * hover, mouse capture, focus, popup and base-modal status. DisableWidget and ForgetSubtree drop
 * those references when widgets leave: the first sends leave, mouse-up and focus-loss callbacks,
 * the second clears a whole subtree without callbacks. Base-modal layers form a stack whose
 * entries remember the previous modal widget, focus and below-modal flag change, which
 * RemoveBaseModal restores. UpdateFrame and UpdateFrameDelta build a flag state and run the
 * recursive passes over the tree, then over the cursor widget.
 */
#include "widgets/WidgetManager.h"

#include "util/SectionProfilerScope.h"
#include "widgets/Widget.h"
#include "widgets/WidgetFlag.h"

#include <cstddef>

namespace Tandry {

WidgetManager::WidgetManager(WidgetHost* host) : app(host)
{
    // Being its own manager, AddWidget hands this manager to each child placed directly in it.
    manager = this;
}

bool WidgetManager::IsAttached(const Widget* widget) const
{
    return widget != nullptr && widget->manager == this;
}

bool WidgetManager::KeyHeld(int key) const
{
    return key >= 0 && key < kKeyCount && keyDown[static_cast<std::size_t>(key)];
}

int WidgetManager::GetWidgetFlags() const
{
    // Without window focus, noFocusFlagChange is applied to the flags of every pass.
    return windowHasFocus ? widgetFlags : noFocusFlagChange.Apply(widgetFlags);
}

WidgetFlagState WidgetManager::MakeFlagState() const
{
    WidgetFlagState state;
    // The walks set aboveModal once they reach the base modal widget; without one, every widget
    // starts above it.
    state.aboveModal = baseModalWidget == nullptr;
    state.flags = GetWidgetFlags();
    state.belowModalFlags = belowModalFlagChange.Apply(state.flags);
    return state;
}

void WidgetManager::DisableWidget(Widget* widget)
{
    if (widget == nullptr)
        return;
    // Each reference is cleared before its callback runs, so the callback already sees the widget
    // released; the buttons are saved first because downButtons is reset.
    if (widget == overWidget) {
        overWidget = nullptr;
        SendMouseLeave(widget);
    }
    if (widget == lastDownWidget) {
        const int buttons = downButtons;
        lastDownWidget = nullptr;
        downButtons = 0;
        SendMouseUps(widget, buttons);
    }
    if (widget == focusWidget) {
        focusWidget = nullptr;
        widget->LostFocus();
    }
    if (widget == baseModalWidget)
        baseModalWidget = nullptr;
}

void WidgetManager::SetFocus(Widget* widget)
{
    if (widget == focusWidget)
        return;
    Widget* previous = focusWidget;
    // Cleared first, so that a LostFocus that moves the focus itself does
    // not come back here for the same widget.
    focusWidget = nullptr;
    if (previous != nullptr)
        previous->LostFocus();
    // A null or detached widget only clears the focus; GotFocus waits for window focus.
    if (IsAttached(widget)) {
        focusWidget = widget;
        if (windowHasFocus)
            widget->GotFocus();
    }
}

void WidgetManager::RecheckMouse()
{
    // Without a captured widget, hover is recomputed by replaying the last mouse position; with
    // one, only a leave is sent, when the pointer is off the captured widget.
    if (lastDownWidget == nullptr) {
        if (mouseIn)
            MousePosition(mouseX, mouseY);
        return;
    }
    if (overWidget != nullptr && GetEnabledWidgetAt(mouseX, mouseY, nullptr, nullptr) != lastDownWidget) {
        Widget* leaving = overWidget;
        overWidget = nullptr;
        SendMouseLeave(leaving);
    }
}

void WidgetManager::RemovePopupWidget()
{
    Widget* popup = popupWidget;
    // Cleared before the removal, so RemovedFromManager and any callback see no popup.
    popupWidget = nullptr;
    if (popup != nullptr)
        RemoveWidget(popup);
}

namespace {

bool InSubtree(const WidgetContainer* widget, const Widget* root)
{
    for (; widget != nullptr; widget = widget->parent) {
        if (widget == root)
            return true;
    }
    return false;
}

} // namespace

void WidgetManager::ForgetSubtree(const Widget* root)
{
    // Unlike DisableWidget, no callbacks are sent: the subtree has already left this manager.
    for (Widget** held : {&overWidget, &focusWidget, &popupWidget, &baseModalWidget}) {
        if (InSubtree(*held, root))
            *held = nullptr;
    }
    if (InSubtree(lastDownWidget, root)) {
        lastDownWidget = nullptr;
        downButtons = 0;
    }
    for (BaseModalEntry& entry : baseModalStack) {
        if (InSubtree(entry.previousBaseModal, root))
            entry.previousBaseModal = nullptr;
        if (InSubtree(entry.previousFocus, root))
            entry.previousFocus = nullptr;
    }
}

void WidgetManager::SetBaseModal(const FlagChange& change, Widget* widget)
{
    baseModalWidget = widget;
    belowModalFlagChange = change;
    // Without a base modal widget nothing lies below one.
    if (widget == nullptr)
        return;
    // A change that clears mouse permission ends hover and capture below the new modal widget; a
    // change that clears ALLOW_FOCUS ends the focus there too.
    if ((change.clearFlags & WIDGETFLAGS_ALLOW_MOUSE) != 0) {
        if (overWidget != nullptr && IsBelow(overWidget, widget)) {
            Widget* leaving = overWidget;
            overWidget = nullptr;
            SendMouseLeave(leaving);
        }
        if (lastDownWidget != nullptr && IsBelow(lastDownWidget, widget)) {
            Widget* captured = lastDownWidget;
            const int buttons = downButtons;
            lastDownWidget = nullptr;
            downButtons = 0;
            SendMouseUps(captured, buttons);
        }
    }
    if ((change.clearFlags & WIDGETFLAGS_ALLOW_FOCUS) != 0 && focusWidget != nullptr &&
        IsBelow(focusWidget, widget)) {
        Widget* losing = focusWidget;
        focusWidget = nullptr;
        losing->LostFocus();
    }
}

void WidgetManager::AddBaseModal(Widget* widget, const FlagChange& change)
{
    baseModalStack.push_back({widget, baseModalWidget, focusWidget, belowModalFlagChange});
    SetBaseModal(change, widget);
}

void WidgetManager::RemoveBaseModal(Widget* widget)
{
    // Only the top layer can be ended.
    if (baseModalStack.empty() || baseModalStack.back().widget != widget)
        return;
    // Only the entries that were there when this began are ended: a layer
    // that a callback opens or ends on the way stops the walk, so it ends
    // whatever the callbacks do.
    std::size_t remaining = baseModalStack.size();
    // With stack [A with previous null, B with previous A], RemoveBaseModal(B) pops B, restores A
    // and stops; had B been pushed with previous null, A would be popped as well.
    while (remaining > 0 && baseModalStack.size() == remaining) {
        // Popped before the callbacks run, so that one that ends a layer
        // itself sees the stack as it now is.
        const BaseModalEntry entry = baseModalStack.back();
        baseModalStack.pop_back();
        --remaining;
        SetBaseModal(entry.previousBelowModalFlagChange, entry.previousBaseModal);
        if (focusWidget == nullptr && IsAttached(entry.previousFocus)) {
            focusWidget = entry.previousFocus;
            focusWidget->GotFocus();
        }
        // A layer opened while none was active leads on to the older ones.
        if (entry.previousBaseModal != nullptr)
            break;
    }
}

bool WidgetManager::UpdateFrame()
{
    SectionProfilerScope section("WidgetManager::UpdateFrame");
    WidgetFlagState state = MakeFlagState();
    ++updateCount;
    // Matching updateCount makes UpdateAll skip the manager's own Update, so only its descendants
    // run Update, once per frame.
    lastManagerUpdateCount = updateCount;
    UpdateAll(&state);
    if (Widget* cursor = cursorWidget; cursor != nullptr) {
        // The cursor widget gets this manager only for the pass, since UpdateAll stops without
        // one, and is detached again afterwards.
        cursor->manager = this;
        cursor->UpdateAll(&state);
        cursor->manager = nullptr;
    }
    return dirty;
}

void WidgetManager::UpdateFrameDelta(float fraction)
{
    WidgetFlagState state = MakeFlagState();
    UpdateDeltaAll(&state, fraction);
    if (Widget* cursor = cursorWidget; cursor != nullptr) {
        cursor->manager = this;
        cursor->UpdateDeltaAll(&state, fraction);
        cursor->manager = nullptr;
    }
}

} // namespace Tandry
