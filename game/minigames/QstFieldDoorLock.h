// The door lock: a hairpin that points towards the mouse picks a lock of
// four pins. Each click turns the cylinder half a turn; a turn judged right
// (the hairpin pointed at the red arrow that shows the lock's angle) sets the
// next pin and moves the arrow on, a wrong one shakes the hairpin, and three
// turns without a right one cost a pin. With four pins set the lock opens,
// and the game is won once the lock has turned fully open. Only the skip
// progress is saved.
#pragma once

#include "game/minigames/DoorLockJudge.h"
#include "game/minigames/DoorLockPin.h"
#include "game/minigames/QstFieldMinigame.h"
#include "game/minigames/ShakeEffect.h"

#include <memory>
#include <string>
#include <vector>

namespace Tandry {

class QstFieldDoorLock : public QstFieldMinigame {
public:
    // The lock turns by one pin angle per pin set.
    static constexpr float kPinAngle = 0.3455752f;
    static constexpr int kPins = 4;

    QstFieldDoorLock(QstScene* owningScene, QstScenePicture* loadingPicture, std::string gameType);

    bool Load(XmlElement& element, QstScenePicture& pictureLayers) override;
    // A fresh lock with new pin positions; opened, the shake and the turn's
    // phase are left as they are.
    void Reset();
    void SetLockTarget();
    void SetPinLifts();
    // The angle the arrow is drawn at: the lock's, held at the last pin
    // while the opened lock turns on.
    float ArrowAngle() const;
    // Replaces the rule that judges a turn (never null).
    void SetJudge(std::unique_ptr<DoorLockJudge> rule);

    void UpdateField(float dt) override;
    void Draw(Graphics* g) override;
    void MouseMove(int mouseX, int mouseY) override;
    void OnFieldClick(int clickX, int clickY, int button, int clicks) override;

    MinigameImage* hairpin = nullptr;
    MinigameImage* cylinder = nullptr;
    float hairpinAngle = 0.0f;
    float aimAngle = 0.0f;
    // Drawn at every reset. No rule reads them, so that what the player
    // must do stays on the screen; the draws are kept because everything
    // the game draws at random afterwards, a recorded demo's replay
    // included, follows them in the one generator.
    std::vector<int> pinPositions = std::vector<int>(kPins, 0);
    int step = 0;
    bool turning = false;
    float cylinderAngle = 0.0f;
    float forwardTarget = 0.0f;
    bool backPhase = false;
    float backTarget = 0.0f;
    int turnsSinceRight = 0;
    std::vector<DoorLockPin> pins;
    MinigameImage* arrow = nullptr;
    float lockAngle = 0.0f;
    float lockTarget = 0.0f;
    float wrongTime = 0.0f;
    ShakeEffect shake{2, 2, 0.02f, 0.05f, 1000.0f};
    bool opened = false;
    // How the turn now in its back phase was judged.
    bool lastTurnRight = false;
    // The arrow's angle when the click started the turn now running: what
    // the player aimed at, whichever way the arrow moves during the turn.
    float turnArrowAngle = 0.0f;

private:
    void UpdateTurn(float dt);

    std::unique_ptr<DoorLockJudge> mJudge = std::make_unique<DoorLockJudge>();
};

} // namespace Tandry
