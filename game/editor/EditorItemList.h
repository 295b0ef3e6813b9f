// The selection panel's list of a scene's item names: a list box in the
// default font whose scroll position, maximum and page count lines, kept so
// that the selected line shows.
#pragma once

#include <string>

namespace Tandry {

class ListBox;

class EditorItemList {
public:
    EditorItemList();
    // Deletes the list box; a host that showed it takes it out first.
    ~EditorItemList();
    EditorItemList(const EditorItemList&) = delete;
    EditorItemList& operator=(const EditorItemList&) = delete;

    void Clear();
    void AddLine(const std::wstring& text);
    // False when no line has the text; the selection is then unchanged.
    bool SelectLine(const std::wstring& text);
    // Scrolls the least that shows the selected line: it becomes the first
    // visible line when above, the last when below.
    void ScrollToSelection();

    ListBox* listBox;
};

} // namespace Tandry
