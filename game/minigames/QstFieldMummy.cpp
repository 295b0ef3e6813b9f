/*
 * Runs the mummy shooting game through the field's pool, click, mouse and update hooks.
 * CanTakePoolItem starts fire mode when the pool item is taken while the mummy is in its ready
 * state. UpdateField first raises the pointer, then, while a crosshair shows, moves the real
 * system pointer along the Wobble path; appliedOffset tracks how far it has pushed.
 * OnItemLayerClick counts hits into shakeLevel, which widens the wobble through amplitudeTarget
 * until hitCount is reached and RunOnWin ends fire mode. EndFireMode and CallOffFight undo the
 * pool suppression, cursor and mummy state when the fight ends, and the save keeps fire mode and
 * the hit level.
 */
#include "game/minigames/QstFieldMummy.h"

#include "app/TandryAppBase.h"
#include "game/animation/MoveTowards.h"
#include "game/app/GameApp.h"
#include "game/quest/field/QstFieldItemLayer.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/scene/SceneRefs.h"
#include "game/quest/xml/XmlElement.h"
#include "platform/Platform.h"
#include "platform/window/WindowSystem.h"
#include "resources/ini/LangTable.h"
#include "util/RandomGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

namespace Tandry {

namespace {

// Seconds a hit or miss crosshair stays up; OnItemLayerClick swallows further clicks during that
// time.
constexpr float kReactionSeconds = 2.0f;
// The raise runs wobbleTimer from 0 to 1 at this rate, so it takes half a second and lifts the
// pointer by kRaiseHeight, 120 logical pixels up.
constexpr float kRaiseRate = 2.0f;
constexpr float kRaiseHeight = -120.0f;
// Wobble points lie on a circle of this radius around the aim's origin, and the pointer travels
// between them at kWobbleSpeed pixels per second.
constexpr float kWobbleRadius = 50.0f;
constexpr float kWobbleSpeed = 100.0f;
constexpr float kPi = std::numbers::pi_v<float>;

// Cursor type numbers passed to the app; AimShown checks for the three aim values, which are the
// plain, hit and miss crosshairs.
constexpr int kCursorArrow = 1;
constexpr int kCursorAim = 6;
constexpr int kCursorAimHit = 7;
constexpr int kCursorAimMiss = 8;

bool AimShown()
{
    // True only while one of the three crosshairs shows; the wobble runs only then.
    if (gGameApp == nullptr)
        return false;
    const int kind = gGameApp->mCursorType;
    return kind == kCursorAim || kind == kCursorAimHit || kind == kCursorAimMiss;
}

// Window pixels per logical pixel along one axis: 1 in a window, more or
// less in a scaled full screen.
double WindowScale(int32_t client, int logical)
{
    // A zero or negative size falls back to 1. A 1920-pixel-wide client over a 1024-wide game
    // gives 1.875.
    return client > 0 && logical > 0 ? static_cast<double>(client) / logical : 1.0;
}

} // namespace

QstFieldMummy::QstFieldMummy(QstScene* owningScene, QstScenePicture* loadingPicture, std::string gameType)
    : QstFieldMinigame(owningScene, loadingPicture, std::move(gameType)),
      shake(std::make_unique<ShakeEffect>(2, 2, 0.02f, 0.05f, 1000.0f))
{
    tutorDialog = false;
}

void QstFieldMummy::UpdateAmplitudeTarget()
{
    // Wobble scale by hit count. Past the last entry the target stays at 4.5, and a negative level
    // leaves it unchanged.
    static constexpr float kTargets[] = {1.0f, 1.2f, 2.0f, 2.5f, 3.0f, 4.0f, 4.5f};
    if (shakeLevel >= 0 && shakeLevel < static_cast<int>(std::size(kTargets)))
        amplitudeTarget = kTargets[shakeLevel];
}

bool QstFieldMummy::Load(XmlElement& element, QstScenePicture& pictureLayers)
{
    const bool result = QstFieldMinigame::Load(element, pictureLayers);
    // Any missing attribute returns false before playable is set, so such a game stays unplayable
    // and CanTakePoolItem lets the pool item through.
    if (!element.ReadStringAttribute("pool_item_name", poolItem) ||
        !element.ReadStringAttribute("mummy_item_name", mummyItem) ||
        !element.ReadStringAttribute("mummy_item_state", mummyItemState) ||
        !element.ReadStringAttribute("mummy_item_new_state", mummyItemNewState) ||
        !element.ReadStringAttribute("mummy_item2_name", mummyItem2) ||
        !element.ReadIntAttribute("hit_count", hitCount))
        return false;
    playable = result;
    return result;
}

void QstFieldMummy::SuppressPool(bool suppressed)
{
    if (QstPoolData* pool = scene != nullptr ? scene->GetPool() : nullptr; pool != nullptr)
        pool->suppressed = suppressed;
}

void QstFieldMummy::EndFireMode()
{
    if (!fireMode)
        return;
    // Clearing restorePending stops a pending restore from pushing the bar down again after the
    // fight has ended.
    fireMode = false;
    raising = false;
    restorePending = false;
    SuppressPool(false);
    if (gGameApp != nullptr)
        gGameApp->SetCursorType(kCursorArrow);
}

void QstFieldMummy::CallOffFight()
{
    if (!fireMode)
        return;
    EndFireMode();
    // The mummy goes back to mummyItemState, the state CanTakePoolItem needs to start a new fight.
    if (QstItem* mummy = scene != nullptr ? scene->FindItem(mummyItem) : nullptr; mummy != nullptr)
        mummy->SetState(mummyItemState, true);
    shakeLevel = 0;
    UpdateAmplitudeTarget();
    // amplitude jumps to level 0's target at once instead of easing down. appliedOffset is zeroed
    // without moving the pointer back.
    amplitude = amplitudeTarget;
    reaction = 0;
    reactionTime = 0.0f;
    wobbleTimer = 0.0f;
    segmentTime = 0.0f;
    wobbleAngle = 0.0f;
    wobbleFrom = Point();
    wobbleTo = Point();
    appliedOffset = Point();
}

void QstFieldMummy::OnClosed()
{
    QstFieldMinigame::OnClosed();
    // The base runs first, then the fight is called off; outside fire mode CallOffFight does
    // nothing.
    CallOffFight();
}

void QstFieldMummy::RunOnWin()
{
    // Ending fire mode first gives back the bar and the arrow before the win group changes the
    // scene.
    EndFireMode();
    QstFieldMinigame::RunOnWin();
}

bool QstFieldMummy::CanTakePoolItem(QstItem* item, const std::string&)
{
    // Returning true lets the normal take go ahead; only the configured pool item, taken while the
    // mummy is in mummyItemState, is held back.
    if (!playable || scene == nullptr || item == nullptr || item != ResolveItemRef(poolItem))
        return true;
    QstItem* mummy = scene->FindItem(mummyItem);
    if (mummy == nullptr || mummy->currentState == nullptr || mummy->currentState->name != mummyItemState)
        return true;
    // Returning false keeps the item in the bar while the mummy switches state and the raise
    // begins.
    fireMode = true;
    mummy->SetState(mummyItemNewState, true);
    raising = true;
    SuppressPool(true);
    return false;
}

void QstFieldMummy::MouseMove(int mouseX, int mouseY)
{
    QstFieldMinigame::MouseMove(mouseX, mouseY);
    if (!fireMode || gGameApp == nullptr)
        return;
    // Over the close-up's own buttons the arrow shows, which also holds the
    // aim still: a wobbling pointer would carry the press off the button.
    if (IsOverButton(mouseX, mouseY)) {
        gGameApp->SetCursorType(kCursorArrow);
        return;
    }
    // The hit or miss crosshair shows while the reaction lasts, otherwise the plain aim.
    gGameApp->SetCursorType(reaction == 1 ? kCursorAimHit : reaction == 2 ? kCursorAimMiss : kCursorAim);
}

bool QstFieldMummy::OnItemLayerClick(int clickX, int clickY, QstFieldItemLayer* layer)
{
    if (!fireMode)
        return false;
    // A press on a button's plate beside its face is meant for the button,
    // not a shot.
    if (reaction != 0 || IsOverButton(clickX, clickY))
        return true;
    const std::string* clicked = layer != nullptr ? &layer->state->owner->name : nullptr;
    if (clicked != nullptr && (*clicked == mummyItem || *clicked == mummyItem2)) {
        // Each hit raises the level. With hitCount 3, the first two hits widen the target to 1.2
        // and then 2.0, and the third wins.
        ++shakeLevel;
        UpdateAmplitudeTarget();
        // At or past the count: a profile or a count below 1 must not leave
        // the mummy beyond winning. The win ends fire mode first.
        if (shakeLevel >= hitCount) {
            RunOnWin();
        } else {
            reaction = 1;
            reactionTime = kReactionSeconds;
        }
        return false;
    }
    // A miss shows the bubble and the miss crosshair for kReactionSeconds.
    if (scene != nullptr)
        scene->ShowBubble(GetLangString("MummyMiss", GetLangTable(), L"MsgBubble"), -1.0f);
    reactionTime = kReactionSeconds;
    reaction = 2;
    return true;
}

bool QstFieldMummy::AllowsClick(int, int)
{
    return true;
}

Point QstFieldMummy::Wobble(float dt)
{
    // amplitude eases toward its target a little each update, so a hit widens the wobble
    // gradually.
    MoveTowards(&amplitude, dt, amplitudeTarget);
    shake->Update(dt);
    // When the timer reaches the segment's time, a new segment starts from the old end point. On
    // the first call both are zero, so a segment is picked at once.
    if (MoveTowards(&wobbleTimer, dt, segmentTime)) {
        wobbleTimer = 0.0f;
        // The angle steps by between a quarter and three quarters of a turn, so each new point
        // lies across the circle from the last rather than beside it.
        wobbleAngle += RandomFloatUpTo(kPi) + kPi / 2.0f;
        if (wobbleAngle >= 2.0f * kPi)
            wobbleAngle -= 2.0f * kPi;
        wobbleFrom = wobbleTo;
        wobbleTo = Point(static_cast<int>(std::sin(wobbleAngle) * kWobbleRadius),
                         static_cast<int>(std::cos(wobbleAngle) * kWobbleRadius));
        const int dx = wobbleTo.x - wobbleFrom.x;
        const int dy = wobbleTo.y - wobbleFrom.y;
        // Travel time is distance over speed: from (0,50) to (50,0) is about 70.7 pixels, which
        // takes 0.707 s.
        segmentTime = std::sqrt(static_cast<float>(dx * dx + dy * dy)) / kWobbleSpeed;
    }
    const float e = segmentTime != 0.0f ? wobbleTimer / segmentTime : 0.0f;
    // c eases from 0 to 1 along the segment, slow at both ends.
    const float c = 0.5f - 0.5f * std::cos(kPi * e);
    // The path scales by the full amplitude, but the shake only by 30% of the excess over 1:
    // amplitude 3 scales the shake by 1.6.
    const float scale = (amplitude - 1.0f) * 0.3f + 1.0f;
    const auto axis = [&](int from, int to, float offset) {
        const int along = static_cast<int>((static_cast<float>(from) + static_cast<float>(to - from) * c) * amplitude);
        return static_cast<int>(static_cast<float>(along) + static_cast<float>(static_cast<int>(offset)) * scale);
    };
    return Point(axis(wobbleFrom.x, wobbleTo.x, shake->offsetX), axis(wobbleFrom.y, wobbleTo.y, shake->offsetY));
}

void QstFieldMummy::MovePointer(int dx, int dy)
{
    Platform::WindowSystem& windows = Platform::GetPlatform().GetWindows();
    double scaleX = 1.0;
    double scaleY = 1.0;
    if (gApplication != nullptr && gApplication->mMainWindow != nullptr) {
        Platform::WinRect client;
        if (windows.GetClientRect(gApplication->mMainWindow, client)) {
            // Logical offsets become window pixels: dx 10 at a scale of 1.875 moves the pointer 19
            // pixels (18.75 rounded).
            scaleX = WindowScale(client.right - client.left, gApplication->mWidth);
            scaleY = WindowScale(client.bottom - client.top, gApplication->mHeight);
        }
    }
    Platform::WinPoint pointer;
    // If the pointer position cannot be read, nothing moves.
    if (!windows.GetCursorPos(pointer))
        return;
    pointer.x += static_cast<int32_t>(std::lround(dx * scaleX));
    pointer.y += static_cast<int32_t>(std::lround(dy * scaleY));
    windows.SetCursorPos(pointer);
}

void QstFieldMummy::UpdateField(float dt)
{
    QstField::UpdateField(dt);
    // Closing starts the fade: the aim must not go on moving the pointer
    // while the close-up fades out.
    if (fadeTarget == 0.0f)
        CallOffFight();
    // A fight read from a save pushes the bar down on the first update after the load.
    if (restorePending) {
        restorePending = false;
        SuppressPool(true);
    }
    // The reaction ends once its countdown reaches zero.
    if (reactionTime != 0.0f && MoveTowards(&reactionTime, dt, 0.0f))
        reaction = 0;
    if (!fireMode)
        return;
    Point wanted = appliedOffset;
    if (raising) {
        // At the end of the raise, the height reached becomes the wobble's origin: appliedOffset
        // is zeroed without moving the pointer, and the angle starts at pi.
        if (MoveTowards(&wobbleTimer, kRaiseRate * dt, 1.0f)) {
            raising = false;
            wobbleTimer = 0.0f;
            appliedOffset = Point();
            wobbleAngle = kPi;
            return;
        }
        // Halfway through the raise, wobbleTimer 0.5 gives an offset of 60 pixels up.
        wanted = Point(0, static_cast<int>(kRaiseHeight * wobbleTimer));
    } else if (AimShown()) {
        wanted = Wobble(dt);
    }
    // Only the change since the last update is sent to the pointer, so the player's own mouse
    // movement adds to it.
    if (wanted == appliedOffset)
        return;
    MovePointer(wanted.x - appliedOffset.x, wanted.y - appliedOffset.y);
    appliedOffset = wanted;
}

bool QstFieldMummy::SaveMinigameState(XmlElement& element)
{
    if (!QstFieldMinigame::SaveMinigameState(element))
        return false;
    if (fireMode) {
        // Fire mode and the level are written only during a fight; when they are absent on load,
        // there is no fight to restore.
        element.SetStringAttribute("1", "is_fire_mode");
        element.SetIntAttribute("shake_level", shakeLevel);
    }
    return true;
}

bool QstFieldMummy::LoadMinigameState(XmlElement& element, bool* gameStarted)
{
    if (!QstFieldMinigame::LoadMinigameState(element, gameStarted))
        return false;
    // No fire attribute means the save was taken outside a fight, and the game's started flag is
    // left alone.
    if (!element.HasAttribute("is_fire_mode"))
        return true;
    *gameStarted = true;
    bool restoredFireMode = false;
    int restoredLevel = 0;
    if (!element.ReadBoolAttribute("is_fire_mode", restoredFireMode) ||
        !element.ReadIntAttribute("shake_level", restoredLevel))
        return false;
    fireMode = restoredFireMode;
    // One hit short of the end at most, so the next hit still wins.
    shakeLevel = std::clamp(restoredLevel, 0, std::max(0, hitCount - 1));
    UpdateAmplitudeTarget();
    restorePending = fireMode;
    return true;
}

} // namespace Tandry
