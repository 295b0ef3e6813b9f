// The data of one chain of the chain game: the link picture every chain of
// the field shares and the point the chain hangs from. The game sets it up;
// it loads nothing of its own and belongs to no visible group.
#pragma once

#include "game/quest/layers/QstLayerData.h"

#include <string>

namespace Tandry {

struct MinigameImage;

class QstChainLayerData : public QstLayerData {
public:
    void LoadResources() override {}
    void FreeResources() override {}
    // Nothing of the chain is edited in the panel.
    void BuildProperties(PropertyBase*, std::wstring&) override {}
    bool IsNamed(const std::string& first, const std::string& second) override;
    // Empty: a chain has no picture layer of its own.
    const std::string& GetName() override;

    // Owned by the game; the picture may be missing (never loaded or
    // unreadable), and the record too when the scene lacks it.
    MinigameImage* linkImage = nullptr;
    // Scene coordinates.
    float anchorX = 0.0f;
    float anchorY = 0.0f;
};

} // namespace Tandry
