// A group of jigsaw pieces that lie together: one widget drawing each piece
// picture at its offset inside the group, tinted as the field's board is
// and clipped to the field's content. Only a piece's visible pixels take
// the mouse. The drag itself comes from TDrag<ImgPart>.
#pragma once

#include "graphics/types/Point.h"
#include "graphics/types/Rect.h"
#include "widgets/Widget.h"

#include <string>
#include <vector>

namespace Tandry {

class QstField;
struct MinigameImage;

class ImgPart : public Widget {
public:
    struct Piece {
        // Not owned; its x and y hold the piece's offset inside the group.
        MinigameImage* image = nullptr;
        // "parts/NN".
        std::string name;
        // The picture's place in the solved picture, as loaded.
        float startX = 0.0f;
        float startY = 0.0f;
    };

    virtual void SetDragEnabled(bool on) = 0;
    virtual void SetDragArea(const Rect& area) = 0;
    virtual bool IsDragging() const = 0;

    // The first piece: the group at the picture's place truncated, only the
    // fraction left in the picture's x and y.
    void Setup(MinigameImage* image, QstField* field, const std::string& pieceName);
    // The size of the union of the pieces whose pictures are loaded, unless
    // the group has a size already; without any such piece the group stays
    // as it is.
    void FitToPieces();
    // Where the solved picture's origin lies with the group's first piece in
    // place; a group without pieces answers its own position.
    Point PictureOrigin() const;

    void Draw(Graphics* g) override;
    // On a piece's pixel of alpha above 5.
    bool HitTestPoint(int localX, int localY) override;

    // Not owned: the tint and the content rectangle.
    QstField* owner = nullptr;
    std::vector<Piece> pieces;
    bool fixed = false;
};

} // namespace Tandry
