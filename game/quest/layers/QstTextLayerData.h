// The data of a text drawn over a picture layer: the text of the language
// table's "TextLayers" section, its font, colour and alignment, and the
// background picture that gives its box and hit area (never drawn).
#pragma once

#include "game/quest/layers/QstPictureLayerData.h"

#include <string>

namespace Tandry {

class Font;

class QstTextLayerData : public QstPictureLayerData {
public:
    QstTextLayerData();

    bool Load(XmlElement& element, QstScenePicture& picture, float position[2], QstFieldLayer* owner) override;
    // The text layer's panel shows the base rows only.
    void BuildProperties(PropertyBase*, std::wstring&) override {}

    std::wstring text;
    // Not owned; null draws nothing.
    Font* font = nullptr;
    // -1 left, 0 centred, 1 right.
    int align = -1;
};

} // namespace Tandry
