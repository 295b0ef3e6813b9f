/*
 * Records, instead of pixels, the area that each drawing call on this image could touch. Every
 * call becomes a rectangle passed to Add or AddFloatBox, which widens both the running bounds kept
 * since Reset and the bounds of the current operation kept since StartOperation. Lines, scan lines
 * and 3D polygons, and any call whose coordinates are not finite or too large, set the unbounded
 * flags instead of adding a box. Reset clears only the running state and StartOperation only the
 * operation's, so a caller starts an operation before each call it wants measured on its own.
 */
#include "graphics/image/DrawBoundsImage.h"

#include "graphics/image/RotatedBlitGeometry.h"

#include "graphics/types/Matrix3x3.h"
#include "graphics/types/TriVertex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tandry {

namespace {

// A float edge may sample the texel beside it (bilinear taps, the half-pixel
// shift of the triangle rasteriser, rounding of spans): the box grows by
// this many whole pixels on every side.
constexpr double kFloatMargin = 2.0;
// Beyond this a coordinate is taken as unbounded rather than cast to int.
constexpr double kLargestCoordinate = 1 << 28;

} // namespace

DrawBoundsImage::DrawBoundsImage(int width, int height)
{
    mWidth = width;
    mHeight = height;
}

// Leaves the current operation's bounds and flag as they are.
void DrawBoundsImage::Reset()
{
    mBounds = Rect();
    mAny = false;
    mUnbounded = false;
}

// Leaves the running bounds and flags as they are.
void DrawBoundsImage::StartOperation()
{
    mOperationBounds = Rect();
    mOperationUnbounded = false;
}

void DrawBoundsImage::Add(const Rect& r)
{
    // Empty or negative rectangles change nothing, so mAny stays false until some real area is
    // added.
    if (r.width <= 0 || r.height <= 0)
        return;
    // An empty operation box means nothing has been added since StartOperation, so the first
    // rectangle replaces it rather than being unioned with the empty default.
    const bool operationAny = mOperationBounds.width > 0 && mOperationBounds.height > 0;
    mOperationBounds = operationAny ? Rect::Union(mOperationBounds, r) : r;
    mBounds = mAny ? Rect::Union(mBounds, r) : r;
    mAny = true;
}

// Both flags are set, so the operation and the running total each report that they cannot be
// bounded.
void DrawBoundsImage::MarkUnbounded()
{
    mUnbounded = true;
    mOperationUnbounded = true;
}

void DrawBoundsImage::AddFloatBox(double left, double top, double right, double bottom)
{
    if (!(std::isfinite(left) && std::isfinite(top) && std::isfinite(right) && std::isfinite(bottom))) {
        // Drawing with such coordinates draws nothing or anything; neither is
        // worth a bound.
        MarkUnbounded();
        return;
    }
    // Example: (10.3, 5, 20.5, 9) becomes left 8, top 3, right 23, bottom 11, which gives Rect(8,
    // 3, 15, 8).
    left = std::floor(left - kFloatMargin);
    top = std::floor(top - kFloatMargin);
    right = std::ceil(right + kFloatMargin);
    bottom = std::ceil(bottom + kFloatMargin);
    // This keeps the int casts below and the width right - left within int range.
    if (std::max({std::fabs(left), std::fabs(top), std::fabs(right), std::fabs(bottom)}) > kLargestCoordinate) {
        MarkUnbounded();
        return;
    }
    Add(Rect(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
             static_cast<int32_t>(bottom - top)));
}

// No box is worked out for these polygons, so every call counts as unbounded.
bool DrawBoundsImage::PolyFill3D(const Point*, int, const Rect*, const Color&, int, int, int, bool)
{
    MarkUnbounded();
    return true;
}

void DrawBoundsImage::FillRect(const Rect& rect, const Color&, int)
{
    Add(rect);
}

void DrawBoundsImage::DrawRect(const Rect& rect, const Color&, int)
{
    // The outline is recorded as one pixel wider and taller than rect.
    Add(Rect(rect.x, rect.y, rect.width + 1, rect.height + 1));
}

void DrawBoundsImage::ClearRect(const Rect& rect)
{
    Add(rect);
}

// Lines get no box; this one, and the line and scan-line calls after it, mark the operation
// unbounded.
void DrawBoundsImage::DrawLine(double, double, double, double, const Color&, int)
{
    MarkUnbounded();
}

void DrawBoundsImage::DrawLineAA(double, double, double, double, const Color&, int)
{
    MarkUnbounded();
}

