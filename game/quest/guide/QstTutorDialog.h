// The modal text with which a mini-game explains itself: the shared text
// panel with a [Tutor] text, its "placeholders/item" left undrawn.
#pragma once

#include "game/quest/guide/QstTextPanel.h"

#include <string>

namespace Tandry {

class QstTutorDialog : public QstTextPanel {
public:
    QstTutorDialog(DarkBack* backdrop, const std::string& textId);

    std::string textId;
};

} // namespace Tandry
