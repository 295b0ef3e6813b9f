/*
 * A scrolling single-selection text list. The scroll bar is a child widget whose value, maximum
 * and page size are all counted in lines. AddLine and RemoveAll keep the bar's maximum equal to
 * the line count. Resize and SetFont recompute the page from the font's line spacing. Draw and
 * MouseDown both map rows to lines starting at the bar's truncated value.
 */
#include "widgets/ListBox.h"

#include "graphics/context/Font.h"
#include "graphics/context/Graphics.h"
#include "util/SaturatingTrunc.h"
#include "widgets/ScrollbarWidget.h"

#include <algorithm>

namespace Tandry {

namespace {

constexpr int kListColors[4][3] = {{255, 255, 255}, {0, 0, 0}, {0, 0, 128}, {255, 255, 255}};
// Between the left edge and the text.
constexpr int kTextInset = 2;

} // namespace

ListBox::ListBox() : scrollBar(new ScrollbarWidget(this))
{
    SetColors(kListColors, 4);
    // The list owns the bar, and the destructor removes it before deleting it.
    AddWidget(scrollBar);
}

ListBox::~ListBox()
{
    RemoveWidget(scrollBar);
    delete scrollBar;
}

void ListBox::AddLine(const std::wstring& text, bool flag)
{
    lines.push_back({text, flag});
    // The maximum is the line count, so with 20 lines and a page of 7 the bar can scroll the first
    // shown line up to the last page.
    scrollBar->SetMaxValue(static_cast<double>(lines.size()));
    MarkDirty();
}

int ListBox::GetLineIndex(const std::wstring& text)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].text == text)
            return static_cast<int>(i);
    }
    return -1;
}

void ListBox::RemoveAll()
{
    lines.clear();
    selectedIndex = -1;
    scrollBar->SetMaxValue(0.0);
    scrollBar->SetValue(0.0);
    MarkDirty();
}

void ListBox::SetSelectedIndex(int index)
{
    // Any out-of-range index, such as -5 or a value equal to lines.size(), becomes -1 rather than
    // being clamped.
    selectedIndex = index >= 0 && static_cast<size_t>(index) < lines.size() ? index : -1;
    MarkDirty();
}

void ListBox::SetFont(Font* newFont)
{
    font = newFont;
    UpdatePage();
    MarkDirty();
}

void ListBox::Resize(int newX, int newY, int newWidth, int newHeight)
{
    Widget::Resize(newX, newY, newWidth, newHeight);
    scrollBar->ResizeScrollbar(width - kScrollBarWidth, 0, kScrollBarWidth, height);
    UpdatePage();
}

int ListBox::LineHeight() const
{
    // Negative spacing becomes 0, which turns off drawing, hit-testing and paging.
    return font != nullptr ? std::max(font->GetLineSpacing(), 0) : 0;
}

int ListBox::FirstLine() const
{
    // The bar's value is a double, so it is truncated with saturation so that a huge value cannot
    // overflow the int.
    return SaturatingTrunc(scrollBar->value);
}

void ListBox::UpdatePage()
{
    const int lineHeight = LineHeight();
    // Counts only whole lines: a height of 100 with 14-pixel lines gives a page of 7. A negative
    // height gives 0.
    scrollBar->SetPageSize(lineHeight > 0 ? std::max(height, 0) / lineHeight : 0);
}

void ListBox::ScrollPosition(int /*id*/, double /*position*/)
{
    MarkDirty();
}

void ListBox::MouseDown(int /*mouseX*/, int mouseY, int /*button*/, int /*clickCount*/)
{
    const int lineHeight = LineHeight();
    if (lineHeight <= 0 || mouseY < 0)
        return;
    const long long index = static_cast<long long>(FirstLine()) + mouseY / lineHeight;
    if (index < static_cast<long long>(lines.size()))
        SetSelectedIndex(static_cast<int>(index));
}

void ListBox::Draw(Graphics* g)
{
    g->SetColor(GetColor(kBackgroundColor));
    g->FillRect(0, 0, width, height);
    const int lineHeight = LineHeight();
    if (lineHeight <= 0)
        return;
    g->SetFont(font);
    const int textWidth = width - kScrollBarWidth;
    int lineY = 0;
    // Starts at the first shown line, never below 0, and stops once a row would start at or past
    // the bottom edge.
    for (size_t i = static_cast<size_t>(std::max(FirstLine(), 0)); i < lines.size() && lineY < height; ++i) {
        const bool selected = static_cast<int>(i) == selectedIndex;
        if (selected) {
            g->SetColor(GetColor(kHighlightColor));
            g->FillRect(0, lineY, textWidth, lineHeight);
        }
        g->SetColor(GetColor(selected ? kHighlightTextColor : kTextColor));
        // DrawString takes a baseline, so the ascent is added to the row's top.
        g->DrawString(lines[i].text, kTextInset, lineY + font->GetAscent());
        lineY += lineHeight;
    }
}

} // namespace Tandry
