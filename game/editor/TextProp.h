// Read-only text in a property panel, word-wrapped to the property's width
// and as high as its lines; the captions of captioned rows are such texts.
#pragma once

#include "game/editor/PropertyBase.h"
#include "graphics/types/Color.h"

#include <string>

namespace Tandry {

class Font;

class TextProp : public PropertyBase {
public:
    // In the game's default font, opaque black, left-aligned.
    explicit TextProp(const std::wstring& initialText);
    ~TextProp() override = default;

    void Draw(Graphics* g) override;
    void UpdateHeight() override;

    // Tells the listener only when the height changed.
    void SetText(const std::wstring& newText);
    // The widest line of the text wrapped at maxWidth (0: the own width).
    int GetTextWidth(int maxWidth);

    std::wstring text;
    Color color = Color::Black;
    // -1 left, 0 centred, 1 right.
    int justification = -1;
    Font* font;
};

} // namespace Tandry
