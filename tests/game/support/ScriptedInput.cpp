/*
 * Runs a test's input script from inside the headless window system's pump. Builder calls append
 * steps, each an optional due condition plus the actions added after it. The constructor installs
 * Pump as the pump hook and the destructor removes it. Each pump runs at most one step, and only
 * once two updates have passed since the last step ran and that step's condition holds. Widgets
 * and points are looked up only when their step runs, and a failed lookup is recorded as a miss.
 * Actions become InputEvents injected into the window system. If too many pumps pass without a
 * step running, one quit is injected.
 */
#include "tests/game/support/ScriptedInput.h"

#include "game/layouts/GuiLayout.h"
#include "game/quest/field/QstField.h"
#include "game/quest/field/QstFieldLayer.h"
#include "game/quest/layers/QstImageLayer.h"
#include "game/quest/layers/QstImageLayerData.h"
#include "game/quest/layers/QstLayer.h"
#include "game/quest/layers/QstLayerData.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/pool/QstPoolSlot.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/xml/PsdLayerInfo.h"
#include "graphics/display/DDImage.h"
#include "graphics/image/MemoryImage.h"
#include "platform/window/InputEvent.h"
#include "widgets/Widget.h"

#include <cstdint>
#include <utility>

namespace ShellTest {

namespace {

// The middle of a span that starts at origin + from, summed wide: layout
// places may be anywhere.
int Middle(int32_t origin, int32_t from, int32_t size)
{
    // The sum is taken in 64 bits before narrowing, so large positions cannot overflow during the
    // addition. Example: origin 20, from 100, size 80 gives 20 + 100 + 40 = 160.
    return static_cast<int>(int64_t{origin} + from + size / 2);
}

} // namespace

ScriptedInput::ScriptedInput(Tandry::TandryAppBase& app, Platform::HeadlessWindowSystem& windows, int pumpLimit)
    : mApp(app), mWindows(windows), mPumpLimit(pumpLimit)
{
    // The hook captures this, so the pump calls into this object until the destructor resets the
    // hook.
    mWindows.SetPumpHook([this] { Pump(); });
}

ScriptedInput::~ScriptedInput()
{
    // Without this reset, a later pump would call Pump on a destroyed script.
    mWindows.ResetPumpHook();
}

ScriptedInput& ScriptedInput::Trigger(Condition due)
{
    // Starts a new step with no actions; Add appends to the back step, so the actions that follow
    // belong to this trigger.
    mSteps.push_back({std::move(due), {}});
    return *this;
}

ScriptedInput& ScriptedInput::AtUpdate(int updateCount)
{
    // Uses >= rather than ==, so a step still runs if its update count passed while earlier steps
    // were waiting.
    return Trigger([this, updateCount] { return mApp.mUpdateCount >= updateCount; });
}

ScriptedInput& ScriptedInput::When(Condition condition)
{
    return Trigger(std::move(condition));
}

ScriptedInput& ScriptedInput::WhenDialogOpen(int dialogId)
{
    return Trigger([this, dialogId] { return DialogOpen(mApp, dialogId); });
}

ScriptedInput& ScriptedInput::Add(std::function<void()> action)
{
    // When no unrun step exists (the script is empty, every step has run, or a cut just trimmed
    // the list), the action starts a new step whose null condition makes it due at once.
    if (mSteps.size() == mNext)
        mSteps.push_back({nullptr, {}});
    mSteps.back().actions.push_back(std::move(action));
    return *this;
}

ScriptedInput& ScriptedInput::ClickAt(int x, int y)
{
    return Add([this, x, y] { Click(x, y); });
}

ScriptedInput& ScriptedInput::MoveTo(int x, int y)
{
    return Add([this, x, y] { Mouse(Platform::InputEventKind::MouseMotion, x, y); });
}

ScriptedInput& ScriptedInput::PressAt(int x, int y)
{
    return Add([this, x, y] {
        Mouse(Platform::InputEventKind::MouseMotion, x, y);
        Mouse(Platform::InputEventKind::MouseButtonDown, x, y);
    });
}

ScriptedInput& ScriptedInput::ReleaseAt(int x, int y)
{
    return Add([this, x, y] {
        Mouse(Platform::InputEventKind::MouseMotion, x, y);
        Mouse(Platform::InputEventKind::MouseButtonUp, x, y);
    });
}

ScriptedInput& ScriptedInput::ClickWidget(WidgetFinder widget)
{
    return Add([this, widget = std::move(widget)] {
        Tandry::Widget* found = widget();
        // The finder is called when the step runs, not when it is scripted, so the widget may be
        // created later; a null result is recorded as "a widget".
        if (found == nullptr) {
            mMisses.push_back("a widget");
            return;
        }
        const Tandry::Point at = found->GetAbsPos();
        // With from 0, Middle gives the widget's centre; example: x 20, width 80 gives 60.
        Click(Middle(at.x, 0, found->width), Middle(at.y, 0, found->height));
    });
}

ScriptedInput& ScriptedInput::ClickEntry(WidgetFinder widget, std::function<Tandry::GuiLayout*()> layout,
                                         const std::string& entryName)
{
    return Add([this, widget = std::move(widget), layout = std::move(layout), entryName] {
        Tandry::Widget* found = widget();
        Tandry::GuiLayout* pictures = layout();
        // FindEntry is checked before GetEntryRect is called. A miss on any of the three lookups
        // is recorded under the entry name.
        if (found == nullptr || pictures == nullptr || pictures->FindEntry(entryName) == nullptr) {
            mMisses.push_back(entryName);
            return;
        }
        const Tandry::Rect entry = pictures->GetEntryRect(entryName, false);
        const Tandry::Point at = found->GetAbsPos();
        // The entry rectangle is in the widget's coordinates and is offset by the widget's screen
        // position. Example: widget at x 20, entry x 300, width 80 gives 360.
        Click(Middle(at.x, entry.x, entry.width), Middle(at.y, entry.y, entry.height));
    });
}

ScriptedInput& ScriptedInput::AtPoint(PointFinder point, std::function<void(int x, int y)> input)
{
    return Add([this, point = std::move(point), input = std::move(input)] {
        int x = 0;
        int y = 0;
        // The zeroed x and y are used only when find returns true.
        if (!point.find(x, y)) {
            mMisses.push_back(point.name);
            return;
        }
        input(x, y);
    });
}

ScriptedInput& ScriptedInput::ClickAt(PointFinder point)
{
    return AtPoint(std::move(point), [this](int x, int y) { Click(x, y); });
}

ScriptedInput& ScriptedInput::MoveTo(PointFinder point)
{
    return AtPoint(std::move(point), [this](int x, int y) { Mouse(Platform::InputEventKind::MouseMotion, x, y); });
}

ScriptedInput& ScriptedInput::PressAt(PointFinder point)
{
    return AtPoint(std::move(point), [this](int x, int y) {
        Mouse(Platform::InputEventKind::MouseMotion, x, y);
        Mouse(Platform::InputEventKind::MouseButtonDown, x, y);
    });
}

ScriptedInput& ScriptedInput::ReleaseAt(PointFinder point)
{
    return AtPoint(std::move(point), [this](int x, int y) {
        Mouse(Platform::InputEventKind::MouseMotion, x, y);
        Mouse(Platform::InputEventKind::MouseButtonUp, x, y);
    });
}

ScriptedInput::PointFinder ScriptedInput::SceneLayer(std::function<Tandry::QstScene*()> scene,
                                                     const std::string& layerName)
{
    return {layerName, [scene = std::move(scene), layerName](int& x, int& y) {
                Tandry::QstScene* found = scene();
                if (found == nullptr)
                    return false;
                // The position comes from the picture's layer record; the size comes from the
                // field layer's data, which is loaded first.
                std::vector<Tandry::PsdLayerInfo> records = found->GetPicture().layers;
                const Tandry::PsdLayerInfo* record = Tandry::FindPsdLayer(records, layerName);
                if (record == nullptr)
                    return false;
                for (const auto& [fieldName, field] : found->GetFields()) {
                    for (Tandry::QstFieldLayer* fieldLayer : field->layers) {
                        Tandry::QstLayerData* data = fieldLayer->layer->data;
                        if (data->GetName() != layerName)
                            continue;
                        data->EnsureLoaded();
                        const Tandry::Point at = found->GetAbsPos();
                        // The float half-size is truncated after adding it to the record position.
                        // Example: record x 100, width 51 gives 125 plus the scene's x.
                        x = at.x + static_cast<int>(record->x + data->width * 0.5f);
                        y = at.y + static_cast<int>(record->y + data->height * 0.5f);
                        return true;
                    }
                }
                return false;
            }};
}

ScriptedInput::PointFinder ScriptedInput::SceneLayerPixel(std::function<Tandry::QstScene*()> scene,
                                                          const std::string& layerName)
{
    return {layerName + " (an opaque pixel)", [scene = std::move(scene), layerName](int& x, int& y) {
                Tandry::QstScene* found = scene();
                if (found == nullptr)
                    return false;
                Tandry::QstField* field = nullptr;
                Tandry::QstImageLayer* layer = nullptr;
                // The scan does not stop at a match, so the last field layer with this name wins.
                // If that layer is not an image layer, the cast yields null and the finder fails.
                for (const auto& [fieldName, candidate] : found->GetFields())
                    for (Tandry::QstFieldLayer* fieldLayer : candidate->layers)
                        if (fieldLayer->layer->data->GetName() == layerName) {
                            field = candidate;
                            layer = dynamic_cast<Tandry::QstImageLayer*>(fieldLayer->layer);
                        }
                if (field == nullptr || layer == nullptr || layer->imageData == nullptr ||
                    layer->imageData->image == nullptr)
                    return false;
                Tandry::MemoryImage* image = layer->imageData->image;
                const uint32_t* bits = image->GetBits();
                const int cx = image->mWidth / 2;
                const int cy = image->mHeight / 2;
                int best = -1;
                for (int py = 0; py < image->mHeight; ++py)
                    for (int px = 0; px < image->mWidth; ++px) {
                        // The alpha is in the top byte; only pixels with alpha of at least 0xF0
                        // count as opaque.
                        if ((bits[py * image->mWidth + px] >> 24) < 0xF0)
                            continue;
                        const int distance = (px - cx) * (px - cx) + (py - cy) * (py - cy);
                        // Squared distance to the image centre is used. The strict < keeps the
                        // first pixel found in row-major order when distances tie. Example: a 10 x
                        // 10 image is centred on (5, 5), and an opaque pixel there has distance 0.
                        if (best < 0 || distance < best) {
                            best = distance;
                            const Tandry::Point at = field->GetAbsPos();
                            // The pixel is placed on screen through the field's position plus the
                            // layer's offset.
                            x = at.x + static_cast<int>(layer->x) + px;
                            y = at.y + static_cast<int>(layer->y) + py;
                        }
                    }
                return best >= 0;
            }};
}

ScriptedInput::PointFinder ScriptedInput::PoolSlot(std::function<Tandry::QstPoolData*()> pool, size_t slotIndex)
{
    return {"inventory slot " + std::to_string(slotIndex), [pool = std::move(pool), slotIndex](int& x, int& y) {
                Tandry::QstPoolData* found = pool();
                // Slots are checked against the current count, so a slot the pool has not laid out
                // counts as a miss.
                if (found == nullptr || slotIndex >= found->GetSlots().size())
                    return false;
                const Tandry::FloatRect& slot = found->GetSlots()[slotIndex].current;
                x = found->GetOriginX() + static_cast<int>(slot.x + slot.width * 0.5f);
                y = found->GetOriginY() + static_cast<int>(slot.y + slot.height * 0.5f);
                return true;
            }};
}

ScriptedInput& ScriptedInput::PressKey(uint32_t virtualKey)
{
    return Add([this, virtualKey] {
        Platform::InputEvent event;
        event.kind = Platform::InputEventKind::KeyDown;
        event.virtualKey = virtualKey;
        Inject(event);
        event.kind = Platform::InputEventKind::KeyUp;
        // The same event is reused for the key-up, so both events reach the window system in one
        // pump.
        Inject(event);
    });
}

ScriptedInput& ScriptedInput::Type(const std::string& utf8)
{
    return Add([this, utf8] {
        Platform::InputEvent event;
        event.kind = Platform::InputEventKind::Text;
        event.text = utf8;
        Inject(event);
    });
}

ScriptedInput& ScriptedInput::CloseWindow()
{
    return Add([this] { InjectQuit(); });
}

ScriptedInput& ScriptedInput::Run(std::function<void()> action)
{
    return Add(std::move(action));
}

void ScriptedInput::CutWhen(Condition condition, std::function<void(ScriptedInput&)> then)
{
    // Only one cut is held: a second call replaces the first.
    mCut = std::move(condition);
    mAfterCut = std::move(then);
}

bool ScriptedInput::DialogOpen(const Tandry::TandryAppBase& app, int dialogId)
{
    return app.mDialogMap.count(dialogId) != 0;
}

void ScriptedInput::Pump()
{
    // mPumps counts pumps since a step last ran, because step runs reset it. Past the limit, quit
    // is injected once, and every later pump returns here, so neither steps nor cuts run again.
    if (++mPumps > mPumpLimit) {
        if (!mTimedOut) {
            mTimedOut = true;
            InjectQuit();
        }
        return;
    }
    // The cut is checked before the settle wait and the step's own condition. resize(mNext) drops
    // every unrun step, so steps the callback adds through the builders start fresh after the ones
    // already run.
    if (mCut && mCut()) {
        mCut = nullptr;
        mSteps.resize(mNext);
        // Taken out first: it may set a new cut.
        const std::function<void(ScriptedInput&)> then = std::move(mAfterCut);
        mAfterCut = nullptr;
        then(*this);
    }
    if (Done())
        return;
    // A step waits two updates after the previous one ran. Example: last run at update 10 means
    // the next can run at update 12. The first step does not wait.
    const bool settled = mLastRunAt < 0 || mApp.mUpdateCount >= mLastRunAt + 2;
    Step& step = mSteps[mNext];
    // Returning here leaves mPumps rising, which is what eventually triggers the quit.
    if (!settled || (step.due && !step.due()))
        return;
    ++mNext;
    mLastRunAt = mApp.mUpdateCount;
    mPumps = 0;
    // The step's actions may add steps: it is moved out first.
    const std::vector<std::function<void()>> actions = std::move(step.actions);
    for (const auto& action : actions)
        action();
}

void ScriptedInput::Inject(Platform::InputEvent event)
{
    mWindows.Inject(event);
}

void ScriptedInput::InjectQuit()
{
    Platform::InputEvent event;
    event.kind = Platform::InputEventKind::Quit;
    Inject(event);
}

void ScriptedInput::Mouse(Platform::InputEventKind kind, int x, int y)
{
    Platform::InputEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    // The left button is set even on motion events; the event kind alone decides whether this is a
    // press, a release or a move.
    event.button = Platform::MouseButton::Left;
    Inject(event);
}

void ScriptedInput::Click(int x, int y)
{
    // The move comes first so the window system has the pointer over the target before the press.
    // All three events are injected within one action.
    Mouse(Platform::InputEventKind::MouseMotion, x, y);
    Mouse(Platform::InputEventKind::MouseButtonDown, x, y);
    Mouse(Platform::InputEventKind::MouseButtonUp, x, y);
}

} // namespace ShellTest
