/*
 * Runs the safe mini-game: Load reads the combination, the dial and ten digit images; a click on a
 * hovered, unpressed button adds its digit to the attempt through PressDigit; and UpdateField
 * eases the glows and turns the dial through the queued angles before it judges the attempt.
 * entered, turns and the buttons' pressed flags together hold one attempt, which Reset clears and
 * the save routines write out and rebuild. The mouse, update and draw code depend on the dial and
 * all ten buttons, so they act only while playable, which Load sets once every image is found.
 */
#include "game/minigames/QstFieldSeif.h"

#include "game/animation/MoveAngleTowards.h"
#include "game/animation/MoveTowards.h"
#include "game/minigames/PlayMinigameSound.h"
#include "game/quest/xml/XmlElement.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/Image.h"
#include "util/Format.h"

#include <cmath>
#include <utility>

namespace Tandry {

namespace {

constexpr int kDigits = 10;

// Digits 0 to 9, none twice: what the safe's buttons can enter.
bool IsDistinctDigits(const std::string& text)
{
    // A character outside 0..9, or a digit already seen, fails at once, and an empty string
    // passes. LoadMinigameState relies on this check to index digitButtons by digit.
    bool seen[kDigits] = {};
    for (char c : text) {
        if (c < '0' || c > '9' || seen[c - '0'])
            return false;
        seen[c - '0'] = true;
    }
    return true;
}

float CentreX(const MinigameImage& record)
{
    // This is the image centre in the field layout; a record without an image counts as its corner
    // point.
    return (record.image != nullptr ? static_cast<float>(record.image->mWidth) * 0.5f : 0.0f) + record.x;
}

float CentreY(const MinigameImage& record)
{
    return (record.image != nullptr ? static_cast<float>(record.image->mHeight) * 0.5f : 0.0f) + record.y;
}

} // namespace

QstFieldSeif::QstFieldSeif(QstScene* owningScene, QstScenePicture* loadingPicture, std::string gameType)
    : QstFieldMinigame(owningScene, loadingPicture, std::move(gameType))
{
    skipShown = false;
}

bool QstFieldSeif::Load(XmlElement& element, QstScenePicture& pictureLayers)
{
    if (!QstFieldMinigame::Load(element, pictureLayers))
        return false;
    // Without a combination attribute, loading fails, so the attempt has a length to reach.
    if (!element.ReadStringAttribute("combination", combination))
        return false;
    dial = AddImage(element, pictureLayers, "r");
    if (dial == nullptr)
        return false;
    for (int i = 0; i < kDigits; ++i) {
        SafeButton button;
        // Button images are looked up by two-digit names, so digit 3 gives "03_ac", and each
        // button's index in digitButtons is its digit.
        button.image = AddImage(element, pictureLayers, FormatString("%02d_ac", i));
        if (button.image == nullptr)
            return false;
        digitButtons.push_back(button);
    }
    // This line is reached only after every image was found, so the code that checks playable
    // finds the dial and all ten buttons in place.
    hovered = kNone;
    playable = true;
    return true;
}

bool QstFieldSeif::PressDigit(int digit, float angle)
{
    // A digit beyond the combination's length is refused, and the caller leaves its button
    // unpressed.
    if (entered.size() >= combination.size())
        return false;
    entered += static_cast<char>('0' + digit);
    // The angle joins the queue that UpdateField turns the dial through.
    turns.push_back(angle);
    return true;
}

void QstFieldSeif::Reset(bool full)
{
    // A partial reset leaves the glows and the dial angle as they are, so UpdateField fades the
    // buttons out and, with turns empty, runs the dial back to 0. A full reset snaps both at once.
    entered.clear();
    for (SafeButton& button : digitButtons) {
        button.pressed = false;
        if (full)
            button.glow = 0.0f;
    }
    turns.clear();
    if (full)
        dialAngle = 0.0f;
}

int QstFieldSeif::ButtonAt(int mouseX, int mouseY) const
{
    // When images overlap, the first button in digit order that hit-tests the point wins.
    for (size_t i = 0; i < digitButtons.size(); ++i) {
        if (digitButtons[i].image->HitTest(static_cast<float>(x), static_cast<float>(y), static_cast<float>(mouseX),
                                           static_cast<float>(mouseY)))
            return static_cast<int>(i);
    }
    return kNone;
}

void QstFieldSeif::MouseMove(int mouseX, int mouseY)
{
    QstField::MouseMove(mouseX, mouseY);
    // MouseDown picks its button from hovered, which changes only while the safe is playable.
    if (playable)
        hovered = ButtonAt(mouseX, mouseY);
}

void QstFieldSeif::MouseLeave()
{
    QstField::MouseLeave();
    hovered = kNone;
}

void QstFieldSeif::MouseDown(int mouseX, int mouseY, int button, int clicks)
{
    QstField::MouseDown(mouseX, mouseY, button, clicks);
    // Pressed buttons are ignored, so each digit enters an attempt at most once.
    if (!playable || hovered == kNone || digitButtons[hovered].pressed)
        return;
    SafeButton& target = digitButtons[hovered];
    const float dx = CentreX(*dial) - CentreX(*target.image);
    const float dy = CentreY(*dial) - CentreY(*target.image);
    // atan2 of (dx, dy) measures from the dial's vertical axis. A button straight above the dial
    // centre has dx 0 and a positive dy, so it gives 0.
    const float angle = std::atan2(dx, dy);
    target.pressed = PressDigit(hovered, angle);
    if (target.pressed)
        PlayMinigameSound("safe_turn");
}

void QstFieldSeif::UpdateField(float dt)
{
    QstField::UpdateField(dt);
    if (!playable)
        return;
    for (size_t i = 0; i < digitButtons.size(); ++i) {
        SafeButton& button = digitButtons[i];
        // Glow aims at 1 for a pressed button, 0.5 for the hovered one and 0 otherwise, moving 3
        // per second, so going from 0 to 1 takes a third of a second.
        const float target = button.pressed ? 1.0f : (static_cast<int>(i) == hovered ? 0.5f : 0.0f);
        MoveTowards(&button.glow, dt * 3.0f, target);
    }
    const float step = dt * 5.0f;
    // With no angles queued, the dial runs back to 0 at 5 radians per second.
    if (turns.empty()) {
        MoveAngleTowards(&dialAngle, step, 0.0f);
        return;
    }
    if (!MoveAngleTowards(&dialAngle, step, turns.front()))
        return;
    // The last angle stays queued after the dial reaches it. A later press then leaves two
    // entries, and the reached one is popped on the next update. An attempt is judged only once
    // its single remaining entry is reached.
    if (turns.size() > 1) {
        turns.pop_front();
        return;
    }
    if (entered.size() != combination.size())
        return;
    if (entered == combination) {
        PlayMinigameSound("safe_open");
        Win();
        // After a win, the attempt is cleared and the dial snaps to 0.
        Reset(true);
    } else {
        PlayMinigameSound("wrong_turn");
        // A wrong attempt releases the buttons, and emptying turns lets the dial run back while
        // the glows fade.
        Reset(false);
    }
}

void QstFieldSeif::Draw(Graphics* g)
{
    QstField::Draw(g);
    if (!playable)
        return;
    const float fieldX = static_cast<float>(x);
    const float fieldY = static_cast<float>(y);
    const Color saved = g->mColor;
    for (const SafeButton& button : digitButtons) {
        if (button.glow == 0.0f || button.image->image == nullptr)
            continue;
        g->SetColorizeImages(true);
        // Each lit button is drawn in white with its glow as alpha, so a pressed button shows at
        // full strength and a hovered one at half.
        button.image->DrawInWhite(g, button.image->DrawX(fieldX), button.image->DrawY(fieldY), button.glow);
        g->SetColorizeImages(false);
    }
    g->SetColor(saved);
    // The dial is rotated about its own centre by dialAngle.
    if (dial->image != nullptr)
        g->DrawImageRotated(dial->image, dial->x - fieldX, dial->y - fieldY,
                            static_cast<float>(dial->image->mWidth) * 0.5f,
                            static_cast<float>(dial->image->mHeight) * 0.5f, nullptr, dialAngle);
}

bool QstFieldSeif::SaveMinigameState(XmlElement& element)
{
    if (!QstFieldMinigame::SaveMinigameState(element))
        return false;
    element.SetStringAttribute(entered, "cur_combination");
    // The saved angle is where the dial is heading: the last queued angle, or the current angle
    // when nothing is queued.
    element.SetFloatAttribute("ang", turns.empty() ? dialAngle : turns.back());
    return true;
}

bool QstFieldSeif::LoadMinigameState(XmlElement& element, bool* gameStarted)
{
    if (!QstFieldMinigame::LoadMinigameState(element, gameStarted))
        return false;
    // Without a saved attempt, gameStarted is left as the base set it.
    if (!element.HasAttribute("cur_combination"))
        return true;
    *gameStarted = true;
    std::string attempt;
    float angle = 0.0f;
    if (!element.ReadStringAttribute("cur_combination", attempt) || !element.ReadFloatAttribute("ang", angle))
        return false;
    if (!playable)
        return true;
    Reset(true);
    // Reset(true) runs first, so a dropped attempt leaves the safe idle. The check also keeps the
    // digitButtons indexing below within range.
    if (!IsDistinctDigits(attempt) || attempt.size() > combination.size())
        return true;
    entered = attempt;
    // A saved angle far out or not finite would be drawn as it stands until
    // the dial moves: it comes back within one turn.
    dialAngle = WrapAngle(angle);
    for (char digit : entered) {
        digitButtons[digit - '0'].pressed = true;
        digitButtons[digit - '0'].glow = 1.0f;
    }
    // The restored angle is queued as the only turn and is already reached, so a complete restored
    // attempt is judged on the first update.
    turns.push_back(dialAngle);
    return true;
}

} // namespace Tandry
