// The workshop's stretch of the story as scripted steps, on whichever host
// shows the scene (the scene test host or the game board): the frame's
// jigsaw put together by dragging each loose group by a visible pixel onto
// its place beside the fixed one, the burner assembled part by part, and
// the open back door clicked. Each step finds its targets in the game's own
// objects when it runs; the steps the study's stretch shares (opening a
// field, its tutor dialog, its skip button) are the study's.
#pragma once

#include "tests/game/support/ScriptedInput.h"
#include "tests/game/support/StudyRoad.h"

#include <functional>
#include <string>

namespace Tandry {
class QstFieldGorelka;
class QstFieldPuzzle;
class QstScene;
} // namespace Tandry

namespace ShellTest {

class WorkshopRoad {
public:
    // The sample's six pieces need five joins; its burner has three parts.
    static constexpr int kJigsawJoins = 5;
    static constexpr int kBurnerParts = 3;

    explicit WorkshopRoad(std::function<Tandry::QstScene*()> scene);

    bool TopFieldIs(const std::string& fieldName) const { return mShared.TopFieldIs(fieldName); }
    std::string StateOf(const std::string& itemName) const { return mShared.StateOf(itemName); }
    // The shared steps of a field.
    StudyRoad& Shared() { return mShared; }

    // One loose group that lists a piece of the fixed group (the one that
    // holds the named piece, when one is named), dragged by a pixel of its
    // own until its picture origin meets the fixed group's, until the join
    // is made.
    void JoinNextGroup(ScriptedInput& in, const std::string& pieceName = "") const;
    // The next part dragged by a pixel of its own onto the middle of the
    // stage on show, until the stage has moved on.
    void FitNextPart(ScriptedInput& in) const;

    // The whole stretches, each until the main field is back on top.
    // The frame's jigsaw opened, with the joins still to make: the frame
    // shows the picture, the burner is ready.
    void PlayTheJigsaw(ScriptedInput& in, int joins = kJigsawJoins);
    // The same on the jigsaw already open (a game resumed with it open).
    void FinishTheJigsaw(ScriptedInput& in, int joins);
    // The burner assembled: it burns and the back door opens.
    void PlayTheBurner(ScriptedInput& in);
    // The open back door clicked once it has faded in.
    void ClickTheOpenDoor(ScriptedInput& in) const;

    Tandry::QstFieldPuzzle* Jigsaw() const;
    Tandry::QstFieldGorelka* Burner() const;

private:
    std::function<Tandry::QstScene*()> mScene;
    StudyRoad mShared;
};

} // namespace ShellTest
