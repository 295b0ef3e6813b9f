/*
 * Draws a wrapped string in its own font, colour and justification. It keeps the property's height
 * equal to the wrapped text's height, measured with a graphics context made without a target.
 */
#include "game/editor/TextProp.h"

#include "game/app/GlobalResources.h"
#include "graphics/context/Graphics.h"

namespace Tandry {

TextProp::TextProp(const std::wstring& initialText) : text(initialText), font(FONT_DEFAULT)
{
    mouseVisible = false;
}

void TextProp::Draw(Graphics* g)
{
    g->SetFont(font);
    g->SetColor(color);
    g->DrawStringWrapped(text, Rect(0, 0, width, height), -1, justification);
}

void TextProp::UpdateHeight()
{
    Graphics measure(nullptr);
    measure.SetFont(font);
    height = Tandry::GetWordWrappedHeight(&measure, width, text, -1);
}

void TextProp::SetText(const std::wstring& newText)
{
    // UpdateHeight runs while the guard is alive, so the new height is already in place when the
    // guard ends.
    HeightGuard guard(this);
    text = newText;
    UpdateHeight();
    MarkDirty();
}

int TextProp::GetTextWidth(int maxWidth)
{
    Graphics measure(nullptr);
    measure.SetFont(font);
    int widest = 0;
    // The returned height is ignored; only the widest line, written through the last argument, is
    // kept.
    Tandry::GetWordWrappedHeight(&measure, maxWidth == 0 ? width : maxWidth, text, -1, &widest);
    return widest;
}

} // namespace Tandry
