// Input for a game test, fed by a script while the application runs its own
// loops: each step is due at an update count or when a condition holds, and
// then injects its clicks, keys or text into the headless window system.
// The script is the window system's pump hook, so its input also reaches
// loops the test does not drive, such as Dialog::WaitForResult inside a
// button action. Steps run in order; a step that is due runs at the next
// pump, all its actions at once. The step after waits besides for two more
// update passes, so that the input before it has been taken in and what that
// input closed has gone (a dialog answered with Enter is no longer open when
// the next step waits for a dialog of the same id).
#pragma once

#include "app/TandryAppBase.h"
#include "platform/headless/HeadlessWindowSystem.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tandry {
class GuiLayout;
class QstPoolData;
class QstScene;
class Widget;
} // namespace Tandry

namespace ShellTest {

class ScriptedInput {
public:
    using Condition = std::function<bool()>;
    // A widget looked up when its step runs; null misses the step's click.
    using WidgetFinder = std::function<Tandry::Widget*()>;
    // A screen point looked up when its step runs, with the name a miss is
    // recorded under; false misses the step's input.
    struct PointFinder {
        std::string name;
        std::function<bool(int& x, int& y)> find;
    };

    // After pumpLimit pumps without a step run (or since the last one), the
    // script asks the application to quit, so that a test whose step never
    // comes due, or whose last input was not taken, ends instead of waiting
    // for ever (TimedOut tells).
    ScriptedInput(Tandry::TandryAppBase& app, Platform::HeadlessWindowSystem& windows, int pumpLimit = 200000);
    ~ScriptedInput();
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    // Each starts a step: the actions added after it, until the next
    // trigger, run together when it is due. Actions before any trigger are
    // due at once.
    ScriptedInput& AtUpdate(int updateCount);
    ScriptedInput& When(Condition condition);
    // As When: a dialog of this id is registered with the application.
    ScriptedInput& WhenDialogOpen(int dialogId);

    // A move there, a left press and a release, in screen coordinates.
    ScriptedInput& ClickAt(int x, int y);
    // The parts of a click, for drags: a move alone, a move and a left
    // press, a move and a left release. A drag puts each in its own step,
    // so that the moves between press and release reach the widget in
    // separate updates, as a player's hand does.
    ScriptedInput& MoveTo(int x, int y);
    ScriptedInput& PressAt(int x, int y);
    ScriptedInput& ReleaseAt(int x, int y);
    // The centre of the widget.
    ScriptedInput& ClickWidget(WidgetFinder widget);
    // The centre of the layout entry's rectangle: the layout is in the
    // widget's coordinates, as screens offset theirs.
    ScriptedInput& ClickEntry(WidgetFinder widget, std::function<Tandry::GuiLayout*()> layout,
                              const std::string& entryName);
    template <class W>
    ScriptedInput& ClickEntryOf(std::function<W*()> widget, const std::string& entryName)
    {
        return ClickEntry([widget] { return widget(); },
                          [widget] {
                              W* found = widget();
                              return found != nullptr ? found->Layout() : nullptr;
                          },
                          entryName);
    }
    // The same at a point found when the step runs.
    ScriptedInput& ClickAt(PointFinder point);
    ScriptedInput& MoveTo(PointFinder point);
    ScriptedInput& PressAt(PointFinder point);
    ScriptedInput& ReleaseAt(PointFinder point);
    // The centre of a picture layer of the scene: its place in the scene's
    // "layers.ini" and the size of its picture (loaded when needed). A scene
    // lays its fields out in screen coordinates.
    static PointFinder SceneLayer(std::function<Tandry::QstScene*()> scene, const std::string& layerName);
    // The opaque pixel of the scene's picture layer nearest its centre, on
    // the screen: an open gate or a ring has nothing at its middle.
    static PointFinder SceneLayerPixel(std::function<Tandry::QstScene*()> scene, const std::string& layerName);
    // The centre of the inventory slot as the pool laid it out last, on the
    // screen.
    static PointFinder PoolSlot(std::function<Tandry::QstPoolData*()> pool, size_t slotIndex);

    // A key-down and its key-up, by Windows virtual-key code.
    ScriptedInput& PressKey(uint32_t virtualKey);
    // Typed characters, as the platform delivers a text input.
    ScriptedInput& Type(const std::string& utf8);
    // The process is asked to end.
    ScriptedInput& CloseWindow();
    // Anything else a step must do.
    ScriptedInput& Run(std::function<void()> action);
    // A cut, checked at every pump before the next step whatever the steps
    // wait for: once the condition holds, the steps not yet run are dropped
    // and then adds the steps that follow instead. A player's hand that
    // leaves a game at a given moment, in the middle of a stretch's steps.
    void CutWhen(Condition condition, std::function<void(ScriptedInput&)> then);

    // Steps not yet run.
    size_t Pending() const { return mSteps.size() - mNext; }
    bool Done() const { return Pending() == 0; }
    bool TimedOut() const { return mTimedOut; }
    // Clicks whose widget or entry was missing, in step order.
    const std::vector<std::string>& Misses() const { return mMisses; }

    // Whether a dialog of this id is registered with the application.
    static bool DialogOpen(const Tandry::TandryAppBase& app, int dialogId);
    // The registered dialog of this id as T, or null.
    template <class T>
    static T* DialogAs(const Tandry::TandryAppBase& app, int dialogId);

private:
    struct Step {
        // Null: due at once.
        Condition due;
        std::vector<std::function<void()>> actions;
    };

    ScriptedInput& Trigger(Condition due);
    ScriptedInput& Add(std::function<void()> action);
    // Runs the input at the point, or records a miss.
    ScriptedInput& AtPoint(PointFinder point, std::function<void(int x, int y)> input);
    void Pump();
    void Inject(Platform::InputEvent event);
    void Click(int x, int y);
    void Mouse(Platform::InputEventKind kind, int x, int y);
    void InjectQuit();

    Tandry::TandryAppBase& mApp;
    Platform::HeadlessWindowSystem& mWindows;
    int mPumpLimit;
    int mPumps = 0;
    bool mTimedOut = false;
    std::vector<Step> mSteps;
    size_t mNext = 0;
    Condition mCut;
    std::function<void(ScriptedInput&)> mAfterCut;
    // The update count when the last step ran; -1 before the first.
    int mLastRunAt = -1;
    std::vector<std::string> mMisses;
};

template <class T>
T* ScriptedInput::DialogAs(const Tandry::TandryAppBase& app, int dialogId)
{
    const auto found = app.mDialogMap.find(dialogId);
    return found != app.mDialogMap.end() ? dynamic_cast<T*>(found->second) : nullptr;
}

} // namespace ShellTest
