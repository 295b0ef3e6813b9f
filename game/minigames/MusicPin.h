// One pin place of the music box's drum: where it stands, whether the mouse
// is over it, whether it is set, and its glows.
#pragma once

namespace Tandry {

struct MusicPin {
    // Centre, scene picture coordinates.
    int x = 0;
    int y = 0;
    bool hover = false;
    float hoverAnim = 0.0f;
    bool set = false;
    float setAnim = 0.0f;
    // The pulse of the beat that played it.
    float flash = 0.0f;
    bool correct = true;
};

} // namespace Tandry
