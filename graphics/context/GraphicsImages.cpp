// Image drawing of the drawing context: placed, scaled, float-positioned,
// mirrored, stretched, rotated, textured-triangle and box forms, each turned
// into one drawing operation of the destination image.
#include <cmath>
#include <cstdint>

#include "graphics/context/BoxCells.h"
#include "graphics/context/Graphics.h"
#include "graphics/context/GraphicsTrunc.h"
#include "graphics/image/Image.h"

namespace Tandry {

namespace {

// A side of zero or below counts as empty. Intersection can produce such a rectangle.
bool IsEmpty(const Rect& r)
{
    return r.width <= 0 || r.height <= 0;
}

} // namespace

// The image is dereferenced here, so it must not be null.
Rect Graphics::WholeImage(const Image* image)
{
    return Rect(0, 0, image->mWidth, image->mHeight);
}

bool Graphics::SourceInside(const Image* image, const Rect& src)
{
    // The sums are formed in 64 bits so x + width cannot overflow. In a 40-wide image, x 10 with
    // width 30 passes and width 31 fails; a zero-size source passes.
    return src.x >= 0 && src.y >= 0 && src.width >= 0 && src.height >= 0 &&
           static_cast<int64_t>(src.x) + src.width <= image->mWidth &&
           static_cast<int64_t>(src.y) + src.height <= image->mHeight;
}

void Graphics::DrawImage(Image* image, int x, int y)
{
    if (image == nullptr)
        return;
    DrawImagePart(image, x, y, WholeImage(image));
}

void Graphics::DrawImagePart(Image* image, int x, int y, const Rect& src)
{
    if (image == nullptr || !SourceInside(image, src))
        return;
    const int destX = TruncToInt(mTransX + static_cast<float>(x));
    const int destY = TruncToInt(mTransY + static_cast<float>(y));

    // Only this scaled path hands the clip to the image operation. The unscaled path below clips
    // first.
    if (mScaleX != 1.0f || mScaleY != 1.0f) {
        // Each product, floor and ceiling is a float before the next step.
        const float width = std::ceil(static_cast<float>(src.width) * mScaleX);
        const float height = std::ceil(static_cast<float>(src.height) * mScaleY);
        // Scale 2 about origin 100 with destX 110 gives left floor(10 * 2) + 100 = 120. A source
        // 15 wide becomes ceil(30) = 30 wide.
        const float left = std::floor((static_cast<float>(destX) - mScaleOrigX) * mScaleX) + mScaleOrigX;
        const float top = std::floor((static_cast<float>(destY) - mScaleOrigY) * mScaleY) + mScaleOrigY;
        const Rect dest(TruncToInt(left), TruncToInt(top), TruncToInt(width), TruncToInt(height));
        mDestImage->StretchBlt(image, dest, src, mClipRect, ImageColor(), mDrawMode, mFastStretch);
        return;
    }

    // The destination is clipped first and the source is moved in by the amount cut off. With
    // destX -5 and a clip starting at 0, d.x is 0 and the source starts 5 columns further in.
    const Rect d = Rect::Intersection(Rect(destX, destY, src.width, src.height), mClipRect);
    if (IsEmpty(d))
        return;
    mDestImage->Blt(image, d.x, d.y, Rect(src.x + d.x - destX, src.y + d.y - destY, d.width, d.height),
                    ImageColor(), mDrawMode);
}

void Graphics::DrawImageF(Image* image, float x, float y)
{
    if (image == nullptr)
        return;
    DrawImagePartF(image, x, y, WholeImage(image));
}

void Graphics::DrawImagePartF(Image* image, float x, float y, const Rect& src)
{
    if (image == nullptr || !SourceInside(image, src))
        return;
    // The position stays fractional, and the scale is not applied.
    mDestImage->BltF(image, mTransX + x, mTransY + y, src, mClipRect, ImageColor(), mDrawMode);
}

void Graphics::DrawImageMirror(Image* image, int x, int y)
{
    if (image == nullptr)
        return;
    DrawImageMirrorPart(image, x, y, WholeImage(image));
}

void Graphics::DrawImageMirrorPart(Image* image, int x, int y, const Rect& src)
{
    if (image == nullptr || !SourceInside(image, src))
        return;
    const int destX = TruncToInt(mTransX + static_cast<float>(x));
    const int destY = TruncToInt(mTransY + static_cast<float>(y));
    const Rect d = Rect::Intersection(Rect(destX, destY, src.width, src.height), mClipRect);
    if (IsEmpty(d))
        return;
    // Columns cut off on the left of the destination come from the right of the source.
    const Rect part(src.x + src.width - (d.x - destX) - d.width, src.y + d.y - destY, d.width, d.height);
    mDestImage->BltMirror(image, d.x, d.y, part, ImageColor(), mDrawMode);
}

void Graphics::DrawImageStretched(Image* image, const Rect& dest, const Rect& src)
{
    DrawImageStretchedMirror(image, dest, src, false);
}

void Graphics::DrawImageStretchedMirror(Image* image, const Rect& dest, const Rect& src, bool mirror)
{
    if (image == nullptr || !SourceInside(image, src))
        return;
    // Only the position is translated; the size is used as given, and the image operation clips
    // with mClipRect.
    const Rect placed(TruncToInt(mTransX + static_cast<float>(dest.x)),
                      TruncToInt(mTransY + static_cast<float>(dest.y)), dest.width, dest.height);
    if (mirror)
        mDestImage->StretchBltMirror(image, placed, src, mClipRect, ImageColor(), mDrawMode, mFastStretch);
    else
        mDestImage->StretchBlt(image, placed, src, mClipRect, ImageColor(), mDrawMode, mFastStretch);
}

void Graphics::DrawImageStretched(Image* image, int width, int height)
{
    if (image == nullptr)
        return;
    DrawImageStretched(image, Rect(0, 0, width, height), WholeImage(image));
}

void Graphics::DrawImage(const Rect& dest, Image* image, const Rect& src)
{
    DrawImageStretched(image, dest, src);
}

void Graphics::DrawImageRotated(Image* image, float x, float y, float centerX, float centerY, const Rect* src,
                                double angle)
{
    if (image == nullptr)
        return;
    // A null src stands for the whole image.
    const Rect part = src != nullptr ? *src : WholeImage(image);
    if (!SourceInside(image, part))
        return;
    mDestImage->BltRotated(image, mTransX + x, mTransY + y, part, mClipRect, ImageColor(), mDrawMode, angle,
                           centerX, centerY);
}

void Graphics::DrawTriangleTex(Image* image, const TriVertex& first, const TriVertex& second,
                               const TriVertex& third)
{
    // A single triangle is wrapped as a one-element array of vertex triples.
    const TriVertex triangle[1][3] = {{first, second, third}};
    DrawTrianglesTex(image, triangle, 1);
}

void Graphics::DrawTrianglesTex(Image* image, const TriVertex (*triangles)[3], int count)
{
    if (image == nullptr)
        return;
    // The vertices are passed untranslated, and the translation is handed over beside them.
    mDestImage->BltTrianglesTex(image, triangles, count, mClipRect, ImageColor(), mDrawMode, mTransX, mTransY,
                                mLinearBlend);
}

void Graphics::DrawImageBox(const Rect& dest, Image* image)
{
    if (image == nullptr)
        return;
    DrawImageBoxPart(dest, WholeImage(image), image);
}

void Graphics::DrawImageBoxPart(const Rect& dest, const Rect& src, Image* image)
{
    if (image == nullptr)
        return;
    // Each piece goes through DrawImagePart, so it gets the source check and the scale. Tiled
    // pieces are drawn with the band-clipped copy that PlaceBoxCells passes in, not with this
    // context.
    PlaceBoxCells(*this, dest, src, true, [image](Graphics& g, int x, int y, const Rect& piece) {
        g.DrawImagePart(image, x, y, piece);
    });
}

} // namespace Tandry
