// The flash that points the player at a hint target: a particle effect at
// the target state's hint position (or the centre of its bounds), played
// once in a widget over the target's field, which owns and finishes it.
#pragma once

#include <optional>
#include <string>

namespace Tandry {

struct QstHintTarget;

// What a flash of the target would play, and where.
struct QstFlashPlan {
    std::string effectName;
    float x = 0.0f;
    float y = 0.0f;
};

// None for a target without field or state, or whose field is off screen.
// The effect is "Hint" with useHintEffect, else "flash_" + the scene's cluster.
std::optional<QstFlashPlan> PlanFlash(const QstHintTarget& target, bool useHintEffect);
void SpawnFlashParticlesWidget(const QstHintTarget& target, bool useHintEffect);

} // namespace Tandry
