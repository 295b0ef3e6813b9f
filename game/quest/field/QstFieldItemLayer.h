// A field layer that draws an item in one of its states, and through that
// state carries the item's clicks, drops, click kinds and hint targets.
// Made by the state loader, which lists it; the field that shows it owns it.
#pragma once

#include "game/quest/field/QstFieldLayer.h"

namespace Tandry {

class QstItemState;

class QstFieldItemLayer : public QstFieldLayer {
public:
    // Owns the layer, which becomes visible at once.
    QstFieldItemLayer(QstLayer* shownLayer, QstItemState* itemState);

    bool MatchesFilter(bool itemLayers, bool plainLayers, bool anyVisible, bool anyEnabled, bool anyShown) override;
    void OnClick(int x, int y) override;
    bool GetItemAndState(std::string* item, std::string* state) override;
    bool UseItem(QstItem* item) override;
    bool IsFilteredByField(int x, int y, int* cursorKind) override;
    int GetClickKind(std::string* text) override;
    QstItemState* GetExitState(std::string* key) override;
    void CollectHintTargets(const std::vector<QstItemCandidate>& candidates, std::vector<QstHintTarget>& clickTargets,
                            std::vector<QstHintTarget>& useTargets) override;
    bool IgnoresBounds() override;

    // Not owned.
    QstItemState* state = nullptr;
};

} // namespace Tandry
