/*
 * A property that draws a caption header and shows or hides its children. Place measures the
 * wrapped caption to size the header and moves the children's top margin below it. Collapsing
 * hides every child and shrinks the block to the header.
 */
#include "game/editor/PropertyBlock.h"

#include "game/app/GlobalResources.h"
#include "game/editor/EditorColors.h"
#include "graphics/context/Graphics.h"

namespace Tandry {

PropertyBlock::PropertyBlock(const std::wstring& captionText, bool startCollapsed, bool isNarrow)
    : caption(captionText), collapsed(startCollapsed), contentTop(topMargin), font(FONT_DEFAULT), narrow(isNarrow)
{
}

void PropertyBlock::Place(int newX, int newY, int newWidth)
{
    Graphics measure(nullptr);
    measure.SetFont(font);
    const int textHeight =
        Tandry::GetWordWrappedHeight(&measure, newWidth - captionRightInset - captionLeftInset, caption, -1);
    headerHeight = textHeight + captionTopInset + captionBottomInset;
    // contentTop keeps the bare gap, so placing the block again does not add the header twice.
    // Example: a 16-pixel caption gives a header of 28, and with a gap of 10 the children start at
    // 38.
    topMargin = headerHeight + contentTop;
    PropertyBase::Place(newX, newY, newWidth);
}

void PropertyBlock::UpdateHeight()
{
    if (collapsed)
        height = headerHeight;
    else
        PropertyBase::UpdateHeight();
}

void PropertyBlock::AddChild(PropertyBase* child)
{
    PropertyBase::AddChild(child);
    // The child is hidden after the base has attached it, so once the block is placed the child's
    // change reaches the block and the rows below it are re-placed.
    if (collapsed)
        child->SetVisible(false);
}

void PropertyBlock::SetCollapsed(bool isCollapsed)
{
    if (isCollapsed == collapsed)
        return;
    collapsed = isCollapsed;
    for (PropertyBase* child : children)
        child->SetVisible(!isCollapsed);
    // A block without children hears from none of them; its height follows here.
    UpdateHeight();
    NotifyChanged();
}

void PropertyBlock::MouseDown(int /*mouseX*/, int /*mouseY*/, int /*button*/, int /*clickCount*/)
{
    SetCollapsed(!collapsed);
}

bool PropertyBlock::HitTestPoint(int /*localX*/, int localY)
{
    return localY < headerHeight;
}

void PropertyBlock::AdjustMargins(int& left, int& right)
{
    if (narrow) {
        left = 2;
        right = 2;
    }
}

void PropertyBlock::Draw(Graphics* g)
{
    g->SetColor(kEditorGrey);
    g->SetFont(font);
    g->FillRect(0, 0, width, headerHeight);
    g->DrawRect(0, 0, width - 1, height - 1);
    g->SetColor(Color::Black);
    g->DrawStringWrapped(caption,
                         Rect(captionLeftInset, captionTopInset, width - captionRightInset - captionLeftInset, 0),
                         -1, 0);
    // e centres the 10-pixel sign in the header: a 28-pixel header gives e = 9. The horizontal bar
    // is always drawn, and the vertical one only while the block is expanded.
    const int e = (headerHeight - 10) / 2;
    g->FillRect(5, e + 4, 10, 2);
    if (!collapsed)
        g->FillRect(9, e, 2, 10);
}

} // namespace Tandry
