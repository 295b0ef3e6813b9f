// The chain game: clicking a given item in a given state takes out a chain
// that hangs from a fixed point to the pointer; the player threads it
// through the target items in order, each moving the fixed point to the
// next target's; a click on nothing drops the chain and runs the win group
// at once, every time. What threading shows is scene data: the targets'
// own clicks still run. Skip button, no tutor dialog, the hint search goes
// on past it.
#pragma once

#include "game/minigames/ChainTarget.h"
#include "game/minigames/QstFieldMinigame.h"

#include <string>
#include <vector>

namespace Tandry {

class QstFieldChain : public QstFieldMinigame {
public:
    static constexpr float kGravity = 10.0f;
    static constexpr float kLinkLength = 55.0f;

    QstFieldChain(QstScene* owningScene, QstScenePicture* loadingPicture, std::string gameType);

    bool Load(XmlElement& element, QstScenePicture& pictureLayers) override;
    // The free end jumps onto the pointer at the next update.
    void Show() override;
    // The free end runs to the pointer, then every chain's rope moves.
    void UpdateField(float dt) override;
    // With the chain out only the next target's layers can be hovered.
    bool FilterItemLayer(int x, int y, QstFieldItemLayer* layer, int* kind) override;
    // Picks the chain up or threads it; the item's own click always runs.
    bool OnItemLayerClick(int x, int y, QstFieldItemLayer* layer) override;
    // A click on nothing with the chain out drops it and runs the win group.
    bool AllowsClick(int x, int y) override;
    // A skip with the chain out first hangs it back on its item, so the win
    // group meets the field as a skip before the chain was taken leaves it.
    void OnButtonClick(int id, int clicks) override;
    bool ClaimsHint() override;
    bool SaveMinigameState(XmlElement& element) override;
    bool LoadMinigameState(XmlElement& element, bool* gameStarted) override;

    std::string chainItem;
    std::string chainItemState;
    std::vector<ChainTarget> targets;
    int currentTarget = 0;
    // Scene coordinates.
    float endX = 0.0f;
    float endY = 0.0f;
    bool snapEnd = true;
    bool chainActive = false;

private:
    // Fading in or out.
    void ShowChain(size_t target, bool shown);
    // The chain no longer out: every target's chain fades.
    void StowChain();
    // A chain for every target until the first empty "target_item%d".
    bool LoadTargets(XmlElement& element, int depth, MinigameImage* link);
};

} // namespace Tandry
