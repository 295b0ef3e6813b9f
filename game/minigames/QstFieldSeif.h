// The safe: ten digit buttons round a dial. Each accepted digit lights its
// button and turns the dial towards it; once the attempt is as long as the
// scene's combination and the dial has reached the last digit, the attempt
// is judged: the right one opens the safe, a wrong one lets the buttons out
// and the dial runs back. No skip button; an attempt in progress is saved.
#pragma once

#include "game/minigames/QstFieldMinigame.h"
#include "game/minigames/SafeButton.h"

#include <deque>
#include <string>
#include <vector>

namespace Tandry {

class QstFieldSeif : public QstFieldMinigame {
public:
    static constexpr int kNone = -1;

    QstFieldSeif(QstScene* owningScene, QstScenePicture* loadingPicture, std::string gameType);

    bool Load(XmlElement& element, QstScenePicture& pictureLayers) override;
    // False once the attempt is as long as the combination.
    bool PressDigit(int digit, float angle);
    // Ends the attempt; full also puts out the buttons and the dial at once.
    void Reset(bool full);

    void UpdateField(float dt) override;
    void Draw(Graphics* g) override;
    void MouseMove(int mouseX, int mouseY) override;
    void MouseLeave() override;
    void MouseDown(int mouseX, int mouseY, int button, int clicks) override;
    bool SaveMinigameState(XmlElement& element) override;
    // A saved attempt that the safe could not have made (not distinct
    // digits, or longer than the combination) is dropped: the safe is idle.
    bool LoadMinigameState(XmlElement& element, bool* gameStarted) override;

    MinigameImage* dial = nullptr;
    // Index i is the button of digit i.
    std::vector<SafeButton> digitButtons;
    int hovered = kNone;
    float dialAngle = 0.0f;
    std::string combination;
    std::string entered;
    // Angles still to visit, oldest first.
    std::deque<float> turns;

private:
    int ButtonAt(int mouseX, int mouseY) const;
};

} // namespace Tandry
