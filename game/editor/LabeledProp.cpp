/*
 * Lays out a caption and an inner property side by side: Place settles the caption's width before
 * the base placement, and LayoutFrom places both and centres them once the row's height is known.
 */
#include "game/editor/LabeledProp.h"

#include "game/editor/CentreVertically.h"
#include "game/editor/TextProp.h"

#include <algorithm>

namespace Tandry {

LabeledProp::LabeledProp(const std::wstring& captionText, PropertyBase* innerProperty, bool keepWidth)
    : caption(new TextProp(captionText)), keepCaptionWidth(keepWidth)
{
    SetMargins(0, 0, 0, 0);
    spacing = 6;
    PropertyBase::AddChild(caption);
    if (innerProperty != nullptr) {
        inner = innerProperty;
        AddChild(inner);
    }
}

void LabeledProp::Place(int newX, int newY, int newWidth)
{
    // Width 200, no margins, spacing 6: with innerFixed and fixedWidth 20 the caption gets 174;
    // with no fixed width and no fraction it gets 100.
    const int available = newWidth - rightMargin - leftMargin;
    int w;
    if (innerFixed)
        w = available - fixedWidth - spacing;
    else if (fixedWidth != 0)
        w = fixedWidth;
    else if (captionFraction == 0.0f)
        w = static_cast<int>(available * 0.5);
    else
        w = static_cast<int>(available * captionFraction);
    if (!keepCaptionWidth)
        w = caption->GetTextWidth(w);
    captionWidth = w;
    PropertyBase::Place(newX, newY, newWidth);
}

void LabeledProp::LayoutFrom(PropertyBase* /*from*/)
{
    caption->Place(leftMargin, topMargin, captionWidth);
    if (inner != nullptr)
        inner->Place(caption->x + caption->width + spacing, topMargin,
                     width - rightMargin - caption->width - spacing - leftMargin);
    // The height is set before centring, which measures against it.
    UpdateHeight();
    CentreVertically(caption, this, topMargin - bottomMargin);
    if (inner != nullptr)
        CentreVertically(inner, this, topMargin - bottomMargin);
}

void LabeledProp::UpdateHeight()
{
    const int innerHeight = inner != nullptr ? inner->height : 0;
    height = topMargin + bottomMargin + std::max(caption->height, innerHeight);
}

} // namespace Tandry
