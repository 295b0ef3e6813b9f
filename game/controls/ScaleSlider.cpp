/*
 * Scales and tints a Slider for a panel's pop-in. Resize stores the slider's unscaled middle,
 * SetScale moves the slider so that middle lands scaled about the anchor, and Draw scales the
 * graphics about the slider's own middle. Resize has to run before SetScale so that center holds
 * that middle.
 */
#include "game/controls/ScaleSlider.h"

#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"

#include <cmath>
#include <cstdint>

namespace Tandry {

namespace {

// The floor of a place, or the old place when it is not a finite int.
int FloorPlace(double place, int old)
{
    const double floored = std::floor(place);
    // A NaN or out-of-range result keeps the old place, so nothing is converted to int out of
    // range.
    if (!(floored >= static_cast<double>(INT32_MIN) && floored <= static_cast<double>(INT32_MAX)))
        return old;
    return static_cast<int>(floored);
}

} // namespace

ScaleSlider::ScaleSlider(MemoryImage* track, MemoryImage* thumb, int sliderId, SliderListener* sliderListener)
    : Slider(track, thumb, sliderId, sliderListener)
{
}

ScaleSlider::~ScaleSlider() = default;

void ScaleSlider::SetScale(float newScale, int anchorX, int anchorY)
{
    scale = newScale;
    // With center.x 100, anchor 200, width 40 and scale 0.5: 0.5 × (100 − 200) + 200 − 20 = 130,
    // so x becomes 130.
    x = FloorPlace(static_cast<double>(newScale * static_cast<float>(center.x - anchorX)) + anchorX - width / 2, x);
    y = FloorPlace(static_cast<double>(newScale * static_cast<float>(center.y - anchorY)) + anchorY - height / 2, y);
}

void ScaleSlider::Resize(int newX, int newY, int newWidth, int newHeight)
{
    Slider::Resize(newX, newY, newWidth, newHeight);
    // The centre is taken after the base resize, from the position and size it settled on.
    center = Point(x + width / 2, y + height / 2);
}

void ScaleSlider::Draw(Graphics* g)
{
    if (trackImage == nullptr || thumbImage == nullptr)
        return;
    g->PushState();
    // The scale origin is the slider's middle under the current translation, so the slider grows
    // and shrinks about its centre.
    g->SetScale(scale, scale, g->mTransX + static_cast<float>(width) * 0.5f,
                g->mTransY + static_cast<float>(height) * 0.5f);
    g->SetColorizeImages(true);
    g->SetColor(tint);
    Slider::Draw(g);
    g->PopState();
}

bool ScaleSlider::HitTestPoint(int localX, int localY)
{
    return trackImage != nullptr && thumbImage != nullptr && Slider::HitTestPoint(localX, localY);
}

} // namespace Tandry
