/*
 * Passes each drawing call on to the target image, cutting what it may touch to the part rectangle
 * fixed at construction. Calls that take a clip rectangle get that clip intersected with the part,
 * with every other argument unchanged. Blt and BltMirror take no clip, so their destination
 * rectangle is cut and their source rectangle shifted to match. A call whose cut is empty draws
 * nothing. Polygon, line and coverage-span calls go on uncut.
 */
#include "graphics/image/PartImage.h"

namespace Tandry {

// The part is first cut to the target's bounds, so no cut it produces can reach outside the
// target.
PartImage::PartImage(Image* target, const Rect& part)
    : mTarget(target), mPart(Rect::Intersection(part, Rect(0, 0, target->mWidth, target->mHeight)))
{
    // Width and height are the whole target's, not the part's, so drawers see the same size they
    // would in a whole frame.
    mWidth = target->mWidth;
    mHeight = target->mHeight;
}

bool PartImage::Cut(const Rect& clipRect, Rect* cut) const
{
    *cut = Rect::Intersection(clipRect, mPart);
    // An empty intersection comes back with zero or negative width or height; either means there
    // is nothing to draw.
    return cut->width > 0 && cut->height > 0;
}

bool PartImage::PolyFill3D(const Point* vertices, int count, const Rect* clipRect, const Color& color, int drawMode,
                           int tx, int ty, bool convex)
{
    return mTarget->PolyFill3D(vertices, count, clipRect, color, drawMode, tx, ty, convex);
}

void PartImage::FillRect(const Rect& rect, const Color& color, int drawMode)
{
    Rect cut;
    if (Cut(rect, &cut))
        mTarget->FillRect(cut, color, drawMode);
}

void PartImage::ClearRect(const Rect& rect)
{
    Rect cut;
    if (Cut(rect, &cut))
        mTarget->ClearRect(cut);
}

void PartImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    mTarget->DrawLine(x1, y1, x2, y2, color, drawMode);
}

void PartImage::DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    mTarget->DrawLineAA(x1, y1, x2, y2, color, drawMode);
}

void PartImage::FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                          const uint8_t* coverage, int coverageX, int coverageY, int coveragePitch,
                                          int unused)
{
    mTarget->FillScanLinesWithCoverage(spans, count, color, drawMode, coverage, coverageX, coverageY, coveragePitch,
                                       unused);
}

void PartImage::Blt(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    Rect cut;
    // The destination rectangle itself is cut, since this call has no clip of its own.
    if (!Cut(Rect(x, y, srcRect.width, srcRect.height), &cut))
        return;
    // When the cut moves the left or top edge inward, the source moves by the same amount. For
    // example, with x = 10 and a part starting at column 14, cut.x is 14, so the source starts 4
    // columns later.
    mTarget->Blt(src, cut.x, cut.y, Rect(srcRect.x + (cut.x - x), srcRect.y + (cut.y - y), cut.width, cut.height),
                 color, drawMode);
}

void PartImage::BltF(Image* src, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
                     int drawMode)
{
    Rect cut;
    if (Cut(clipRect, &cut))
        mTarget->BltF(src, x, y, srcRect, cut, color, drawMode);
}

void PartImage::BltRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clipRect,
                           const Color& color, int drawMode, double angle, float centerX, float centerY)
{
    Rect cut;
    if (Cut(clipRect, &cut))
        mTarget->BltRotated(src, x, y, srcRect, cut, color, drawMode, angle, centerX, centerY);
}

void PartImage::StretchBlt(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                           const Color& color, int drawMode, bool fastStretch)
{
    Rect cut;
    if (Cut(clipRect, &cut))
        mTarget->StretchBlt(src, destRect, srcRect, cut, color, drawMode, fastStretch);
}

void PartImage::BltMatrix(Image* src, float x, float y, const Matrix3x3& matrix, const Rect& clipRect,
                          const Color& color, int drawMode, const Rect& srcRect, bool linear)
{
    Rect cut;
    if (Cut(clipRect, &cut))
        mTarget->BltMatrix(src, x, y, matrix, cut, color, drawMode, srcRect, linear);
}

void PartImage::BltTrianglesTex(Image* src, const TriVertex (*triangles)[3], int count, const Rect& clipRect,
                                const Color& color, int drawMode, float tx, float ty, bool linear)
{
    Rect cut;
    if (Cut(clipRect, &cut))
        mTarget->BltTrianglesTex(src, triangles, count, cut, color, drawMode, tx, ty, linear);
}

void PartImage::BltMirror(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    // Destination column x + i shows source column srcRect.x + width - 1 - i.
    Rect cut;
    if (!Cut(Rect(x, y, srcRect.width, srcRect.height), &cut))
        return;
    // Trimming the right side of a mirrored destination removes the leftmost source columns. For
    // example, with x = 10, width 20 and a part ending at column 25, fromRight is 30 - 25 = 5, so
    // the source starts 5 columns later and 15 columns remain.
    const int fromRight = (x + srcRect.width) - (cut.x + cut.width);
    mTarget->BltMirror(src, cut.x, cut.y, Rect(srcRect.x + fromRight, srcRect.y + (cut.y - y), cut.width, cut.height),
                       color, drawMode);
}

void PartImage::StretchBltMirror(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                                 const Color& color, int drawMode, bool fastStretch)
{
    // Only the clip is cut; the destination and source rectangles pass on whole, so the stretch
    // and mirror are worked out exactly as in a whole frame.
    Rect cut;
    if (Cut(clipRect, &cut))
        mTarget->StretchBltMirror(src, destRect, srcRect, cut, color, drawMode, fastStretch);
}

} // namespace Tandry
