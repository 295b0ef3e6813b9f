// The data of a text drawn over a picture layer: the text of the language
// table's "TextLayers" section, its font, colour and alignment, and the
// background picture that gives its box and hit area (never drawn).
#pragma once

#include "game/quest/layers/QstLayerData.h"

#include <string>

namespace Tandry {

class DDImage;
class Font;

class QstTextLayerData : public QstLayerData {
public:
    QstTextLayerData();
    ~QstTextLayerData() override;

    bool Load(XmlElement& element, QstScenePicture& picture, float position[2], QstFieldLayer* owner) override;
    // The text layer's panel shows the base rows only.
    void BuildProperties(PropertyBase*, std::wstring&) override {}
    void LoadResources() override;
    void FreeResources() override;
    // The picture-layer name begins with the mask (second).
    bool IsNamed(const std::string& first, const std::string& second) override;
    const std::string& GetName() override { return name; }

    std::string folder;
    std::string name;
    // The background picture; null until loaded or when it could not be read.
    DDImage* image = nullptr;
    std::wstring text;
    // Not owned; null draws nothing.
    Font* font = nullptr;
    // -1 left, 0 centred, 1 right.
    int align = -1;
};

} // namespace Tandry
