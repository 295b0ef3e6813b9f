/*
 * Builds and changes the drawing context's state: the destination (the shared empty image when
 * none is given), translation, scale, colour and clip, plus a stack of saved states. Clips are
 * kept in destination coordinates, so the clip setters add the translation first. SetClipRect
 * limits the result to the destination, while ClipRect only narrows the current clip. PushState
 * and PopState copy just the GraphicsState part, so the stack is never saved into itself.
 * SetPopInEffect sets the scale origin from the current translation, so that translation must be
 * in place before the call.
 */
#include "graphics/context/Graphics.h"

#include <algorithm>

#include "graphics/context/GraphicsTrunc.h"
#include "graphics/display/IsImage3DScreen.h"
#include "graphics/image/Image.h"
#include "graphics/types/PopScaleCurve.h"

namespace Tandry {

namespace {

// Works in 64 bits so the sums in SetPopInEffect reach the clamp without overflowing.
int ClampChannel(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, 0, 255));
}

} // namespace

Graphics::Graphics(Image* destImage)
{
    if (destImage == nullptr) {
        // The shared image is 0 x 0, so the clip made below is empty, and so is every clip later
        // intersected with it.
        mDestImage = SharedEmptyImage();
        mIs3DScreen = false;
    } else {
        mDestImage = destImage;
        mIs3DScreen = IsImage3DScreen(destImage);
    }
    mClipRect = WholeImage(mDestImage);
}

// Only the GraphicsState base is copied, so the new context starts with an empty stack.
Graphics::Graphics(const Graphics& other) : GraphicsState(other) {}

Graphics* Graphics::Create(Image* destImage)
{
    return new Graphics(destImage);
}

Graphics* Graphics::Clone() const
{
    return new Graphics(*this);
}

Image* Graphics::SharedEmptyImage()
{
    // A function-local static is built on first use and is the same object on every call.
    static Image emptyImage;
    return &emptyImage;
}

void Graphics::Translate(int dx, int dy)
{
    mTransX += static_cast<float>(dx);
    mTransY += static_cast<float>(dy);
}

void Graphics::SetScale(float scaleX, float scaleY, float originX, float originY)
{
    mScaleX = scaleX;
    mScaleY = scaleY;
    mScaleOrigX = originX;
    mScaleOrigY = originY;
}

void Graphics::MultiplyColor(const Color& c)
{
    mColor = Color::Multiply(c, mColor);
}

void Graphics::SetClipRect(int x, int y, int width, int height)
{
    // The translation is added as a float and then truncated toward zero: a translation of 10.7
    // with x 5 places the clip at 15.
    const Rect wanted(TruncToInt(mTransX + static_cast<float>(x)), TruncToInt(mTransY + static_cast<float>(y)),
                      width, height);
    // This intersects with the destination, not with the old clip, so it can widen a clip that
    // ClipRect narrowed.
    mClipRect = Rect::Intersection(wanted, WholeImage(mDestImage));
}

void Graphics::SetClipRect(const Rect& rect)
{
    SetClipRect(rect.x, rect.y, rect.width, rect.height);
}

void Graphics::ClipRect(int x, int y, int width, int height)
{
    const Rect wanted(TruncToInt(mTransX + static_cast<float>(x)), TruncToInt(mTransY + static_cast<float>(y)),
                      width, height);
    mClipRect = Rect::Intersection(mClipRect, wanted);
}

void Graphics::PushState()
{
    mStateStack.push_back(*this);
}

void Graphics::PopState()
{
    if (mStateStack.empty())
        return;
    // Only the base part is assigned, so the stack being popped is left as it is.
    static_cast<GraphicsState&>(*this) = mStateStack.back();
    mStateStack.pop_back();
}

void Graphics::SetPopInEffect(float t, int width, int height)
{
    mColorizeImages = true;

    // t 0 gives grey 100 and t 1 gives 255. For t 0.5, t * -155 truncates to -77, which gives grey
    // 177 and alpha 127.
    const int grey = ClampChannel(100 - static_cast<int64_t>(TruncToInt(t * -155.0)));
    const int alpha = ClampChannel(TruncToInt(t * 255.0));
    mColor = Color(grey, grey, grey, alpha);

    const float scale = PopScaleCurve(t);
    mScaleX = scale;
    mScaleY = scale;
    // Both origins are in destination coordinates, so the translation is added here.
    mScaleOrigX = static_cast<float>(width) * 0.5f + mTransX;
    mScaleOrigY = static_cast<float>(height) * 0.5f + mTransY;

    // The clip grows about its centre to at least twice its size. The image
    // operations write wherever the clip lets them, so it is then held inside
    // the destination.
    const int64_t newWidth =
        std::max<int64_t>(mClipRect.width, static_cast<int64_t>(TruncToInt(scale * static_cast<float>(mClipRect.width))) + 1);
    const int64_t newHeight = std::max<int64_t>(
        mClipRect.height, static_cast<int64_t>(TruncToInt(scale * static_cast<float>(mClipRect.height))) + 1);
    // The new width is at least the old one, so the rectangle spans at least twice the old clip.
    // For clip (10, 20, 100, 50) at scale 1.2, the new width is max(100, 121) = 121, left is 10 -
    // 60 = -50 and right is -50 + 100 + 121 = 171.
    const int64_t left = mClipRect.x + newWidth / -2;
    const int64_t top = mClipRect.y + newHeight / -2;
    const int64_t right = left + mClipRect.width + newWidth;
    const int64_t bottom = top + mClipRect.height + newHeight;
    const Rect bounds = WholeImage(mDestImage);
    const int64_t clippedLeft = std::max<int64_t>(left, bounds.x);
    const int64_t clippedTop = std::max<int64_t>(top, bounds.y);
    // bounds.x is 0, so bounds.width is the destination's right edge.
    const int64_t clippedRight = std::min<int64_t>(right, bounds.width);
    const int64_t clippedBottom = std::min<int64_t>(bottom, bounds.height);
    // When nothing of the grown clip remains inside the destination, the clip becomes empty.
    if (clippedRight < clippedLeft || clippedBottom < clippedTop) {
        mClipRect = Rect();
        return;
    }
    mClipRect = Rect(static_cast<int32_t>(clippedLeft), static_cast<int32_t>(clippedTop),
                     static_cast<int32_t>(clippedRight - clippedLeft),
                     static_cast<int32_t>(clippedBottom - clippedTop));
}

} // namespace Tandry
