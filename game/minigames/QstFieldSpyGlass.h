// The spy glass: a lens that follows the mouse over the field and shows the
// hidden picture beneath it, with its scale lines, glint and rim. Nothing
// is to be found: the game is won once the glass has been open for its set
// time. No skip button, no tutor dialog, nothing saved of its own.
#pragma once

#include "game/minigames/QstFieldMinigame.h"

#include <string>

namespace Tandry {

class QstFieldSpyGlass : public QstFieldMinigame {
public:
    QstFieldSpyGlass(QstScene* owningScene, QstScenePicture* loadingPicture, std::string gameType);

    bool Load(XmlElement& element, QstScenePicture& pictureLayers) override;
    bool ClaimsHint() override;
    // Only the countdown: the field's own fade, layers and buttons stand
    // still while the glass is open. An inert glass updates as a field.
    void UpdateField(float dt) override;
    void Draw(Graphics* g) override;

    MinigameImage* back = nullptr;
    MinigameImage* frame = nullptr;
    MinigameImage* glint = nullptr;
    MinigameImage* scaleLines = nullptr;
    int parts = 10;
    int radius = 160;
    float timeLeft = 120.0f;

private:
    // The lens centre in the field's coordinates.
    void LensCentre(float& cx, float& cy) const;
    void DrawLens(Graphics* g, float cx, float cy);
};

} // namespace Tandry
