/*
 * Wraps a ListBox for the selection panel: lines are added and picked by their text, and
 * ScrollToSelection moves the scroll bar, measured in lines, to bring the selected one into view.
 */
#include "game/editor/EditorItemList.h"

#include "game/app/GlobalResources.h"
#include "widgets/ListBox.h"
#include "widgets/ScrollbarWidget.h"

namespace Tandry {

EditorItemList::EditorItemList() : listBox(new ListBox())
{
    listBox->SetFont(FONT_DEFAULT);
}

EditorItemList::~EditorItemList()
{
    delete listBox;
}

void EditorItemList::Clear()
{
    listBox->RemoveAll();
}

void EditorItemList::AddLine(const std::wstring& text)
{
    listBox->AddLine(text, false);
}

bool EditorItemList::SelectLine(const std::wstring& text)
{
    const int index = listBox->GetLineIndex(text);
    if (index == -1)
        return false;
    listBox->SetSelectedIndex(index);
    return true;
}

void EditorItemList::ScrollToSelection()
{
    const int selected = listBox->selectedIndex;
    if (selected == -1)
        return;
    ScrollbarWidget* bar = listBox->scrollBar;
    const double value = bar->value;
    const double page = bar->pageSize;
    if (!(page < bar->maxValue))
        return;
    const double line = selected;
    if (line < value)
        bar->SetValue(line);
    else if (line + 1.0 > value + page)
        bar->SetValue(line + 1.0 - page);
}

} // namespace Tandry
