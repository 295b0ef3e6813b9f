/*
 * Sets up the tutor dialog on the shared text panel: it hides the item placeholder and takes its
 * text from the Tutor section by textId.
 */
#include "game/quest/guide/QstTutorDialog.h"

#include "game/layouts/GuiLayout.h"
#include "resources/ini/LangTable.h"

namespace Tandry {

QstTutorDialog::QstTutorDialog(DarkBack* panelBackdrop, const std::string& dialogTextId)
    : QstTextPanel(panelBackdrop), textId(dialogTextId)
{
    Layout()->SetEntryDrawFlag("placeholders/item", false);
    text = GetLangString(textId, GetLangTable(), L"Tutor");
}

} // namespace Tandry
