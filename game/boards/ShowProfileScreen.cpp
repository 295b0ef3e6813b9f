#include "game/boards/ShowProfileScreen.h"

#include "game/boards/MainMenu.h"
#include "game/boards/ProfileScreen.h"
#include "game/controls/DarkBack.h"

namespace Tandry {

namespace {

// Above the menu's own widgets, as every modal panel of the menu.
constexpr int kProfileZOrder = 30;

} // namespace

void ShowProfileScreen(MainMenu* menu, bool startHidden)
{
    if (menu == nullptr)
        return;
    auto* backdrop = new DarkBack(nullptr, 0);
    auto* screen = new ProfileScreen(BoundCall<void(const std::wstring&)>(menu, &MainMenu::SetPlayerName), backdrop);
    if (startHidden)
        screen->HideContents();
    // A click beside the panel is Back: it keeps the rule that the player
    // leaves with a profile, and the menu learns the chosen name.
    backdrop->clickCall = BoundCall<void()>(screen, &ProfileScreen::OnBack);
    backdrop->zOrder = kProfileZOrder;
    screen->zOrder = kProfileZOrder;
    menu->AddWidget(backdrop);
    menu->AddWidget(screen);
}

} // namespace Tandry
