/*
 * Runs the lock-picking game: the mouse aims the hairpin, a click starts a half turn of the
 * cylinder, and the judge rates the turn right or wrong when its forward phase ends. The step
 * count sets the lock's target angle. Every update eases the lock angle towards that target and
 * works out the pin fades from it, so the pins and the arrow follow the count rather than being
 * set directly. After the fourth pin the lock turns on to its open angle, then wins and starts
 * over with new pin positions.
 */
#include "game/minigames/QstFieldDoorLock.h"

#include "game/animation/MoveTowards.h"
#include "game/minigames/PlayMinigameSound.h"
#include "graphics/context/Graphics.h"
#include "graphics/context/GraphicsTrunc.h"
#include "graphics/image/Image.h"
#include "util/RandomGenerator.h"
#include "util/Format.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace Tandry {

namespace {

constexpr float kHalfTurn = std::numbers::pi_v<float>; // radians
constexpr float kHalfPi = 1.5707964f;

} // namespace

QstFieldDoorLock::QstFieldDoorLock(QstScene* owningScene, QstScenePicture* loadingPicture, std::string gameType)
    : QstFieldMinigame(owningScene, loadingPicture, std::move(gameType))
{
}

bool QstFieldDoorLock::Load(XmlElement& element, QstScenePicture& pictureLayers)
{
    if (!QstFieldMinigame::Load(element, pictureLayers))
        return false;
    hairpin = AddImage(element, pictureLayers, "hairpin");
    if (hairpin == nullptr)
        return false;
    cylinder = AddImage(element, pictureLayers, "round");
    if (cylinder == nullptr)
        return false;
    arrow = AddImage(element, pictureLayers, "arrow");
    if (arrow == nullptr)
        return false;
    // Pins are found as pictures numbered from 01; any missing one fails the load.
    pins.clear();
    for (int i = 0; i < kPins; ++i) {
        DoorLockPin pin;
        pin.image = AddImage(element, pictureLayers, FormatString("%02d", i + 1));
        if (pin.image == nullptr)
            return false;
        pins.push_back(pin);
    }
    // Reset needs the pins in place because it clears their lifts; it also snaps the lock to its
    // starting angle, so nothing animates at the start.
    Reset();
    playable = true;
    return true;
}

void QstFieldDoorLock::Reset()
{
    step = 0;
    turnsSinceRight = 0;
    SetLockTarget();
    cylinderAngle = 0.0f;
    lockAngle = lockTarget;
    turning = false;
    for (DoorLockPin& pin : pins)
        pin.lift = 0.0f;
    for (int& position : pinPositions)
        position = RandomGenerator::Global().Next() & 3;
}

void QstFieldDoorLock::SetLockTarget()
{
    // The step is held to 0 .. 10 and offset so that no pins set puts the lock two pin angles
    // below zero: step 0 gives -2 pin angles and step 4 gives 2. Once opened, the offset drops to
    // one, so step 4 opened gives 3.
    const int set = std::clamp(step, 0, 10);
    lockTarget = kPinAngle * static_cast<float>(opened ? set - 1 : set - 2);
}

void QstFieldDoorLock::SetPinLifts()
{
    // The lock angle counted in pins from its lowest target. At -2 pin angles p is 0 and nothing
    // shows; at -0.5 pin angles p is 1.5, so pin 1 is fully lifted, pin 2 half and the rest not at
    // all.
    const float p = lockAngle / kPinAngle + 2.0f;
    const int n = TruncToInt(p);
    const float f = p - static_cast<float>(n);
    for (size_t i = 0; i < pins.size(); ++i) {
        const int index = static_cast<int>(i);
        pins[i].lift = index < n ? 1.0f : (index == n ? f : 0.0f);
    }
}

float QstFieldDoorLock::ArrowAngle() const
{
    // Held at two pin angles, the step-4 target, so the arrow stops at the last pin while the
    // opened lock turns on to three.
    return std::min(lockAngle, 2.0f * kPinAngle);
}

void QstFieldDoorLock::SetJudge(std::unique_ptr<DoorLockJudge> rule)
{
    // A null rule keeps the current one, so the judge called in UpdateTurn is never null.
    if (rule != nullptr)
        mJudge = std::move(rule);
}

void QstFieldDoorLock::MouseMove(int mouseX, int mouseY)
{
    QstField::MouseMove(mouseX, mouseY);
    if (!playable)
        return;
    // The hairpin's centre with the field's position taken off; the aim is measured in this frame.
    const float hx = static_cast<float>(hairpin->HalfWidth()) + hairpin->x - static_cast<float>(x);
    const float hy = static_cast<float>(hairpin->HalfHeight()) + hairpin->y - static_cast<float>(y);
    // atan2 of the sideways offset over the upward one measures from straight up, positive to the
    // right; the clamp keeps the aim within a quarter turn either side.
    const float aim = std::atan2(static_cast<float>(mouseX) - hx, hy - static_cast<float>(mouseY));
    aimAngle = std::clamp(aim, -kHalfPi, kHalfPi);
}

