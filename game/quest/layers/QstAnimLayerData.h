// The data of an animation: the picture layers whose names begin with a
// mask are its frames, placed relative to the smallest corner among them,
// shown one after another at a fixed frame time.
#pragma once

#include "game/quest/layers/QstLayerData.h"

#include <string>
#include <vector>

namespace Tandry {

class DDImage;

struct QstAnimFrame {
    std::string name;
    // Null until loaded, or when the picture could not be read.
    DDImage* image = nullptr;
    // From the layer's corner.
    float x = 0.0f;
    float y = 0.0f;
};

class QstAnimLayerData : public QstLayerData {
public:
    ~QstAnimLayerData() override;

    // An empty mask is reported; a mask that matches no picture layer fails
    // without a report, leaving one debugger line.
    bool Load(XmlElement& element, QstScenePicture& picture, float position[2], QstFieldLayer* owner) override;
    void LoadResources() override;
    void FreeResources() override;
    // Every frame name begins with the mask (second).
    bool IsNamed(const std::string& first, const std::string& second) override;
    const std::string& GetName() override { return mask; }
    std::string GetPoolIconPath(int& width, int& height) override;

    std::string folder;
    std::string mask;
    std::vector<QstAnimFrame> frames;
    // Seconds per frame, always above 0.
    float frameTime = 0.05f;
    bool loop = false;
    // Kept from the file; playback always runs forward.
    bool pingPong = false;
};

} // namespace Tandry
