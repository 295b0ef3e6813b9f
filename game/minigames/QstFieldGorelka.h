// The ordered assembly: a device is built from numbered parts in their
// order. A part dropped on the device picture when it is the next one fades
// away where it lies while the device cross-fades to its next stage for a
// second; any other drop sends the part flying home. The cross-fade into
// the last stage wins. The parts are TDrag<SPart> children of the field,
// which listens to their drags. No skip button.
#pragma once

#include "game/minigames/GorelkaStage.h"
#include "game/minigames/QstFieldMinigame.h"
#include "game/minigames/SPart.h"
#include "game/minigames/TDrag.h"
#include "game/minigames/TDragListener.h"

#include <list>
#include <string>
#include <vector>

namespace Tandry {

class QstFieldGorelka : public QstFieldMinigame, public TDragListener<SPart> {
public:
    using Part = TDrag<SPart>;

    QstFieldGorelka(QstScene* owningScene, QstScenePicture* loadingPicture, std::string gameType);
    ~QstFieldGorelka() override;

    bool ClaimsHint() override;
    bool Load(XmlElement& element, QstScenePicture& pictureLayers) override;
    void LoadImages() override;
    void UpdateField(float dt) override;
    void Draw(Graphics* g) override;
    bool SaveMinigameState(XmlElement& element) override;
    // The stage is held to the stages there are and the fade to 0 .. 1.
    bool LoadMinigameState(XmlElement& element, bool* gameStarted) override;

    void OnTake(const Point& grab, Part* part) override;
    bool OnDrop(Part* part) override;

    // Owned, in part-number order.
    std::list<Part*> parts;
    std::vector<GorelkaStage> stages;
    int currentStage = 0;
    float stageAlpha = 1.0f;
    bool winPending = false;

private:
    void DrawStage(Graphics* g, const GorelkaStage& stage, float alpha) const;
};

} // namespace Tandry
