#include "game/quest/QstLayerMaker.h"

#include "game/quest/QstAnimLayer.h"
#include "game/quest/QstAnimLayerData.h"
#include "game/quest/QstImageLayer.h"
#include "game/quest/QstImageLayerData.h"
#include "game/quest/QstParticlesLayer.h"
#include "game/quest/QstParticlesLayerData.h"
#include "game/quest/QstSeaLayer.h"
#include "game/quest/QstTextLayer.h"
#include "game/quest/QstTextLayerData.h"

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
    if (tag == "SeaBack")
        return new QstSeaLayer(new QstImageLayerData);
    return nullptr;
}

} // namespace Tandry
