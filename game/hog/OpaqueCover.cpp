#include "game/hog/OpaqueCover.h"

#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/types/Color.h"
#include "graphics/types/Matrix3x3.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Tandry {

namespace {

// Pixels from first up to last (exclusive) along one axis: the rasteriser
// draws those from the ceiling of the low edge up to the ceiling of the high
// one; one is given up at each end.
struct Run {
    double first;
    double last;
};

Run Inside(double low, double high)
{
    return {std::ceil(low) + 1.0, std::ceil(high) - 1.0};
}

} // namespace

Rect OpaqueMatrixCover(const Graphics& g, MemoryImage* image, const Rect& source, const Matrix3x3& matrix, float x,
                       float y, const Color& color, bool linear)
{
    if (image == nullptr || g.mIs3DScreen || linear || color != Color::White)
        return Rect();
    // A source reaching past the image is not drawn at all.
    if (source.x < 0 || source.y < 0 || source.width <= 0 || source.height <= 0 ||
        int64_t{source.x} + source.width > image->mWidth || int64_t{source.y} + source.height > image->mHeight)
        return Rect();
    image->ScanAlpha();
    if (image->mHasAlpha || image->mHasTrans)
        return Rect();
    const auto& m = matrix.m;
    if (m[0][1] != 0.0f || m[1][0] != 0.0f || !(m[0][0] > 0.0f) || !(m[1][1] > 0.0f))
        return Rect();
    // The corners as the front end places them: centred on the origin,
    // through the matrix, moved to (x, y) less half a pixel.
    const double halfWidth = source.width * 0.5;
    const double halfHeight = source.height * 0.5;
    const double centreX = static_cast<double>(m[0][2]) + x - 0.5;
    const double centreY = static_cast<double>(m[1][2]) + y - 0.5;
    const Run across = Inside(centreX - m[0][0] * halfWidth, centreX + m[0][0] * halfWidth);
    const Run down = Inside(centreY - m[1][1] * halfHeight, centreY + m[1][1] * halfHeight);
    // The clip's last column and row are never drawn: its bounds are
    // inclusive and the fill rule leaves out what lies on a right or bottom edge.
    const Rect& clip = g.mClipRect;
    const Run clipAcross = Inside(clip.x, static_cast<double>(clip.x) + clip.width - 1);
    const Run clipDown = Inside(clip.y, static_cast<double>(clip.y) + clip.height - 1);
    const double left = std::max(across.first, clipAcross.first);
    const double right = std::min(across.last, clipAcross.last);
    const double top = std::max(down.first, clipDown.first);
    const double bottom = std::min(down.last, clipDown.last);
    // Positions reach the rasteriser in 16.16: far ones are not its to draw.
    constexpr double kReach = 30000.0;
    if (!(left < right && top < bottom) || left < -kReach || top < -kReach || right > kReach || bottom > kReach)
        return Rect();
    return Rect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                static_cast<int>(bottom - top));
}

} // namespace Tandry
