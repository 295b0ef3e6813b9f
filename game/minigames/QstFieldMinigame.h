// A close-up field that holds a mini-game: the game replaces the field's
// update, drawing and mouse handling and runs the field's "OnWin" group when
// the player solves it.
// TODO: the type, the skip time, the won flag, the images taken over from
// the picture, the tutorial step, Win and RunOnWin, and the saved state come
// with the mini-game base; no game derives from it yet.
#pragma once

#include "game/quest/QstField.h"

namespace Tandry {

class QstFieldMinigame : public QstField {
public:
    using QstField::QstField;
};

} // namespace Tandry
