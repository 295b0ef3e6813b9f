// The options panel's deferred rebuild of a play board: it keeps the level
// name and, when run, switches to a new board of that kind for the level.
#pragma once

#include "game/app/GameApp.h"
#include "game/boards/OptionsFunc.h"

#include <string>
#include <utility>

namespace Tandry {

template <class Board>
class OptionsBoardFunc : public OptionsFunc {
public:
    explicit OptionsBoardFunc(std::string level) : levelName(std::move(level)) {}

    void Run() override
    {
        if (gGameApp != nullptr)
            gGameApp->SwitchBoard(new Board(levelName));
    }

    std::string levelName;
};

} // namespace Tandry
