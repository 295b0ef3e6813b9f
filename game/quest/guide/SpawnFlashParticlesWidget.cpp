/*
 * Plans a one-shot particle flash over a hint target and then spawns it. PlanFlash only works out
 * the effect name and the position, and has no side effects. SpawnFlashParticlesWidget creates the
 * effect from that plan, wraps it in a ParticlesWidget, adds the widget to the target's field and
 * records it in the field's particleWidgets list.
 */
#include "game/quest/guide/SpawnFlashParticlesWidget.h"

#include "game/quest/field/QstField.h"
#include "game/quest/guide/QstHintTarget.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/scene/QstScene.h"
#include "graphics/context/Font.h"
#include "particles/CreateParticles.h"
#include "particles/ParticlesCommon.h"
#include "particles/ParticlesWidget.h"

namespace Tandry {

std::optional<QstFlashPlan> PlanFlash(const QstHintTarget& target, bool useHintEffect)
{
    const QstField* field = target.field;
    if (field == nullptr || field->parent == nullptr || target.state == nullptr)
        return std::nullopt;
    QstFlashPlan plan;
    plan.effectName = "Hint";
    if (!useHintEffect) {
        // The scene comes from the state's owner item first, then from the field. With neither,
        // the name is just "flash_".
        QstScene* scene = target.state->owner != nullptr ? target.state->owner->GetScene() : nullptr;
        if (scene == nullptr)
            scene = field->scene;
        plan.effectName = "flash_" + (scene != nullptr ? scene->GetClusterName() : std::string());
    }
    if (target.state->hasHintPos) {
        plan.x = static_cast<float>(target.state->hintX);
        plan.y = static_cast<float>(target.state->hintY);
    } else {
        const FloatRect bounds = target.state->GetBounds();
        // Without a hint position the flash goes to the centre of the bounds: bounds at (10, 20)
        // sized 40x60 give (30, 50).
        plan.x = bounds.x + bounds.width / 2.0f;
        plan.y = bounds.y + bounds.height / 2.0f;
    }
    return plan;
}

void SpawnFlashParticlesWidget(const QstHintTarget& target, bool useHintEffect)
{
    const std::optional<QstFlashPlan> plan = PlanFlash(target, useHintEffect);
    if (!plan)
        return;
    ParticlesCommon* effect = CreateParticles(plan->effectName);
    const float position[2] = {plan->x, plan->y};
    effect->StartAt(position);
    effect->SetLooping(false);
    QstField* field = target.field;
    auto* widget = new ParticlesWidget(effect, field);
    field->AddWidget(widget);
    field->particleWidgets.push_back(widget);
}

} // namespace Tandry