void DrawBoundsImage::FillScanLines(const Span*, int, const Color&, int)
{
    MarkUnbounded();
}

void DrawBoundsImage::FillScanLinesWithCoverage(const Span*, int, const Color&, int, const uint8_t*, int, int, int,
                                                int)
{
    MarkUnbounded();
}

void DrawBoundsImage::Blt(Image*, int x, int y, const Rect& srcRect, const Color&, int)
{
    Add(Rect(x, y, srcRect.width, srcRect.height));
}

void DrawBoundsImage::BltF(Image*, float x, float y, const Rect& srcRect, const Rect&, const Color&, int)
{
    AddFloatBox(x, y, static_cast<double>(x) + srcRect.width, static_cast<double>(y) + srcRect.height);
}

void DrawBoundsImage::BltRotated(Image*, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color&,
                                 int, double angle, float centerX, float centerY)
{
    if (!(std::isfinite(x) && std::isfinite(y) && std::isfinite(angle) && std::isfinite(centerX) &&
          std::isfinite(centerY))) {
        MarkUnbounded();
        return;
    }
    // The turned blit draws only inside this box.
    const DoubleRect box = RotatedBounds(x, y, srcRect, clipRect, angle, centerX, centerY);
    // If the turned box is empty nothing is added, and the operation stays bounded.
    if (box.width > 0 && box.height > 0)
        AddFloatBox(box.x, box.y, box.x + box.width, box.y + box.height);
}

void DrawBoundsImage::StretchBlt(Image*, const Rect& destRect, const Rect&, const Rect&, const Color&, int, bool)
{
    AddFloatBox(destRect.x, destRect.y, static_cast<double>(destRect.x) + destRect.width,
                static_cast<double>(destRect.y) + destRect.height);
}

void DrawBoundsImage::BltMatrix(Image*, float x, float y, const Matrix3x3& matrix, const Rect&, const Color&, int,
                                const Rect& srcRect, bool)
{
    // The source rectangle is centred on the origin before the matrix applies.
    const double hw = srcRect.width * 0.5;
    const double hh = srcRect.height * 0.5;
    // Only the first two rows of the matrix are used. Each of the four corners goes through that
    // affine part and is offset by (x, y), and the box is their minimum and maximum.
    const auto& m = matrix.m;
    double left = std::numeric_limits<double>::infinity();
    double top = left;
    double right = -left;
    double bottom = -left;
    for (const double cx : {-hw, hw}) {
        for (const double cy : {-hh, hh}) {
            const double px = m[0][0] * cx + m[0][1] * cy + m[0][2] + x;
            const double py = m[1][0] * cx + m[1][1] * cy + m[1][2] + y;
            left = std::min(left, px);
            right = std::max(right, px);
            top = std::min(top, py);
            bottom = std::max(bottom, py);
        }
    }
    AddFloatBox(left, top, right, bottom);
}

void DrawBoundsImage::BltTrianglesTex(Image*, const TriVertex (*triangles)[3], int count, const Rect&, const Color&,
                                      int, float tx, float ty, bool)
{
    // With no triangles nothing is recorded; the infinite start values below would otherwise reach
    // AddFloatBox and mark the operation unbounded.
    if (count <= 0)
        return;
    double left = std::numeric_limits<double>::infinity();
    double top = left;
    double right = -left;
    double bottom = -left;
    // The box spans every vertex of every triangle after the (tx, ty) offset.
    for (int t = 0; t < count; ++t) {
        for (const TriVertex& v : triangles[t]) {
            left = std::min(left, static_cast<double>(v.x) + tx);
            right = std::max(right, static_cast<double>(v.x) + tx);
            top = std::min(top, static_cast<double>(v.y) + ty);
            bottom = std::max(bottom, static_cast<double>(v.y) + ty);
        }
    }
    AddFloatBox(left, top, right, bottom);
}

void DrawBoundsImage::BltMirror(Image*, int x, int y, const Rect& srcRect, const Color&, int)
{
    Add(Rect(x, y, srcRect.width, srcRect.height));
}

void DrawBoundsImage::StretchBltMirror(Image*, const Rect& destRect, const Rect&, const Rect&, const Color&, int,
                                       bool)
{
    AddFloatBox(destRect.x, destRect.y, static_cast<double>(destRect.x) + destRect.width,
                static_cast<double>(destRect.y) + destRect.height);
}

} // namespace Tandry
