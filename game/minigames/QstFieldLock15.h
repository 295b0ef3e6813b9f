// The tile lock: nine tiles of a lock face in a 3 x 3 grid, scrambled, and
// four keyholes. Items named by the scene are dropped on the keyholes as
// keys; with all four in, the cover fades and each key turns the four tiles
// of its block, clockwise with the left button and back with the right.
// Every tile home wins, and a new board is scrambled.
#pragma once

#include "game/minigames/Lock15Key.h"
#include "game/minigames/Lock15Tile.h"
#include "game/minigames/QstFieldMinigame.h"

#include <string>
#include <vector>

namespace Tandry {

class QstFieldLock15 : public QstFieldMinigame {
public:
    static constexpr int kPlaces = 9;
    static constexpr int kKeyholes = 4;
    // The places each keyhole turns, in clockwise order.
    static constexpr int kBlocks[kKeyholes][4] = {{0, 1, 4, 3}, {1, 2, 5, 4}, {3, 4, 7, 6}, {4, 5, 8, 7}};

    QstFieldLock15(QstScene* owningScene, QstScenePicture* loadingPicture, std::string gameType);

    bool Load(XmlElement& element, QstScenePicture& pictureLayers) override;
    // Moves the tiles of the keyhole's block one place along it.
    void Turn(int keyhole, bool clockwise);
    void SetTileTarget(int place, bool atOnce);
    void PlaceAll();
    // Five counter-clockwise turns placed at once; the board then refuses
    // clicks for the second a turn would take.
    void Scramble();
    bool AllKeysIn() const;
    int KeysIn() const;
    void CheckSolved();
    // Whether the held item's reference ("scene:item") is one of the keys.
    bool IsKeyItem(const std::string& itemReference) const;

    bool GetDropTarget(int mouseX, int mouseY, const std::string& itemReference, const std::string& state,
                       std::string* targetItem, std::string* targetState) override;
    void MouseDown(int mouseX, int mouseY, int button, int clicks) override;
    void UpdateField(float dt) override;
    void Draw(Graphics* g) override;
    bool SaveMinigameState(XmlElement& element) override;
    bool LoadMinigameState(XmlElement& element, bool* gameStarted) override;

    std::vector<Lock15Tile> tiles;
    std::vector<MinigameImage*> places;
    std::vector<Lock15Key> keys;
    std::vector<std::string> keyItems;
    bool animating = false;
    float progress = 0.0f;
    MinigameImage* back = nullptr;
    MinigameImage* cover = nullptr;
    float coverAlpha = 1.0f;

private:
    // The first keyhole with its key in whose ring is under the point, or -1.
    int KeyholeAt(int mouseX, int mouseY) const;
    void AddHiddenBackLayer(QstScenePicture& pictureLayers);
};

} // namespace Tandry
