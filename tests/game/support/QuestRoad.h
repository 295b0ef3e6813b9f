// The quest played on the running game of a road test: finders for what the
// current board shows (its scene, pool, HUD widgets, movie), a watch that
// writes down what a player would see happen, and the scripted steps of each
// sample scene, one function per stretch of the story so that a road can
// play the stretches it needs in turn.
#pragma once

#include "game/boards/BaseBoard.h"
#include "tests/game/support/GameRoad.h"
#include "tests/game/support/ScriptedInput.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tandry {
class HintWidget;
class MessageBubble;
class Movie;
class QstBookButton;
class QstPoolData;
class QstScene;
class Widget;
} // namespace Tandry

namespace ShellTest {

// The first child of the current board that is a T, or null.
template <class T>
T* BoardChild()
{
    Tandry::BaseBoard* board = CurrentBoard();
    if (board == nullptr)
        return nullptr;
    for (Tandry::Widget* child : board->children)
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    return nullptr;
}

// The scene the current board hosts, or null.
Tandry::QstScene* RoadScene();
// The same when it is the scene of this name.
Tandry::QstScene* RoadSceneNamed(const std::string& sceneName);
Tandry::QstPoolData* RoadPool();
Tandry::HintWidget* RoadHint();
Tandry::QstBookButton* RoadBookButton();
// The speech bubble of the current board while it shows a text, or null.
Tandry::MessageBubble* RoadBubble();
// The current board when it is a movie, or null.
Tandry::Movie* RoadMovie();
// The current board when it is the movie of this name.
Tandry::Movie* RoadMovieNamed(const std::string& movieName);

// The state of the item in the hosted scene; empty when there is none.
std::string RoadStateOf(const std::string& itemName);
// The alpha of the scene's picture layer; -1 when there is none.
float RoadLayerAlpha(const std::string& layerName);
bool RoadTopFieldIs(const std::string& fieldName);
// Whether the menu is current and takes clicks.
bool MenuReady();
// Whether the credits are current and take clicks.
bool CreditsReady();
// Whether the board hosts this scene, shown, with no switch running.
bool SceneReady(const std::string& sceneName);
// Whether some loaded scene still runs a group's action: a sequence has
// begun and not ended.
bool SceneSequenceRunning();

// A point on the close button of the top close-up, as its visible pixels
// take the mouse (whether the button shows or not).
ScriptedInput::PointFinder TopFieldClose();
// The same on the scene the finder gives.
ScriptedInput::PointFinder TopFieldClose(std::function<Tandry::QstScene*()> sceneFinder);
// The opaque pixel of the hosted scene's picture layer nearest its centre,
// on the screen: an open gate or a ring has nothing at its middle.
ScriptedInput::PointFinder SceneLayerPixel(const std::string& layerName);
// A point of the widget that its hit test takes.
ScriptedInput::PointFinder WidgetHit(const std::string& name, std::function<Tandry::Widget*()> widget);

// What a player sees happen, one line per change, in order: the board
// ("board Menu", "board Movie intro", "board Game lamphouse", "board
// Credits"), each transition as it starts ("transition to_movie"), each
// subtitle of a movie ("subtitle intro 2"), each bubble text ("bubble ...").
class RoadWatch {
public:
    // Called at every move of the clock.
    void Sample();
    const std::vector<std::string>& Lines() const { return mLines; }
    // The lines from the first that equals from (all when empty) up to
    // but not including the first after it that equals to.
    std::vector<std::string> Between(const std::string& from, const std::string& to) const;
    // The lines that start with the prefix, in order.
    std::vector<std::string> Starting(const std::string& prefix) const;
    // Whether the lines hold these in this order, others between.
    bool InOrder(const std::vector<std::string>& expected) const;

private:
    void Note(std::string& last, const std::string& now);

    std::vector<std::string> mLines;
    std::string mBoard;
    std::string mTransition;
    std::string mSubtitle;
    std::string mBubble;
};

// What the stretches saw on the way, for the test to check.
struct QuestSeen {
    bool tutorialBoxAtStart = false;
    bool hudAtStart = false;
    float progressAfterDoor = -1.0f;
    bool bookPulsingAfterDoor = false;
    bool bookOpened = false;
    bool tutorialOverAfterBook = false;
    bool hintReadyAfterNoMoreHints = false;
    // The compass keeps its charge on the open gate, a way out.
    bool hintReadyAtOpenGate = false;
    // The item at whose middle the compass's flash stands.
    std::string flashedOn;
    bool hintSpent = false;
};

// On a first start, the create dialog the menu opens: the proposed name
// erased, this one typed and Enter; until the menu stands alone.
void CreatePlayer(ScriptedInput& in, const std::string& name);
// Play, on the menu.
void PressPlay(ScriptedInput& in);
// On the menu, the profile screen opened, the traveller of this name chosen
// and the screen closed with its close button, until the menu stands alone.
void ChooseTraveller(ScriptedInput& in, const std::wstring& name);
// The menu's exit button, then Yes on the exit screen once it has come in.
void LeaveByTheExitScreen(ScriptedInput& in);
// Whether the menu's exit screen is up and fully come in.
bool ExitScreenReady();
// Escape on the movie of this name once it shows.
void SkipMovie(ScriptedInput& in, const std::string& movieName);
// The lamphouse from its first box: the dresser, the latch, the key,
// closing, taking the key, the door, the diary opened and closed.
void PlayLamphouse(ScriptedInput& in, QuestSeen& seen);
// The diary opened with the book button once the hosted scene shows, turned
// back with its left arrow to the first spread and on with its right arrow
// to the last, and closed: the heads of the records on its pages, first to
// last, into heads (a line in brackets where an arrow stopped short).
void ReadTheDiary(ScriptedInput& in, std::vector<std::string>& heads);
// The compass pressed once it is ready on the hosted scene.
void PressReadyHint(ScriptedInput& in);
// Through the open door of the lamphouse, until the millrace shows.
void LeaveLamphouse(ScriptedInput& in);
// The lantern of the millrace lit, which opens the gate.
void LightTheLantern(ScriptedInput& in);
// The compass pressed on the open gate, then the gate clicked, until the
// study shows.
void OpenTheGate(ScriptedInput& in, QuestSeen& seen);
// The compass pressed once ready, until it flashes at the middle of one of
// these items of the hosted scene.
void PressHintUntilItFlashes(ScriptedInput& in, QuestSeen& seen, const std::vector<std::string>& items);

// The frame of the window as a PNG in the screenshots folder.
void SaveFrame(const std::string& fileName);

} // namespace ShellTest
