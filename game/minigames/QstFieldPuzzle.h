// The jigsaw: numbered pieces of one picture lie scattered over the tray and
// the player drags them. A group dropped near its right place beside a
// neighbouring group joins it; piece 1 lies fixed at its solved place, and
// whatever joins a fixed group is fixed too. The join that leaves every
// group fixed wins. The groups are TDrag<ImgPart> children of the field,
// which listens to their drags.
#pragma once

#include "game/minigames/ImgPart.h"
#include "game/minigames/QstFieldMinigame.h"
#include "game/minigames/TDrag.h"
#include "game/minigames/TDragListener.h"

#include <list>
#include <map>
#include <string>
#include <vector>

class TiXmlElement;

namespace Tandry {

class QstFieldPuzzle : public QstFieldMinigame, public TDragListener<ImgPart> {
public:
    using Group = TDrag<ImgPart>;

    QstFieldPuzzle(QstScene* owningScene, QstScenePicture* loadingPicture, std::string gameType);
    ~QstFieldPuzzle() override;

    bool Load(XmlElement& element, QstScenePicture& pictureLayers) override;
    // The first load after a fresh scene load moves the groups into the
    // field's coordinates and scatters the loose ones; every later load only
    // sizes them, so a scene whose pictures come back keeps its board.
    void LoadImages() override;
    bool SaveMinigameState(XmlElement& element) override;
    // A "Parts" tree is used only when it names every piece exactly once,
    // each group holds a piece and every value is there and finite;
    // otherwise the board stays as it is, with one debug line.
    bool LoadMinigameState(XmlElement& element, bool* gameStarted) override;

    void OnTake(const Point& grab, Group* part) override;
    bool OnDrop(Group* part) override;

    // Whether a piece of b is listed for a piece of a (only a's lists count).
    bool AreNeighbours(const Group& a, const Group& b) const;

    MinigameImage* readyImage = nullptr;
    std::vector<MinigameImage*> pieceImages;
    // Owned; the order of the join search, the last taken last.
    std::list<Group*> parts;
    int snapRange = 30;
    int pieceCount = 0;
    std::map<std::string, std::vector<std::string>> neighbours;
    bool stateRestored = false;

private:
    Group* NewGroup();
    // Whether a's picture origin lies within the snap range of b's; the
    // offset is a's origin less b's.
    bool InPlaceBeside(const Group& a, const Group& b, Point* offset) const;
    // A new group of both, the moving one shifted by -offset onto the
    // staying one's picture; the two leave the field.
    Group* Join(Group* moving, Group* staying, Point offset);
    // Every group out of the field and deleted.
    void DeleteGroups();
    void Scatter();
    bool ValidSavedParts(TiXmlElement* partsNode) const;
    MinigameImage* PieceImage(const std::string& pieceName) const;

    // The groups stand in the field's coordinates.
    bool laidOut = false;
};

} // namespace Tandry
