/*
 * Maps an element tag to a newly allocated layer that owns newly allocated data of the matching
 * kind. An unknown tag gives null and allocates nothing. Tags are compared exactly, so case
 * matters.
 */
#include "game/quest/layers/QstLayerMaker.h"

#include "game/quest/layers/QstAnimLayer.h"
#include "game/quest/layers/QstAnimLayerData.h"
#include "game/quest/layers/QstImageLayer.h"
#include "game/quest/layers/QstImageLayerData.h"
#include "game/quest/layers/QstParticlesLayer.h"
#include "game/quest/layers/QstParticlesLayerData.h"
#include "game/quest/layers/QstSeaLayer.h"
#include "game/quest/layers/QstTextLayer.h"
#include "game/quest/layers/QstTextLayerData.h"

namespace Tandry {

QstLayer* MakeLayerForTag(const std::string& tag)
{
    if (tag == "Image")
        return new QstImageLayer(new QstImageLayerData);
    if (tag == "Anim")
        return new QstAnimLayer(new QstAnimLayerData);
    if (tag == "Particles")
        return new QstParticlesLayer(new QstParticlesLayerData);
    if (tag == "Text")
        return new QstTextLayer(new QstTextLayerData);
    // Sea layers draw image data, so they take the same data kind as Image.
    if (tag == "SeaBack")
        return new QstSeaLayer(new QstImageLayerData);
    return nullptr;
}

} // namespace Tandry
