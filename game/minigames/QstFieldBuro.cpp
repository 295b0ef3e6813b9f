/*
 * Runs the desk code game. Load takes the plate and each button's lit and pressed pictures from
 * the scene picture, and the mouse handlers build the entered digits. UpdateField eases each
 * button's glow and sink toward its target; once every button is down and right it turns the plate
 * one full turn, then wins after the hold runs out. hovered and pressed index codeButtons and tie
 * MouseMove, MouseDown and MouseUp together. Save and load keep only the right beginning of the
 * entered digits.
 */
#include "game/minigames/QstFieldBuro.h"

#include "game/animation/MoveTowards.h"
#include "game/minigames/PlayMinigameSound.h"
#include "game/quest/xml/XmlElement.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/Image.h"
#include "util/Format.h"

#include <numbers>
#include <utility>

namespace Tandry {

namespace {

constexpr int kButtons = 4;

void DrawFaded(Graphics* g, const MinigameImage& record, float alpha, float fieldX, float fieldY)
{
    // With zero alpha the draw is skipped, so lit and pressed pictures stay unseen until hover or
    // press begins.
    if (alpha != 0.0f)
        record.DrawInWhite(g, record.DrawX(fieldX), record.DrawY(fieldY), alpha);
}

} // namespace

QstFieldBuro::QstFieldBuro(QstScene* owningScene, QstScenePicture* loadingPicture, std::string gameType)
    : QstFieldMinigame(owningScene, loadingPicture, std::move(gameType))
{
}

bool QstFieldBuro::Load(XmlElement& element, QstScenePicture& pictureLayers)
{
    if (!QstFieldMinigame::Load(element, pictureLayers))
        return false;
    plate = AddImage(element, pictureLayers, "round/round");
    // Any missing picture fails the whole load before playable is set here.
    if (plate == nullptr)
        return false;
    for (int number = 1; number <= kButtons; ++number) {
        BuroButton button;
        button.litImage = AddImage(element, pictureLayers, FormatString("round/%02d_ac", number));
        if (button.litImage == nullptr)
            return false;
        button.downImage = AddImage(element, pictureLayers, FormatString("round/%02d_put", number));
        if (button.downImage == nullptr)
            return false;
        codeButtons.push_back(button);
    }
    hovered = kNone;
    pressed = kNone;
    code = kCode;
    playable = true;
    return true;
}

void QstFieldBuro::Reset(bool full)
{
    entered.clear();
    for (BuroButton& button : codeButtons) {
        button.down = false;
        if (full) {
            button.hover = 0.0f;
            button.press = 0.0f;
        }
    }
    if (full)
        spin = 0.0f;
    // Every attempt starts a fresh hold of 1.0 to count down after the plate's turn.
    hold = 1.0f;
    solved = false;
    code = kCode;
}

void QstFieldBuro::MouseMove(int mouseX, int mouseY)
{
    QstField::MouseMove(mouseX, mouseY);
    if (!playable)
        return;
    hovered = kNone;
    for (size_t i = 0; i < codeButtons.size(); ++i) {
        // The first button hit wins, so where buttons overlap, the lower index takes the mouse.
        if (codeButtons[i].litImage->HitTest(static_cast<float>(x), static_cast<float>(y),
                                             static_cast<float>(mouseX), static_cast<float>(mouseY))) {
            hovered = static_cast<int>(i);
            break;
        }
    }
}

void QstFieldBuro::MouseLeave()
{
    QstField::MouseLeave();
    hovered = kNone;
}

void QstFieldBuro::MouseDown(int mouseX, int mouseY, int button, int clicks)
{
    QstField::MouseDown(mouseX, mouseY, button, clicks);
    // Once the attempt has as many digits as the code, further presses are ignored until a reset.
    if (!playable || hovered == kNone || entered.size() >= code.size())
        return;
    const int number = hovered + 1;
    entered += static_cast<char>('0' + number);
    BuroButton& pushed = codeButtons[hovered];
    // A press is right while the digits so far begin the code. Example: with "3142", pressing 3
    // and then 2 gives "32", which does not match "31", so the press is wrong.
    pushed.correct = code.compare(0, entered.size(), entered) == 0;
    pushed.down = true;
    pressed = hovered;
    // A right press plays the sound one number above the button; for example, button 3 plays
    // "press_04".
    PlayMinigameSound(pushed.correct ? FormatString("press_%02d", number + 1) : std::string("wrong_press"));
    SetReaction(pushed.correct ? kReactionHappy : kReactionMad);
}

void QstFieldBuro::MouseUp(int mouseX, int mouseY, int button, int clicks)
{
    QstField::MouseUp(mouseX, mouseY, button, clicks);
    if (pressed == kNone)
        return;
    // A wrong press clears the attempt only on release. Reset(false) lifts every button, and their
    // glows and sinks then ease back.
    if (!codeButtons[pressed].correct)
        Reset(false);
    pressed = kNone;
}

void QstFieldBuro::UpdateField(float dt)
{
    QstField::UpdateField(dt);
    if (!playable)
        return;
    bool allDown = true;
    bool allCorrect = true;
    for (size_t i = 0; i < codeButtons.size(); ++i) {
        BuroButton& button = codeButtons[i];
        MoveTowards(&button.hover, dt * 3.0f, static_cast<int>(i) == hovered ? 1.0f : 0.0f);
        const bool arrived = MoveTowards(&button.press, dt * 7.0f, button.down ? 1.0f : 0.0f);
        // A button counts as down only once its sink has fully arrived. The code uses each button
        // once, so all four down and right means the whole code is in.
        if (!arrived || !button.down)
            allDown = false;
        if (!button.correct)
            allCorrect = false;
    }
    constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
    if (!allDown || !allCorrect) {
        // Short of a solve, the plate unwinds toward 0 instead of turning.
        MoveTowards(&spin, dt * 3.0f, 0.0f);
        return;
    }
    solved = true;
    // MoveTowards reports arrival. At 3 per unit of dt, a full turn of about 6.28 takes about 2.1
    // units before the hold starts counting.
    if (!MoveTowards(&spin, dt * 3.0f, kTurn))
        return;
    hold -= dt;
    if (hold <= 0.0f) {
        Win();
        // After the win, Reset(true) puts the plate and the buttons back at once.
        Reset(true);
    }
}

bool QstFieldBuro::SaveMinigameState(XmlElement& element)
{
    if (!QstFieldMinigame::SaveMinigameState(element))
        return false;
    // A wrong press stays in the attempt until its release.
    size_t right = 0;
    // Only the part that matches the code is saved. Example: "32" saves "3", and an empty match
    // writes no attribute.
    while (right < entered.size() && right < code.size() && entered[right] == code[right])
        ++right;
    if (right != 0)
        element.SetStringAttribute(entered.substr(0, right), "entered");
    return true;
}

bool QstFieldBuro::LoadMinigameState(XmlElement& element, bool* gameStarted)
{
    if (!QstFieldMinigame::LoadMinigameState(element, gameStarted))
        return false;
    const std::string saved = element.GetStringAttributeOr("entered", "");
    // Empty, unplayable, too long or wrong text leaves the game as it is but still returns true,
    // so a bad value never fails the load.
    if (saved.empty() || !playable || saved.size() > code.size() || code.compare(0, saved.size(), saved) != 0)
        return true;
    *gameStarted = true;
    Reset(true);
    entered = saved;
    for (const char number : entered) {
        // The saved text begins the code, so each digit is 1 to 4 and the index falls between 0
        // and 3.
        BuroButton& button = codeButtons[static_cast<size_t>(number - '1')];
        button.down = true;
        button.correct = true;
        // press is set straight to 1, so the restored buttons show sunk without easing down.
        button.press = 1.0f;
    }
    return true;
}

bool QstFieldBuro::SolvedBeforeShown() const
{
    return playable && !won && !code.empty() && entered == code;
}

void QstFieldBuro::Draw(Graphics* g)
{
    QstField::Draw(g);
    if (!playable)
        return;
    const float fieldX = static_cast<float>(x);
    const float fieldY = static_cast<float>(y);
    // DrawInWhite leaves its white colour set, so the caller's colour is saved here and restored
    // after the buttons are drawn.
    const Color saved = g->mColor;
    g->SetColorizeImages(true);
    for (const BuroButton& button : codeButtons) {
        DrawFaded(g, *button.litImage, button.hover, fieldX, fieldY);
        DrawFaded(g, *button.downImage, button.press, fieldX, fieldY);
    }
    g->SetColorizeImages(false);
    g->SetColor(saved);
    // The plate appears only once the game is solved, turned about its centre by the negative of
    // spin.
    if (solved && plate->image != nullptr)
        g->DrawImageRotated(plate->image, static_cast<float>(plate->DrawX(fieldX)),
                            static_cast<float>(plate->DrawY(fieldY)), static_cast<float>(plate->HalfWidth()),
                            static_cast<float>(plate->HalfHeight()), nullptr, -spin);
}

} // namespace Tandry
