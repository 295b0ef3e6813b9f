// What a hint should say a group of actions does, from the group's actions:
// the hint search of a scene asks each clickable state for the kind of its
// groups. The field layers add the value 5.
#pragma once

namespace Tandry {

enum class QstHintKind : int {
    None = 0,
    Leave = 1,      // leads to another scene
    Hog = 3,        // starts a hidden-object game
    Change = 4,     // changes something in place
    HintText = 5,   // a state with a hint text whose click does nothing else
    OpenField = 6,  // opens a close-up field (the target is the field's name)
};

} // namespace Tandry
