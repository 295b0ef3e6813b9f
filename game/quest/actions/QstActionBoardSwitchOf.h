// The runtime half of an action that takes the game to another board (a
// movie, a scene's board, a hidden-object game). A switch asked for while
// another runs would be held and shown after it, over whatever the player
// went to: leaving for the main menu a moment before a win's wait ends
// brought its movie up over the menu. So the action waits, not done, until
// no switch is under way and a board of the game steps it again; a scene
// left for the menu goes on when the player comes back to it.
#pragma once

#include "game/quest/actions/QstActionContext.h"
#include "game/quest/actions/QstActionOf.h"

namespace Tandry {

template <typename Data>
class QstActionBoardSwitchOf : public QstActionOf<Data> {
public:
    using QstActionOf<Data>::QstActionOf;

    void Start() override { Update(0.0f); }

    void Update(float) override
    {
        if (this->done || QstActionContext::BoardSwitchUnderWay())
            return;
        this->done = true;
        SwitchBoard();
    }

protected:
    virtual void SwitchBoard() = 0;
};

} // namespace Tandry
