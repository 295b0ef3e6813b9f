// The tower's stretch of the story as scripted steps, on whichever host
// shows the scene (the scene test host or the game board): the two keys
// on the floor taken, the music box's three melodies played from its
// preview (the third key), the lookout waited out through the spy glass
// (the fourth), the four keys dropped into the tile lock and its board
// solved by a search over the homes read from the game, and the open
// trapdoor clicked. Each step finds its targets in the game's own objects
// when it runs.
#pragma once

#include "tests/game/support/ScriptedInput.h"
#include "tests/game/support/StudyRoad.h"

#include <functional>
#include <string>
#include <vector>

namespace Tandry {
class QstFieldLock15;
class QstFieldMusicBox;
class QstPoolData;
class QstScene;
} // namespace Tandry

namespace ShellTest {

class TowerRoad {
public:
    // One turn of a keyhole: left button clockwise, right button back.
    struct TileTurn {
        int keyhole = 0;
        bool clockwise = true;
    };
    // The fewest turns that bring every tile home, from the homes of the
    // nine places; empty when they are home already. The blocks are the
    // lock's own: 1 turns places 0 1 4 3, 2 turns 1 2 5 4, 3 turns 3 4 7 6,
    // 4 turns 4 5 8 7, and a clockwise turn moves each tile one place on
    // along its block.
    static std::vector<TileTurn> SolveTiles(const std::vector<int>& homes);

    // sceneReady tells when the named scene shows and takes input; without
    // it, when it is the host's scene with its main field on top.
    TowerRoad(std::function<Tandry::QstScene*()> scene, std::function<Tandry::QstPoolData*()> pool,
              std::function<bool(const std::string&)> sceneReady = {});

    // The helpers the study's stretch shares (fields, dialogs, the bar).
    StudyRoad& Common() { return mCommon; }
    std::vector<std::string> DialogKeys() const { return mCommon.DialogKeys(); }

    // Both keys on the floor clicked, until both are in the bar.
    void TakeTheFloorKeys(ScriptedInput& in) const;
    // The box opened and its tutor dialog closed.
    void OpenTheMusicBox(ScriptedInput& in);
    // The pins of the melody the preview shows set, one per beat, and play
    // pressed, until the box has taken the melody.
    void PlayOneMelody(ScriptedInput& in, int melody) const;
    // The three melodies: the box is done and the third key in the bar.
    void PlayTheMusicBox(ScriptedInput& in);
    // The spy glass clicked and the lookout waited out, until the tower
    // shows again with the fourth key in the bar and the glass used.
    void WaitOutTheLookout(ScriptedInput& in) const;
    // The lock opened and its tutor dialog closed.
    void OpenTheTileLock(ScriptedInput& in);
    // Each key from the bar dropped on its keyhole.
    void DropTheKeys(ScriptedInput& in) const;
    // The board turned home, one turn per step, each found when it runs.
    void SolveTheBoard(ScriptedInput& in) const;
    // The lock opened, keyed and solved: the trapdoor opens.
    void PlayTheTileLock(ScriptedInput& in);
    // The whole tower, from entering it to the open trapdoor.
    void PlayTheTower(ScriptedInput& in);
    // The open trapdoor, once faded in, clicked as a player comes onto it.
    void ClickTheOpenTrapdoor(ScriptedInput& in) const;

    Tandry::QstFieldMusicBox* MusicBox() const;
    Tandry::QstFieldLock15* TileLock() const;
    bool InBar(const std::string& itemName) const;

private:
    std::function<Tandry::QstScene*()> mScene;
    std::function<Tandry::QstPoolData*()> mPool;
    std::function<bool(const std::string&)> mSceneReady;
    StudyRoad mCommon;
};

} // namespace ShellTest
