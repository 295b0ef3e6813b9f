// How far an own-engine particle effect reaches from the point it marks and
// how long it shows, as a player sees it: particles too faint to see count
// for nothing, and each particle reaches as far as its cel is drawn.
#pragma once

#include "graphics/image/Image.h"
#include "particles/Particle.h"
#include "particles/Particles.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace ShellTest {

struct EffectReach {
    // Pixels from the marked point to the farthest drawn edge of a particle.
    float reach = 0.0f;
    // Seconds after the start at which a particle last showed.
    float lastShown = 0.0f;
};

// advance(0.01) seconds times over, measuring after each; the effect must
// have its cel sheet.
inline EffectReach MeasureEffect(const Tandry::Particles& effect, float x, float y, float seconds,
                                 const std::function<void(float)>& advance)
{
    constexpr float kStep = 0.01f;
    // An alpha below this adds nothing a player sees.
    constexpr float kSeen = 0.05f;
    const Tandry::Image* sheet = effect.GetImage();
    const float celReach = sheet != nullptr ? static_cast<float>(std::max(sheet->CelWidth(), sheet->CelHeight())) / 2.0f
                                            : 0.0f;
    EffectReach measured;
    const int updates = static_cast<int>(std::lround(seconds / kStep));
    for (int update = 1; update <= updates; ++update) {
        advance(kStep);
        for (const Tandry::Particle* p = effect.FirstParticle(); p != nullptr; p = p->next) {
            if (p->alpha < kSeen || p->size <= 0.0f)
                continue;
            measured.reach = std::max(measured.reach, std::hypot(p->x - x, p->y - y) + p->size * celReach);
            measured.lastShown = static_cast<float>(update) * kStep;
        }
    }
    return measured;
}

} // namespace ShellTest
