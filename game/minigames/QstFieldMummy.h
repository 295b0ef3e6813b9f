// The mummy: a shooting game. Taking a given item out of the bar while the
// mummy stands in a given state does not put it in the hand: the mummy
// changes state, the bar stays down, the cursor becomes a crosshair and the
// aim rises, then wobbles by moving the system pointer itself. A click on
// the mummy (or its second item) is a hit and makes the wobble wider; any
// other click is a miss with a bubble. The set number of hits ends fire
// mode and runs the win group at once. Skip button, no tutor dialog. Fire
// mode never outlives the close-up: a win by the skip button ends it, and
// closing the close-up calls the fight off.
#pragma once

#include "game/minigames/QstFieldMinigame.h"
#include "game/minigames/ShakeEffect.h"
#include "graphics/types/Point.h"

#include <memory>
#include <string>

namespace Tandry {

class QstFieldMummy : public QstFieldMinigame {
public:
    QstFieldMummy(QstScene* owningScene, QstScenePicture* loadingPicture, std::string gameType);

    bool Load(XmlElement& element, QstScenePicture& pictureLayers) override;
    // The pool item starts fire mode and stays in the bar.
    bool CanTakePoolItem(QstItem* item, const std::string& state) override;
    // The field's, then the crosshair of the reaction in fire mode.
    void MouseMove(int mouseX, int mouseY) override;
    bool OnItemLayerClick(int x, int y, QstFieldItemLayer* layer) override;
    // Closed in fire mode: the fight is called off (see CallOffFight).
    void OnClosed() override;
    // Fire mode ends with the win, also one the skip button gives.
    void RunOnWin() override;
    bool AllowsClick(int x, int y) override;
    // The raise, then the wobble while a crosshair is shown.
    void UpdateField(float dt) override;
    bool SaveMinigameState(XmlElement& element) override;
    bool LoadMinigameState(XmlElement& element, bool* gameStarted) override;

    // The wobble's scale to come, by the hits so far.
    void UpdateAmplitudeTarget();

    bool raising = false;
    bool fireMode = false;
    float wobbleTimer = 0.0f;
    float segmentTime = 0.0f;
    float wobbleAngle = 0.0f;
    Point wobbleFrom;
    Point wobbleTo;
    // What has been added to the pointer so far, in logical pixels.
    Point appliedOffset;
    int shakeLevel = 0;
    float amplitude = 1.0f;
    float amplitudeTarget = 1.0f;
    std::unique_ptr<ShakeEffect> shake;
    // 0 none, 1 hit, 2 miss.
    int reaction = 0;
    float reactionTime = 0.0f;
    std::string poolItem;
    std::string mummyItem;
    std::string mummyItemState;
    std::string mummyItemNewState;
    std::string mummyItem2;
    int hitCount = 0;
    // Fire mode came from the profile: the next update holds the bar down.
    bool restorePending = false;

private:
    // The wanted offset of one wobbling update.
    Point Wobble(float dt);
    void SuppressPool(bool suppressed);
    // The bar back and the arrow; nothing outside fire mode.
    void EndFireMode();
    // Fire mode ended unwon: the mummy back in the state that lets the pool
    // item start a new fight, and the hits and the aim as at the start.
    void CallOffFight();
    // The pointer moved by the offset (logical pixels, scaled to the window).
    static void MovePointer(int dx, int dy);
};

} // namespace Tandry
