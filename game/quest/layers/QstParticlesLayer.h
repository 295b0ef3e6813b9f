// A particle effect of a close-up field: made by name at restart, looping,
// following the layer's position, tinted by the layer's colour. Every copy
// runs an effect of its own.
#pragma once

#include "game/quest/layers/QstLayer.h"

namespace Tandry {

class ParticlesCommon;
class QstParticlesLayerData;

class QstParticlesLayer : public QstLayer {
public:
    // Owns the data.
    explicit QstParticlesLayer(QstParticlesLayerData* data);
    ~QstParticlesLayer() override;

    QstLayer* Clone() override;
    // An effect shows no rows in the editor.
    void BuildProperties(PropertyBase*, std::wstring&) override {}
    // Position, effect, then the fade.
    void Update(float dt) override;
    // A new effect, started at the layer's position and advanced by the
    // data's start time.
    void Restart() override;
    // Leaves the context's colour tinted.
    void DrawLayer(Graphics* g, const Transform& placement, QstDistortion* distortion) override;
    bool HitTest(int, int) override { return false; }

    QstParticlesLayerData* particlesData = nullptr;
    // Owned; null before the first restart or when the name gives no effect.
    ParticlesCommon* effect = nullptr;

protected:
    // With an effect of its own, made by name again.
    QstParticlesLayer(const QstParticlesLayer& other);
};

} // namespace Tandry
