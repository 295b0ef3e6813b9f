// The data of a particle effect drawn among the picture layers: the effect's
// name, where it starts, how far it is advanced at start, and the picture
// layer it is drawn just above or below. It is never hit.
#pragma once

#include "game/quest/layers/QstLayerData.h"

#include <string>

namespace Tandry {

class QstParticlesLayerData : public QstLayerData {
public:
    bool Load(XmlElement& element, QstScenePicture& picture, float position[2], QstFieldLayer* owner) override;
    void BuildProperties(PropertyBase*, std::wstring&) override {}
    void LoadResources() override {}
    void FreeResources() override {}
    // The first name equals matchName.
    bool IsNamed(const std::string& first, const std::string& second) override;
    const std::string& GetName() override { return particlesName; }

    std::string particlesName;
    float x = 0.0f;
    float y = 0.0f;
    // Nothing sets it, so the layer belongs to no visible group.
    std::string matchName;
    // Seconds.
    float startTime = 0.0f;
};

} // namespace Tandry
