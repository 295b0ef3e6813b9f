/*
 * Loads the effect's name and optional position, and makes a running action that spawns the effect
 * with them.
 */
#include "game/quest/actions/QstActionDataAddParticles.h"

#include "game/quest/actions/QstActionAddParticles.h"
#include "game/quest/xml/XmlElement.h"
#include "util/StringUtils.h"

namespace Tandry {

bool QstActionDataAddParticles::Load(XmlElement& element)
{
    QstActionData::Load(element);
    // The name is read first, so the error path still has it; a failed read fails the load.
    if (!element.ReadStringAttribute("particles_name", particlesName))
        return false;
    const std::string pos = element.GetStringAttribute("pos", "");
    // Any non-empty pos sets hasPos, so Start uses x and y rather than the mouse, whatever they
    // parse to.
    if (!pos.empty()) {
        hasPos = true;
        const auto [first, second] = SplitAtFirstComma(pos);
        x = ParseLeadingInt(first);
        y = ParseLeadingInt(second);
    }
    return true;
}

QstHintKind QstActionDataAddParticles::GetHintKind(QstActionContext*, std::string*, bool* found, std::string*)
{
    return SingleKind(found, QstHintKind::None);
}

QstAction* QstActionDataAddParticles::CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker&)
{
    return new QstActionAddParticles(context, owner, this);
}

} // namespace Tandry
