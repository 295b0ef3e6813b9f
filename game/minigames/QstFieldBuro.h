// The desk code: four round push buttons pressed in the fixed order "3142".
// Each press sinks its button; a wrong one plays a fail sound and lets every
// button up on release. With all four down in order a round plate turns
// once, and the game is won after a short hold. The right presses are saved
// with the skip progress: the code is the player's from the last press on,
// and a game restored with all four down turns its plate and wins when it
// is next shown.
#pragma once

#include "game/minigames/BuroButton.h"
#include "game/minigames/QstFieldMinigame.h"

#include <string>
#include <vector>

namespace Tandry {

class QstFieldBuro : public QstFieldMinigame {
public:
    static constexpr int kNone = -1;
    static constexpr const char* kCode = "3142";

    QstFieldBuro(QstScene* owningScene, QstScenePicture* loadingPicture, std::string gameType);

    bool Load(XmlElement& element, QstScenePicture& pictureLayers) override;
    // Ends the attempt; full also puts the buttons' pictures and the plate
    // back at once.
    void Reset(bool full);

    void UpdateField(float dt) override;
    void Draw(Graphics* g) override;
    void MouseMove(int mouseX, int mouseY) override;
    void MouseLeave() override;
    void MouseDown(int mouseX, int mouseY, int button, int clicks) override;
    void MouseUp(int mouseX, int mouseY, int button, int clicks) override;
    // "entered": the right presses so far.
    bool SaveMinigameState(XmlElement& element) override;
    // The presses read back sink their buttons at once; a text that does not
    // begin the code is ignored.
    bool LoadMinigameState(XmlElement& element, bool* gameStarted) override;
    // The whole code read back.
    bool SolvedBeforeShown() const override;

    // Index 0 is button 1.
    std::vector<BuroButton> codeButtons;
    int hovered = kNone;
    int pressed = kNone;
    std::string code = kCode;
    std::string entered;
    MinigameImage* plate = nullptr;
    float spin = 0.0f;
    bool solved = false;
    float hold = 0.5f;
};

} // namespace Tandry
