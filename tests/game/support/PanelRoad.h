// The panels a play board opens, as a road test finds them: whether one is
// up and fully come in, the points of its buttons and of the board's menu
// button, and whether the board stands with none of them.
#pragma once

#include "game/boards/BaseBoard.h"
#include "game/boards/GameBoard.h"
#include "game/boards/InGameMenu.h"
#include "game/boards/Options.h"
#include "game/controls/DarkBack.h"
#include "game/controls/ScaleButton.h"
#include "game/controls/TGameButton.h"
#include "tests/game/support/GameRoad.h"
#include "tests/game/support/QuestRoad.h"
#include "tests/game/support/ScriptedInput.h"
#include "widgets/Widget.h"

#include <string>

namespace ShellTest {

// No backdrop, in-game menu or options panel on the board.
inline bool NoPanelUp()
{
    return BoardChild<Tandry::DarkBack>() == nullptr && BoardChild<Tandry::InGameMenu>() == nullptr &&
           BoardChild<Tandry::Options>() == nullptr;
}

// The board's panel of this class is up and has fully come in.
template <class Panel>
bool PanelOpen()
{
    Panel* panel = BoardChild<Panel>();
    return panel != nullptr && panel->alpha == 1.0f;
}

// The button of this id on the board's panel of this class.
template <class Panel>
ScriptedInput::PointFinder PanelButton(const std::string& name, int id)
{
    return WidgetHit(name, [id]() -> Tandry::Widget* {
        Panel* panel = BoardChild<Panel>();
        if (panel == nullptr)
            return nullptr;
        for (Tandry::ScaleButton* button : panel->Buttons())
            if (button->id == id)
                return button;
        return nullptr;
    });
}

// The play board's button that opens the in-game menu.
inline ScriptedInput::PointFinder BoardMenuButton()
{
    return WidgetHit("the menu button", []() -> Tandry::Widget* {
        Tandry::BaseBoard* board = CurrentBoard();
        if (board == nullptr)
            return nullptr;
        for (Tandry::Widget* child : board->children)
            if (auto* button = dynamic_cast<Tandry::TGameButton*>(child);
                button != nullptr && button->id == Tandry::GameBoard::kMenuButtonId)
                return button;
        return nullptr;
    });
}

} // namespace ShellTest
