// A quest scene as the editor holds it: a copy loaded from the scene's file,
// apart from the game's scene of the same name, that tells the selection
// panel watching it when its items are renamed or its layer objects swapped.
#pragma once

#include "game/quest/scene/QstScene.h"

#include <string>

namespace Tandry {

class SceneEditorPanel;

class QstSceneEditor : public QstScene {
public:
    // Nothing is loaded here.
    explicit QstSceneEditor(const std::string& levelName);

    // The scene's swap, then the panel hears of it.
    void ReplaceId(QstFieldLayer* oldLayer, QstFieldLayer* newLayer) override;
    // The scene's rename; the panel hears of it whatever the answer, and
    // lists the items anew.
    bool RenameItem(QstItem* item, const std::string& oldName, const std::string& newName) override;

    // Not owned; the panel clears it when it goes first.
    SceneEditorPanel* panel = nullptr;
};

} // namespace Tandry
