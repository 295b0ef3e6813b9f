/*
 * Runs a looping particle effect for a layer. Restart makes the effect by name and starts it at
 * the layer's position. Update moves the effect to the current position before advancing it, and
 * DrawLayer tints and draws it. Copies share the data pointer but make effects of their own.
 */
#include "game/quest/layers/QstParticlesLayer.h"

#include "game/quest/layers/QstParticlesLayerData.h"
#include "graphics/context/Graphics.h"
#include "particles/CreateParticles.h"
#include "particles/ParticlesCommon.h"

namespace Tandry {

QstParticlesLayer::QstParticlesLayer(QstParticlesLayerData* layerData)
    : QstLayer(layerData), particlesData(layerData)
{
}

QstParticlesLayer::QstParticlesLayer(const QstParticlesLayer& other)
    : QstLayer(other), particlesData(other.particlesData)
{
    // The effect starts null here, because the copy uses the member initialiser. Restart's delete
    // therefore does nothing, and the copy never deletes the original's effect.
    Restart();
}

QstParticlesLayer::~QstParticlesLayer()
{
    delete effect;
}

QstLayer* QstParticlesLayer::Clone()
{
    return new QstParticlesLayer(*this);
}

void QstParticlesLayer::Update(float dt)
{
    if (effect != nullptr) {
        const float position[2] = {x, y};
        effect->SetPosition(position, true);
        effect->Update(dt);
    }
    QstLayer::Update(dt);
}

void QstParticlesLayer::Restart()
{
    delete effect;
    effect = CreateParticles(particlesData->particlesName);
    if (effect == nullptr)
        return;
    const float position[2] = {x, y};
    effect->StartAt(position);
    effect->SetLooping(true);
    effect->SeekTime(particlesData->startTime);
}

void QstParticlesLayer::DrawLayer(Graphics* g, const Transform&, QstDistortion*)
{
    g->SetColorizeImages(true);
    g->MultiplyColor(particlesData->color);
    if (effect != nullptr)
        effect->Draw(g);
}

} // namespace Tandry
