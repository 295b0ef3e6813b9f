// One push button of the desk's code panel: its lit and sunk pictures, how
// strongly each shows, and how its last press fitted the code.
#pragma once

namespace Tandry {

struct MinigameImage;

struct BuroButton {
    MinigameImage* litImage = nullptr;
    MinigameImage* downImage = nullptr;
    float hover = 0.0f;
    bool down = false;
    // The attempt was still a beginning of the code after this press.
    bool correct = false;
    float press = 0.0f;
};

} // namespace Tandry
