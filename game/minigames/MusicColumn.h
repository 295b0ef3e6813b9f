// One beat of the music box's melody: the note picture the preview shows for
// it, the pulse of its last check and whether that check was right.
#pragma once

namespace Tandry {

struct MinigameImage;

struct MusicColumn {
    MinigameImage* note = nullptr;
    float flash = 0.0f;
    bool ok = true;
};

} // namespace Tandry
