// The crypt's stretch of the story as scripted steps, on whichever host
// shows the scene (the scene test host or the game board): the well opened,
// the chain taken from its hook, threaded through the first ring and
// dropped on the well's stone, which brings up the sling; then the tomb
// opened, the sling drawn from the bar and three hits on its keeper, two
// seconds apart, which play the ending. Each step finds its targets in the
// game's own objects when it runs.
#pragma once

#include "tests/game/support/ScriptedInput.h"
#include "tests/game/support/StudyRoad.h"

#include <functional>
#include <string>

namespace Tandry {
class QstFieldChain;
class QstFieldMummy;
class QstPoolData;
class QstScene;
} // namespace Tandry

namespace ShellTest {

class CryptRoad {
public:
    CryptRoad(std::function<Tandry::QstScene*()> scene, std::function<Tandry::QstPoolData*()> pool);

    bool TopFieldIs(const std::string& fieldName) const { return mShared.TopFieldIs(fieldName); }
    std::string StateOf(const std::string& itemName) const { return mShared.StateOf(itemName); }
    Tandry::QstFieldChain* Rope() const;
    Tandry::QstFieldMummy* Tomb() const;

    // The well clicked until its rope field is on top.
    void OpenTheWell(ScriptedInput& in) const;
    // The chain taken from its hook.
    void TakeTheChain(ScriptedInput& in) const;
    // The chain threaded through ring 1 (its own click shows it chained).
    void ThreadTheFirstRing(ScriptedInput& in) const;
    // The chain threaded through ring 2, the last: the sling comes up.
    void ThreadTheSecondRing(ScriptedInput& in) const;
    // A click on the well's stone, away from the hook and the rings.
    void DropTheChain(ScriptedInput& in) const;
    // The tomb clicked until its field is on top.
    void OpenTheTomb(ScriptedInput& in) const;
    // The bar raised and the sling's slot clicked: fire mode, raised aim.
    void DrawTheSling(ScriptedInput& in) const;
    // A click on the keeper once the last reaction is over, until it counts
    // as hit number hit (or ends fire mode).
    void HitTheMummy(ScriptedInput& in, int hit) const;
    // The skip button of the field, once fully charged.
    void SkipField(ScriptedInput& in, const std::string& fieldName) const { mShared.SkipField(in, fieldName); }

    // The road watch's line for a bubble of the crypt, by its key
    // in the language table ("crypt_rope", "sling_found", "crypt_tomb").
    static std::string RuleBubbleLine(const char* key);

    // The whole stretches, each until the main field is back on top.
    // The chain through ring 1 and dropped: the sling in the bar, the well "done".
    void PlayTheWell(ScriptedInput& in) const;
    // The sling drawn and three hits: the tomb "quiet", the sling spent and
    // the ending asked for.
    void PlayTheTomb(ScriptedInput& in) const;

private:
    // A click on a picture layer of the rope's close-up, then a wait until done.
    void ClickInRope(ScriptedInput& in, const std::string& layerName, ScriptedInput::Condition done) const;

    std::function<Tandry::QstScene*()> mScene;
    std::function<Tandry::QstPoolData*()> mPool;
    StudyRoad mShared;
};

} // namespace ShellTest