void QstFieldDoorLock::OnFieldClick(int, int, int, int)
{
    // A click during a turn is ignored, so turns never overlap and each click adds one to the
    // count of turns since a right one.
    if (!playable || turning)
        return;
    turning = true;
    PlayMinigameSound("lockturn");
    ++turnsSinceRight;
    // Taken now because the arrow keeps moving while the cylinder turns, and the judge must see
    // what the player aimed at.
    turnArrowAngle = ArrowAngle();
    backPhase = false;
    // Both phases aim half a turn past where the cylinder stands, so each click adds half a turn
    // to the cylinder angle.
    forwardTarget = backTarget = cylinderAngle + kHalfTurn;
    SetLockTarget();
}

void QstFieldDoorLock::UpdateField(float dt)
{
    QstField::UpdateField(dt);
    if (!playable)
        return;
    // An opened lock takes no input: only the lock keeps turning, and reaching its open angle wins
    // and resets.
    if (opened) {
        if (MoveTowards(&lockAngle, 0.5f * dt, lockTarget)) {
            Win();
            Reset();
        }
        SetPinLifts();
        return;
    }
    // The hairpin follows the mouse only between turns, so its angle when the forward phase ends
    // is the one the player clicked with.
    if (!turning)
        MoveTowards(&hairpinAngle, 10.0f * dt, aimAngle);
    else
        UpdateTurn(dt);
    MoveTowards(&lockAngle, 0.5f * dt, lockTarget);
    SetPinLifts();
}

void QstFieldDoorLock::UpdateTurn(float dt)
{
    // While a wrong turn's shake runs the cylinder stays put. When the shake ends, a third turn in
    // a row without a right one takes back one pin, never below none, and clears the count: step 2
    // and three wrong clicks leave step 1.
    if (wrongTime > 0.0f) {
        shake.Update(dt);
        if (MoveTowards(&wrongTime, dt, 0.0f)) {
            shake.Stop();
            if (turnsSinceRight == 3) {
                step = std::max(step - 1, 0);
                turnsSinceRight = 0;
            }
        }
        SetLockTarget();
        return;
    }
    // The cylinder moves at three radians a second, and a phase goes on until it reaches its
    // target.
    if (!MoveTowards(&cylinderAngle, 3.0f * dt, backPhase ? backTarget : forwardTarget))
        return;
    if (!backPhase) {
        backPhase = true;
        lastTurnRight = mJudge->IsRightTurn(hairpinAngle, turnArrowAngle);
        if (lastTurnRight) {
            ++step;
            turnsSinceRight = 0;
            PlayMinigameSound("turn_right");
        } else {
            PlayMinigameSound("lockturn_wrong");
            if (step > 0)
                PlayMinigameSound("turn_wrong");
            wrongTime = 0.7f;
        }
        SetLockTarget();
        return;
    }
    turning = false;
    backPhase = false;
    // pinPositions holds one entry per pin, so four right turns open the lock; the opened target
    // then lets the lock turn on past the last pin.
    if (lastTurnRight && step >= static_cast<int>(pinPositions.size())) {
        opened = true;
        SetLockTarget();
    }
}

void QstFieldDoorLock::Draw(Graphics* g)
{
    QstField::Draw(g);
    if (!playable)
        return;
    const float fieldX = static_cast<float>(x);
    const float fieldY = static_cast<float>(y);
    if (cylinder->image != nullptr)
        g->DrawImageRotated(cylinder->image, static_cast<float>(cylinder->DrawX(fieldX)),
                            static_cast<float>(cylinder->DrawY(fieldY)), static_cast<float>(cylinder->HalfWidth()),
                            static_cast<float>(cylinder->HalfHeight()), nullptr, -cylinderAngle);
    // The pin tint is pushed and popped so it does not reach the arrow and hairpin drawn after it.
    g->PushState();
    for (const DoorLockPin& pin : pins) {
        if (pin.lift == 0.0f || pin.image->image == nullptr)
            continue;
        g->MultiplyColor(Color::White.WithAlpha(pin.lift));
        g->DrawImage(pin.image->image, pin.image->DrawX(fieldX), pin.image->DrawY(fieldY));
    }
    g->PopState();
    if (arrow->image != nullptr) {
        // The arrow pivots around the hairpin's centre, given in the arrow picture's own
        // coordinates, so the arrow and the hairpin turn about one point.
        const float centreX = static_cast<float>(TruncToInt(static_cast<float>(hairpin->HalfWidth()) + hairpin->x - arrow->x));
        const float centreY = static_cast<float>(TruncToInt(static_cast<float>(hairpin->HalfHeight()) + hairpin->y - arrow->y));
        g->DrawImageRotated(arrow->image, static_cast<float>(arrow->DrawX(fieldX)),
                            static_cast<float>(arrow->DrawY(fieldY)), centreX, centreY, nullptr,
                            -ArrowAngle());
    }
    if (hairpin->image != nullptr) {
        // The shake moves only the hairpin's position, truncated to whole pixels.
        const float drawX = static_cast<float>(
            TruncToInt(hairpin->x - fieldX + static_cast<float>(TruncToInt(shake.offsetX))));
        const float drawY = static_cast<float>(
            TruncToInt(hairpin->y - fieldY + static_cast<float>(TruncToInt(shake.offsetY))));
        g->DrawImageRotated(hairpin->image, drawX, drawY, static_cast<float>(hairpin->HalfWidth()),
                            static_cast<float>(hairpin->HalfHeight()), nullptr, -hairpinAngle);
    }
}

} // namespace Tandry
