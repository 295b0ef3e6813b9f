/*
 * Builds and draws a group of jigsaw pieces as one widget. Setup places the group at the first
 * piece's truncated position and leaves only the fraction in that piece's offset. FitToPieces
 * sizes the group from whichever pictures are loaded. Draw and HitTestPoint both place each
 * picture at its truncated offset, so what is seen and what takes the mouse line up. PictureOrigin
 * uses the first piece's recorded start to find where the solved picture sits, and Draw hands the
 * field's content rectangle to the drag as its area.
 */
#include "game/minigames/ImgPart.h"

#include "game/minigames/MinigameImage.h"
#include "game/quest/field/QstField.h"
#include "graphics/context/Graphics.h"
#include "graphics/context/GraphicsTrunc.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/types/Transform.h"
#include "particles/ParticlesOwner.h"
#include "util/SaturateInt32.h"

namespace Tandry {

void ImgPart::Setup(MinigameImage* image, QstField* field, const std::string& pieceName)
{
    owner = field;
    // startX and startY keep the picture's loaded place before it is cut down to a fraction;
    // PictureOrigin measures from them. Example: a picture at (120.75, 40.5) puts the group at
    // (120, 40) and leaves the offset (0.75, 0.5).
    pieces.push_back({image, pieceName, image->x, image->y});
    const int placeX = TruncToInt(image->x);
    const int placeY = TruncToInt(image->y);
    x = placeX;
    y = placeY;
    image->x -= static_cast<float>(placeX);
    image->y -= static_cast<float>(placeY);
}

void ImgPart::FitToPieces()
{
    // A group with both sides nonzero keeps its size; a zero side in either direction means it is
    // measured again.
    if (width != 0 && height != 0)
        return;
    // A saved board comes back before its pictures: pieces without one
    // would size the group to the span of their offsets, which it would
    // then keep. Such a group waits unsized for the load of its pictures.
    Rect bounds;
    bool any = false;
    for (const Piece& piece : pieces) {
        const Image* picture = piece.image->image;
        if (picture == nullptr)
            continue;
        const Rect rect(TruncToInt(piece.image->x), TruncToInt(piece.image->y), picture->mWidth, picture->mHeight);
        // The first loaded picture starts the bounds, so an empty Rect never enters the union.
        bounds = any ? Rect::Union(bounds, rect) : rect;
        any = true;
    }
    if (!any)
        return;
    width = bounds.width;
    height = bounds.height;
}

Point ImgPart::PictureOrigin() const
{
    if (pieces.empty())
        return {x, y};
    const Piece& first = pieces.front();
    // The group's position plus how far the first piece's offset now lies from its start. Example:
    // group x 120, offset 0.75, start 120.75 gives 120 + trunc(-120) = 0. Widening to 64 bits
    // before saturating keeps the sum from overflowing int.
    return {SaturateInt32(static_cast<int64_t>(x) + TruncToInt(first.image->x - first.startX)),
            SaturateInt32(static_cast<int64_t>(y) + TruncToInt(first.image->y - first.startY))};
}

void ImgPart::Draw(Graphics* g)
{
    if (owner == nullptr)
        return;
    g->SetColor(ComputeBoardTint(owner));
    g->SetColorizeImages(true);
    const Rect content = owner->ContentRect();
    SetDragArea(content);
    // The group's own rectangle inside the content is shifted by the field's absolute position
    // into the same space as mClipRect, then intersected with it, so drawing can only narrow the
    // clip.
    Rect clipRect = Rect::Intersection(content, Rect(x, y, width, height));
    const Point ownerAt = owner->GetAbsPos();
    clipRect.x += ownerAt.x;
    clipRect.y += ownerAt.y;
    g->mClipRect = Rect::Intersection(g->mClipRect, clipRect);
    for (const Piece& piece : pieces) {
        Image* picture = piece.image->image;
        if (picture == nullptr)
            continue;
        Transform transform;
        // The transform moves by half the picture's size and then by the same truncated offset
        // that HitTestPoint subtracts.
        transform.Translate(static_cast<float>(picture->mWidth / 2), static_cast<float>(picture->mHeight / 2));
        transform.Translate(static_cast<float>(TruncToInt(piece.image->x)),
                            static_cast<float>(TruncToInt(piece.image->y)));
        g->DrawImageMatrix(picture, transform, 0.0f, 0.0f);
    }
}

bool ImgPart::HitTestPoint(int localX, int localY)
{
    for (const Piece& piece : pieces) {
        auto* pixels = dynamic_cast<MemoryImage*>(piece.image->image);
        if (pixels == nullptr)
            continue;
        // The offset truncated as the drawing places the picture.
        const uint32_t pixel =
            pixels->GetPixel(SaturateInt32(static_cast<int64_t>(localX) - TruncToInt(piece.image->x)),
                             SaturateInt32(static_cast<int64_t>(localY) - TruncToInt(piece.image->y)));
        // The alpha is the top byte of the pixel. Pieces are tried in list order, and the first
        // one covering the point answers.
        if ((pixel >> 24) > 5)
            return true;
    }
    return false;
}

} // namespace Tandry
