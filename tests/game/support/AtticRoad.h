// The attic's stretch of the story as scripted steps: the attic key from the
// bar on the study's hatch, the open hatch clicked, and on the hidden-object
// board the first tip waited out, every listed object clicked on a pixel the
// game itself would find it by, and the prize's dialog closed. Each step
// finds its targets in the game's own objects when it runs.
#pragma once

#include "tests/game/support/ScriptedInput.h"

#include <functional>
#include <string>
#include <utility>

namespace Tandry {
class ISpy;
class QstScene;
class TPaintElement;
} // namespace Tandry

namespace ShellTest {

class StudyRoad;

class AtticRoad {
public:
    // At most this many objects are listed in the attic at once.
    static constexpr int kMostFinds = 12;

    AtticRoad(const StudyRoad& study, std::function<Tandry::QstScene*()> scene)
        : mStudy(study), mScene(std::move(scene))
    {
    }

    // The attic key dropped on the hatch, until the open hatch has faded in.
    void OpenTheHatch(ScriptedInput& in) const;
    // The open hatch clicked as a player comes onto it.
    void ClickTheOpenHatch(ScriptedInput& in) const;
    // Until the hairpin shows in the bar (the attic skipped, or played).
    void WaitForTheHairpin(ScriptedInput& in) const;

    // The current board when it is the hidden-object board, loaded and
    // switched in; null otherwise.
    static Tandry::ISpy* Board();
    // The board's first listed object that can be found, and a screen point
    // at which a click finds it; null when none is left.
    static Tandry::TPaintElement* NextFind(int& x, int& y);
    // The same on that board.
    static Tandry::TPaintElement* NextFindOn(Tandry::ISpy& board, int& x, int& y);
    // The point at which a click finds the element; false when there is none.
    static bool PointFinding(Tandry::ISpy& board, Tandry::TPaintElement* element, int& x, int& y);

    // The board up, its first tip timed out, then every listed object found
    // until the level is won.
    void FindEverything(ScriptedInput& in) const;
    // The prize's dialog, once up, closed by a click on its backdrop.
    void CloseThePrize(ScriptedInput& in) const;
    // The prize's dialog is on the board and its backdrop has faded in.
    static bool PrizeShown();
    // The whole stretch on the game's road: the hatch opened with the key
    // and clicked, every object found, the prize closed, until the study
    // shows again with the hairpin in the bar.
    void PlayTheAttic(ScriptedInput& in) const;

private:
    // The alpha of the main field's layer; -1 when there is none.
    float LayerAlpha(const std::string& layerName) const;

    const StudyRoad& mStudy;
    std::function<Tandry::QstScene*()> mScene;
};

} // namespace ShellTest
