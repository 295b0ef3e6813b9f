// The labels a close-up field shows over its exits to other scenes: made when
// a state becomes an exit of the field, faded in while hovered (or while any
// exit is hovered), faded out and dropped when neither. Each draws the exit's
// picture once more, slightly enlarged, and the target's name under it.
#pragma once

#include "game/quest/field/QstExitLabel.h"

#include <list>
#include <string>
#include <utility>
#include <vector>

namespace Tandry {

class Graphics;

class QstExitLabelList {
public:
    // A state that is an exit of the field and the language key of its
    // target ("scene_<name>" or "movie_<name>").
    using Exit = std::pair<QstItemState*, std::string>;

    // Marks the labels of the states listed live and appends labels for the
    // new ones, with their texts of section "Scenes".
    void Sync(const std::vector<Exit>& exits);
    // Fades at 3 x dt; a label faded out and not shown goes.
    void Update(float dt);
    // Marks the labels whose circle (through the corners of the exit's
    // rectangle) holds the point; true when any does.
    bool HitTest(int x, int y);
    // The state of the first label that is hovered and live: the exit a
    // click goes to; null when none.
    QstItemState* HoveredExit();
    // Clicks the state of the first label that is hovered and live.
    bool ClickHovered();
    // The mouse left the field.
    void ClearHover();
    void Draw(Graphics* g);

    // Every live label shows (the mouse is over one exit).
    bool showAll = false;
    // In creation order.
    std::list<QstExitLabel> labels;
};

} // namespace Tandry
