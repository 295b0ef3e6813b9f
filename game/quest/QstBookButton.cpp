/*
 * A scale button that swells and pulses while its notebook has something new, and starts a
 * particle burst when it turns new.
 */
#include "game/quest/QstBookButton.h"

#include "game/animation/MoveTowards.h"
#include "particles/CreateParticles.h"
#include "particles/ParticlesCommon.h"

#include <numbers>

#include <cmath>

namespace Tandry {

namespace {

constexpr float kRestScale = 0.7f;
constexpr float kHighlightStep = 0.05f;
// One pulse per 100 updates.
constexpr float kPhaseStep = 0.02f;
constexpr float kEffectStep = 0.01f;

} // namespace

QstBookButton::QstBookButton(ButtonListener* buttonListener) : ScaleButton(kId, buttonListener)
{
    scale = kRestScale;
}

QstBookButton::~QstBookButton()
{
    delete effect;
}

void QstBookButton::SetNew(bool newRecord, bool immediately)
{
    isNew = newRecord;
    if (immediately) {
        scale = isNew ? 1.0f : kRestScale;
        return;
    }
    // Only one burst runs at a time; marking the button new while a burst plays starts no second
    // one.
    if (isNew && effect == nullptr) {
        effect = CreateParticles("notebook");
        const float centre[2] = {static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f};
        effect->StartAt(centre);
    }
}

void QstBookButton::Update()
{
    ScaleButton::Update();
    MoveTowards(&highlight, kHighlightStep, isNew ? 1.0f : 0.0f);
    if (highlight == 1.0f)
        phase += kPhaseStep;
    else if (highlight == 0.0f)
        phase = 0.0f;
    // Example: phase 0.5 gives pulse 0.5 and, at full highlight, scale 0.95. Phase returns to 0
    // when highlight does, so the next pulse starts from rest.
    const float pulse = 0.5f - 0.5f * std::cos(phase * std::numbers::pi_v<float>);
    scale = (pulse * 0.1f + 0.2f) * highlight + kRestScale;
    if (effect != nullptr) {
        effect->Update(kEffectStep);
        if (effect->IsFinished()) {
            delete effect;
            effect = nullptr;
        }
    }
}

void QstBookButton::Draw(Graphics* g)
{
    ScaleButton::Draw(g);
    if (effect != nullptr)
        effect->Draw(g);
}

} // namespace Tandry
