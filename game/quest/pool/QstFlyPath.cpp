#include "game/quest/pool/QstFlyPath.h"

#include "game/quest/pool/FlyToPoolListener.h"

#include <cmath>
#include <numbers>

namespace Tandry {

void QstFlyPath::Start(FlyToPoolListener* pathListener, const float from[2], const float to[2])
{
    listener = pathListener;
    start[0] = current[0] = from[0];
    start[1] = current[1] = from[1];
    end[0] = to[0];
    end[1] = to[1];
    elapsed = 0.0f;
    arrived = false;
    duration = std::hypot(end[0] - start[0], end[1] - start[1]) / kPixelsPerSecond;
    if (listener != nullptr)
        listener->OnStart();
    running = true;
}

void QstFlyPath::Update(float dt)
{
    if (!running)
        return;
    elapsed += dt;
    if (!(elapsed < duration)) {
        current[0] = end[0];
        current[1] = end[1];
        running = false;
        arrived = true;
        if (listener != nullptr)
            listener->OnArrive();
        return;
    }
    // Eased in and out along the path; sideways the eased fraction is
    // eased again, so the item swings out before it drops into the bar.
    const float u = elapsed / duration;
    const float b = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * u);
    current[0] = start[0] + std::sin(b * std::numbers::pi_v<float> * 0.5f) * (end[0] - start[0]);
    current[1] = start[1] + b * (end[1] - start[1]);
}

} // namespace Tandry
