/*
 * Runs the diary button's animation: while isNew is set, highlight rises and the button pulses.
 * SetNew decides whether a particle effect starts, and Update steps the highlight, the pulse phase
 * and the effect, deleting the effect once it finishes. Draw paints the button first and the
 * effect over it. Update recomputes scale on every call from highlight and phase, so a scale set
 * anywhere else lasts only until the next update.
 */
#include "game/quest/guide/QstBookButton.h"

#include "game/animation/MoveTowards.h"
#include "particles/CreateParticles.h"
#include "particles/ParticlesCommon.h"

#include <numbers>

#include <cmath>

namespace Tandry {

namespace {

constexpr float kBookButtonRestScale = 0.7f;
// At 0.05 per update the highlight takes 20 updates to go from 0 to 1 or back.
constexpr float kBookButtonHighlightStep = 0.05f;
// One pulse per 100 updates.
constexpr float kBookButtonPhaseStep = 0.02f;
// The effect's time advances by this fixed step per update, not by frame time.
constexpr float kBookButtonEffectStep = 0.01f;

} // namespace

QstBookButton::QstBookButton(ButtonListener* buttonListener) : ScaleButton(kId, buttonListener)
{
    scale = kBookButtonRestScale;
}

QstBookButton::~QstBookButton()
{
    delete effect;
}

void QstBookButton::SetNew(bool newRecord, bool immediately)
{
    // A flag alone is enough for the pulse, because Update reads isNew on every call.
    isNew = newRecord;
    if (immediately) {
        scale = isNew ? 1.0f : kBookButtonRestScale;
        return;
    }
    // The effect is not restarted while one is still running, so several new records in a row play
    // it once.
    if (isNew && effect == nullptr) {
        effect = CreateParticles("notebook");
        // The effect starts at the button's centre in the button's own coordinates, e.g. (40, 30)
        // for an 80x60 button.
        const float centre[2] = {static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f};
        effect->StartAt(centre);
    }
}

void QstBookButton::Update()
{
    ScaleButton::Update();
    MoveTowards(&highlight, kBookButtonHighlightStep, isNew ? 1.0f : 0.0f);
    // The phase runs only at full highlight and drops back to 0 once the highlight is fully gone.
    // So the next pulse starts from its low point, not from where the last one stopped.
    if (highlight == 1.0f)
        phase += kBookButtonPhaseStep;
    else if (highlight == 0.0f)
        phase = 0.0f;
    // pulse goes 0 → 1 → 0 as phase goes 0 → 1 → 2.
    const float pulse = 0.5f - 0.5f * std::cos(phase * std::numbers::pi_v<float>);
    // With highlight 0 the scale is 0.7. With highlight 1 it swings between 0.9 at pulse 0 and 1.0
    // at pulse 1. Halfway through the fade-in (highlight 0.5, pulse 0) it is 0.8.
    scale = (pulse * 0.1f + 0.2f) * highlight + kBookButtonRestScale;
    if (effect != nullptr) {
        effect->Update(kBookButtonEffectStep);
        // Deleting the effect and nulling the pointer lets SetNew start a fresh one later.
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
