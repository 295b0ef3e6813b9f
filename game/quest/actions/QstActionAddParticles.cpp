#include "game/quest/actions/QstActionAddParticles.h"

#include "app/TandryAppBase.h"
#include "particles/GlobalParticleRef.h"
#include "particles/cGlobalParticles.h"
#include "widgets/WidgetManager.h"

namespace Tandry {

namespace {

// The widget manager's last mouse position; the origin without one.
void LastMousePosition(float position[2])
{
    WidgetManager* manager = gApplication != nullptr ? gApplication->GetWidgetManager() : nullptr;
    position[0] = manager != nullptr ? static_cast<float>(manager->mouseX) : 0.0f;
    position[1] = manager != nullptr ? static_cast<float>(manager->mouseY) : 0.0f;
}

} // namespace

void QstActionAddParticles::Start()
{
    float position[2] = {static_cast<float>(data->x), static_cast<float>(data->y)};
    if (!data->hasPos)
        LastMousePosition(position);
    // The layer owns the effect; a name whose effect cannot be made gives no
    // handle.
    if (GlobalParticleRef* effect = cGlobalParticles::Instance().Spawn(data->particlesName, true))
        effect->SetPosition(position);
    done = true;
}

} // namespace Tandry
