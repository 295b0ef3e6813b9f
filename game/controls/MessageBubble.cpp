/*
 * Takes its frame picture and bottom-left anchor from the layout's "bubble" entry and sizes itself
 * to the text plus insets, growing upwards from the anchor. Draw stretches the frame as a
 * nine-part box, faded with the text. A click on an opaque part of the frame dismisses the bubble,
 * and so does DismissOver for bubbles above a new panel; both dismiss by showing empty text.
 */
#include "game/controls/MessageBubble.h"

#include "game/controls/ReadingTime.h"
#include "game/layouts/GuiLayout.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "widgets/WidgetManager.h"

#include <string>

namespace Tandry {
namespace {

void DismissInTree(WidgetContainer* container, const Widget* panel, WidgetManager* widgetManager)
{
    // Recurses into every child, so bubbles nested at any depth are found. Hidden bubbles are
    // skipped, and IsBelow keeps only the bubbles drawn above the panel.
    for (Widget* child : container->children) {
        if (auto* bubble = dynamic_cast<MessageBubble*>(child);
            bubble != nullptr && !bubble->hidden && widgetManager->IsBelow(panel, bubble))
            bubble->Show(std::wstring(), 0.0f);
        DismissInTree(child, panel, widgetManager);
    }
}

// The nine-part rule along one axis: the first and last third of the picture
// stay at the ends of the box, and everything between reads the picture's
// middle from its start.
int NinePartSource(int position, int boxSize, int imageSize)
{
    // Example with a 60-wide picture in a 200-wide box: third is 20. Position 10 maps to 10, 190
    // maps to 190 + 60 − 200 = 50, and 100 maps to 20.
    const int third = imageSize / 3;
    if (position < third)
        return position;
    if (position > boxSize - third)
        return position + imageSize - boxSize;
    return third;
}

} // namespace

void MessageBubble::Init(GuiLayout* layout)
{
    GuiLayoutEntry* entry = layout != nullptr ? layout->FindEntry("bubble") : nullptr;
    frameImage = entry != nullptr ? entry->image : nullptr;
    // Without a layout the default Rect gives the anchor.
    const Rect place = layout != nullptr ? layout->GetEntryRect("bubble", true) : Rect();
    anchor = Point(place.x, place.y + place.height);
    x = anchor.x;
    y = anchor.y;
    // The size stays 0 until FitText runs.
    width = 0;
    height = 0;
}

float MessageBubble::DefaultShowTime(const std::wstring& newText) const
{
    return ReadingTime(newText);
}

void MessageBubble::FitText(int textWidth, int textHeight)
{
    if (text.empty()) {
        width = 0;
        height = 0;
        return;
    }
    // Text of 100×20 gives a 127×65 box, whose top is 65 above the anchor.
    height = textHeight + kInsetTop + kInsetBottom;
    width = textWidth + kInsetLeft + kInsetRight + 2;
    x = anchor.x;
    y = anchor.y - height;
}

void MessageBubble::Draw(Graphics* g)
{
    if (frameImage != nullptr) {
        g->SetColorizeImages(true);
        g->SetColor(Color::White.WithAlpha(fade));
        g->DrawImageBoxPart(Rect(0, 0, width, height), Rect(0, 0, frameImage->mWidth, frameImage->mHeight),
                            frameImage);
        g->SetColorizeImages(false);
    }
    DrawFadedText(g, kInsetLeft, kInsetTop, kWrapWidth);
}

void MessageBubble::MouseDown(int /*mouseX*/, int /*mouseY*/, int /*button*/, int /*clickCount*/)
{
    // Empty text with time 0 is how the bubble is dismissed.
    Show(std::wstring(), 0.0f);
}

void MessageBubble::DismissOver(const Widget* panel)
{
    // A panel with no manager dismisses nothing.
    if (panel->manager != nullptr)
        DismissInTree(panel->manager, panel, panel->manager);
}

bool MessageBubble::HitTestPoint(int localX, int localY)
{
    if (fade == 0.0f || frameImage == nullptr)
        return false;
    const int sourceX = NinePartSource(localX, width, frameImage->mWidth);
    const int sourceY = NinePartSource(localY, height, frameImage->mHeight);
    return (frameImage->GetPixel(sourceX, sourceY) >> 24) > 10;
}

} // namespace Tandry
