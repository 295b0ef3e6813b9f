/*
 * Creates, replaces and frees the layouts held in GameControllerCommon's pointers. Replace deletes
 * the held layout before loading the new one with its pictures. FreeSharedLayouts does nothing
 * when no controller exists.
 */
#include "game/layouts/SharedLayouts.h"

#include "game/layouts/GuiLayout.h"
#include "game/profiles/GameControllerCommon.h"

namespace Tandry {

namespace {

void Free(GuiLayout*& layout)
{
    GuiLayout::Delete(layout);
    // A null slot lets Replace, GetTutorialFrameLayout and a second free run without deleting
    // twice.
    layout = nullptr;
}

void Replace(GuiLayout*& layout, const char* folder)
{
    Free(layout);
    layout = new GuiLayout(folder, true);
}

} // namespace

void LoadSharedLayouts()
{
    GameControllerCommon& controller = GetGameControllerCommon();
    Replace(controller.frameLayout, "data/gui/ramka/");
    Replace(controller.notebookLayout, "data/gui/notebook/");
    Replace(controller.inGameMenuLayout, "data/gui/ingamemenu/");
    Replace(controller.optionsLayout, "data/gui/options/");
}

GuiLayout* GetTutorialFrameLayout()
{
    GameControllerCommon& controller = GetGameControllerCommon();
    // Made once; later calls return the same layout.
    if (controller.tutorialFrameLayout == nullptr)
        controller.tutorialFrameLayout = new GuiLayout("data/gui/ramka_tutorial/", true);
    return controller.tutorialFrameLayout;
}

void FreeSharedLayouts()
{
    GameControllerCommon* controller = FindGameControllerCommon();
    if (controller == nullptr)
        return;
    Free(controller->frameLayout);
    Free(controller->notebookLayout);
    Free(controller->inGameMenuLayout);
    Free(controller->optionsLayout);
    Free(controller->tutorialFrameLayout);
}

} // namespace Tandry
