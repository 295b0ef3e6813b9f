// One label of an exit of a close-up field: the item state whose click leads
// to another scene or a movie, the target's name from the language table,
// and how far the label has faded in and is hovered. Kept by
// QstExitLabelList.
#pragma once

#include <string>

namespace Tandry {

class QstItemState;

struct QstExitLabel {
    // Not owned.
    QstItemState* state = nullptr;
    std::wstring text;
    float alpha = 0.0f;
    // The state is an exit of the field now.
    bool live = true;
    // The mouse is within the label's circle.
    bool hovered = false;
    float hover = 0.0f;
};

} // namespace Tandry
