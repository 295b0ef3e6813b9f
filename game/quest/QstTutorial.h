// A scene's tutorial: the steps that lead a new player through the first
// clicks and uses, with their arrows and text boxes. Item layers ask it
// whether a click on an item is the step's, and which items it lets the
// player act on.
#pragma once

#include <string>

namespace Tandry {

class QstTutorial {
public:
    // Whether the tutorial has no step left to show.
    bool IsOver();
    // A click on an item layer before it is handled: true lets it through
    // (advancing a click step on that item and state).
    bool OnItemClicked(const std::string& itemReference, const std::string& stateName);
    // Whether the item in that state may show a click cursor.
    bool AllowsItem(const std::string& itemReference, const std::string& stateName);
};

} // namespace Tandry
