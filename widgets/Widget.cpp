/*
 * The shared base of the widget tree. It holds a growable colour table, visibility, enabled and
 * focus state, and geometry. Its setters mark the old or new area dirty and ask the manager to
 * recheck the mouse whenever a change can move the hover. The three-argument mouse calls decode
 * the click code into a button and a count, then forward to the four-argument overloads. This
 * gives subclasses one place to override. Tab moves the focus along the tabPrev and tabNext links.
 */
#include "widgets/Widget.h"

#include "widgets/WidgetHost.h"
#include "widgets/WidgetManager.h"

#include <cassert>

namespace Tandry {

namespace {

constexpr int kTabKey = 9;
constexpr int kShiftKey = 16;

// The click code's mouse button: 0 left, 1 right, 2 middle.
int ButtonOfClick(int clickCount)
{
    // Example: 3 gives middle, -1 or -2 gives right, and 1 or 2 gives left.
    if (clickCount == 3)
        return 2;
    return clickCount < 0 ? 1 : 0;
}

int CountOfClick(int clickCount)
{
    // Only the middle click is changed; a right click keeps its negative count, such as -2.
    return clickCount == 3 ? 1 : clickCount;
}

} // namespace

Widget::~Widget()
{
    // The manager would keep pointers to a widget deleted inside its tree.
    assert(manager == nullptr && "a widget is deleted while still in the manager's tree");
}

void Widget::ZOrderChanged() {}

void Widget::SetVisible(bool isVisible)
{
    if (visible == isVisible)
        return;
    visible = isVisible;
    if (visible)
        MarkDirty();
    else
        MarkAreaDirty();
    // Showing or hiding can change which widget is under the mouse.
    if (manager != nullptr)
        manager->RecheckMouse();
}

void Widget::SetColors(const int (*rows)[4], int count)
{
    // Rebuilt from empty through the virtual SetColor, so each row also reaches an override such
    // as the dialog's button forwarding.
    colors.clear();
    for (int i = 0; i < count; ++i)
        SetColor(i, Color(rows[i][0], rows[i][1], rows[i][2], rows[i][3]));
    MarkDirty();
}

void Widget::SetColors(const int (*rows)[3], int count)
{
    colors.clear();
    for (int i = 0; i < count; ++i)
        SetColor(i, Color(rows[i][0], rows[i][1], rows[i][2], 255));
    MarkDirty();
}

void Widget::SetColor(int index, const Color& color)
{
    // Negative indices are dropped. A higher index grows the table, filling any gap with opaque
    // black; setting index 5 on an empty table yields six entries.
    if (index < 0)
        return;
    const auto slot = static_cast<std::size_t>(index);
    if (colors.size() <= slot)
        colors.resize(slot + 1, Color(0, 0, 0, 255));
    colors[slot] = color;
    MarkDirty();
}

Color Widget::GetColor(int index, const Color& fallback) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= colors.size())
        return fallback;
    return colors[static_cast<std::size_t>(index)];
}

const Color& Widget::GetColor(int index) const
{
    // One static is shared by all widgets. That is why the reference stays valid after the table
    // grows, and why it must not be written through.
    static const Color kOpaqueBlack(0, 0, 0, 255);
    if (index < 0 || static_cast<std::size_t>(index) >= colors.size())
        return kOpaqueBlack;
    return colors[static_cast<std::size_t>(index)];
}

void Widget::SetDisabled(bool isDisabled)
{
    if (disabled == isDisabled)
        return;
    disabled = isDisabled;
    // The manager is told before the redraw. A widget re-enabled under the pointer gets the mouse
    // position replayed, so it picks up the hover.
    if (disabled && manager != nullptr)
        manager->DisableWidget(this);
    MarkDirty();
    if (!disabled && manager != nullptr && Contains(manager->mouseX, manager->mouseY))
        manager->MousePosition(manager->mouseX, manager->mouseY);
}

void Widget::ShowHandCursor(bool show)
{
    if (manager == nullptr || manager->app == nullptr)
        return;
    manager->app->SetCursorKind(show ? 1 : 0);
    manager->app->ApplyCursor();
}

void Widget::Resize(const Rect& rect)
{
    Resize(rect.x, rect.y, rect.width, rect.height);
}

void Widget::Resize(int newX, int newY, int newWidth, int newHeight)
{
    // An unchanged rectangle returns without marking anything dirty.
    if (x == newX && y == newY && width == newWidth && height == newHeight)
        return;
    // The old area is marked before the fields change and the new one after, so both the vacated
    // and the covered regions are redrawn.
    MarkAreaDirty();
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    MarkDirty();
    if (manager != nullptr)
        manager->RecheckMouse();
}

void Widget::Move(int newX, int newY)
{
    Resize(newX, newY, width, height);
}

bool Widget::WantsFocus()
{
    return wantsFocus;
}

void Widget::DrawDeferredOverlay(Graphics* g, int /*overlayPriority*/)
{
    DrawDeferredOverlay(g);
}

void Widget::DrawDeferredOverlay(Graphics* /*g*/) {}

void Widget::GotFocus()
{
    hasFocus = true;
}

void Widget::LostFocus()
{
    hasFocus = false;
}

void Widget::KeyChar(wchar_t /*ch*/) {}

void Widget::KeyDown(int key)
{
    if (key != kTabKey || manager == nullptr)
        return;
    // Index 16 of the manager's key table is Shift. A null link leaves the focus where it is.
    Widget* next = manager->keyDown[kShiftKey] ? tabPrev : tabNext;
    if (next != nullptr)
        manager->SetFocus(next);
}

void Widget::KeyUp(int /*key*/) {}

void Widget::MouseEnter() {}

void Widget::MouseLeave() {}

void Widget::MouseMove(int /*mouseX*/, int /*mouseY*/) {}

void Widget::MouseDown(int /*mouseX*/, int /*mouseY*/, int /*button*/, int /*clickCount*/) {}

void Widget::MouseDown(int mouseX, int mouseY, int clickCount)
{
    MouseDown(mouseX, mouseY, ButtonOfClick(clickCount), CountOfClick(clickCount));
}

void Widget::MouseUp(int /*mouseX*/, int /*mouseY*/, int /*button*/, int /*clickCount*/) {}

void Widget::MouseUp(int mouseX, int mouseY, int clickCount)
{
    // The release goes to both the two-argument and the four-argument overloads, so a subclass may
    // override either one.
    MouseUp(mouseX, mouseY);
    MouseUp(mouseX, mouseY, ButtonOfClick(clickCount), CountOfClick(clickCount));
}

void Widget::MouseUp(int /*mouseX*/, int /*mouseY*/) {}

void Widget::MouseDrag(int /*mouseX*/, int /*mouseY*/) {}

void Widget::MouseWheel(int /*delta*/) {}

bool Widget::HitTestPoint(int /*localX*/, int /*localY*/)
{
    return true;
}

bool Widget::Contains(int pointX, int pointY)
{
    // Half-open on both axes: with x 10 and width 5, x values 10 to 14 hit.
    return pointX >= x && pointX < x + width && pointY >= y && pointY < y + height;
}

bool Widget::GetChangedArea(Rect* /*area*/)
{
    return false;
}

Rect Widget::GetInsetRect()
{
    // A negative-sized rectangle results when the insets exceed the size; it is not clamped.
    return Rect(x + mouseInsets.left, y + mouseInsets.top, width - mouseInsets.left - mouseInsets.right,
                height - mouseInsets.top - mouseInsets.bottom);
}

} // namespace Tandry
