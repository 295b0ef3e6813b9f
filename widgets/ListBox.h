// A list of text lines with one selected line and a vertical scroll bar along
// its right edge whose value, maximum and page size count lines: the scroll
// position is the first line shown. A click on a line selects it; nothing is
// told of it. The scene editor's item list shows a scene's item names in it.
#pragma once

#include "widgets/ScrollListener.h"
#include "widgets/Widget.h"

#include <string>
#include <vector>

namespace Tandry {

class Font;
class ScrollbarWidget;

class ListBox : public Widget, public ScrollListener {
public:
    static constexpr int kBackgroundColor = 0;
    static constexpr int kTextColor = 1;
    static constexpr int kHighlightColor = 2;
    static constexpr int kHighlightTextColor = 3;
    // The width of the scroll bar.
    static constexpr int kScrollBarWidth = 16;

    struct Line {
        std::wstring text;
        // Kept with the line; the list gives it no meaning.
        bool flag = false;
    };

    ListBox();
    // Removes and deletes the scroll bar.
    ~ListBox() override;

    virtual void AddLine(const std::wstring& text, bool flag);
    // The first line of exactly this text, or -1.
    virtual int GetLineIndex(const std::wstring& text);
    // Also clears the selection and scrolls back to the first line.
    virtual void RemoveAll();
    // An index outside the lines clears the selection.
    virtual void SetSelectedIndex(int index);
    // Not owned: the owner keeps it alive while the list uses it. Without a
    // font nothing is drawn and no line fits.
    virtual void SetFont(Font* newFont);

    void Draw(Graphics* g) override;
    using Widget::Resize;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    using Widget::MouseDown;
    void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;
    void ScrollPosition(int id, double position) override;

    std::vector<Line> lines;
    // -1 when none.
    int selectedIndex = -1;
    // A child of the list, owned by it.
    ScrollbarWidget* scrollBar;
    Font* font = nullptr;

private:
    // The height of one line in the font; 0 without one.
    int LineHeight() const;
    // The first line shown.
    int FirstLine() const;
    // The page: the whole lines that fit the height.
    void UpdatePage();
};

} // namespace Tandry
