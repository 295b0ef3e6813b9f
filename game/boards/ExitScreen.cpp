/*
 * Builds the exit confirmation from its own layout. The "dark" entry is hidden and the panel is
 * placed on "back". The question comes from the Interface section of the language table. Two
 * labelled scale buttons are added, with their pressed images hidden. Button presses and Escape
 * are routed to the same handler. Keyboard focus is taken when the panel joins the widget manager
 * and given back when it leaves.
 */
#include "game/boards/ExitScreen.h"

#include "app/TandryAppBase.h"
#include "game/controls/GameButtonFactories.h"
#include "game/controls/PanelFocus.h"
#include "game/layouts/GuiLayout.h"
#include "graphics/context/Graphics.h"
#include "resources/ini/LangTable.h"
#include "widgets/WidgetManager.h"

namespace Tandry {

namespace {

constexpr int kEscapeKey = 27;

} // namespace

ExitScreen::ExitScreen(DarkBack* panelBackdrop) : PopInPanel(new GuiLayout("data/gui/exit/", true), panelBackdrop)
{
    // The panel is fully built inside its constructor, so it is complete before anyone adds it to
    // a manager.
    Build();
}

void ExitScreen::Build()
{
    Layout()->SetEntryDrawFlag("dark", false);
    PlaceOnEntry("back");
    textRect = Layout()->GetEntryRect("text", true);
    text = GetLangString("ExitConfirm", GetLangTable(), L"Interface");
    AddButton(CreateLabelledScaleButton(this, kYesId, "buttons/yes/yes_in", "buttons/yes/yes_ac", "Yes"));
    Layout()->SetEntryDrawFlag("buttons/yes/yes_dn", false);
    AddButton(CreateLabelledScaleButton(this, kNoId, "buttons/no/no_in", "buttons/no/no_ac", "No"));
    Layout()->SetEntryDrawFlag("buttons/no/no_dn", false);
    ApplyPopIn(0.0f);
}

void ExitScreen::OnButtonDown(int id, int /*button*/)
{
    switch (id) {
    case kYesId:
        // The one way to end a run: the shutdown steps run before the loop ends.
        if (gApplication != nullptr)
            gApplication->Shutdown();
        break;
    case kNoId:
        // No only closes the panel; the main menu under it is left as it was.
        Close();
        break;
    default:
        break;
    }
}

void ExitScreen::KeyDown(int key)
{
    // Every other key is ignored.
    if (key == kEscapeKey)
        OnButtonDown(kYesId, 0);
}

void ExitScreen::Draw(Graphics* g)
{
    DrawPanel(g);
    BeginHeadText(g);
    g->DrawStringWrapped(text, textRect, -1, 0);
    g->PopState();
}

void ExitScreen::AddedToManager(WidgetManager* widgetManager)
{
    PopInPanel::AddedToManager(widgetManager);
    // Focus is taken only after the base class has joined the manager.
    TakePanelFocus(this, widgetManager);
}

void ExitScreen::RemovedFromManager(WidgetManager* widgetManager)
{
    PopInPanel::RemovedFromManager(widgetManager);
    // Focus is returned after the base class has left the manager.
    ReturnPanelFocus(this, widgetManager);
}

} // namespace Tandry
