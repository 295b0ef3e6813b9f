#include "game/quest/QstActionData.h"

#include "game/quest/QstActionsGroupData.h"
#include "game/quest/XmlElement.h"

namespace Tandry {

namespace {

template <typename Data>
QstActionData* Make(const std::string& defaultName)
{
    return new Data(defaultName);
}

// The kinds by tag, in the order the tags are compared.
// TODO: the state, scene, timing and presentation kinds ("SetState",
// "AddPopupField", "ShowVisibleGroup", "HideVisibleGroup", "ToPool",
// "RemoveFromPool", "ToScene", "CheckState", "ToHOG", "Wait", "AddParticles",
// "Sound", "RemovePopupField", "MsgBubble", "MsgBook", "ToMovie",
// "AddProgress", "DisablePopupClose"), one row each; until then their tags
// are skipped like any unknown tag.
const QstActionData::Kind kKinds[] = {
    {"Action", &Make<QstActionsGroupData>},
};

std::vector<QstActionData::Kind>& ExtraKinds()
{
    static std::vector<QstActionData::Kind> kinds;
    return kinds;
}

} // namespace

bool QstActionData::Load(XmlElement& element)
{
    name = element.GetStringAttribute("name", name);
    return true;
}

void QstActionData::ForEach(const Visitor& visit)
{
    visit(this);
}

void QstActionData::CollectSceneRefs(std::set<std::string>&)
{
}

bool QstActionData::NeedsHintText(QstActionContext*, QstItem*, QstItemState*)
{
    return false;
}

QstActionData* QstActionData::CreateFromTag(const std::string& tag, const std::string& defaultName)
{
    for (const Kind& kind : kKinds)
        if (tag == kind.tag)
            return kind.make(defaultName);
    for (const Kind& kind : ExtraKinds())
        if (tag == kind.tag)
            return kind.make(defaultName);
    return nullptr;
}

void QstActionData::SetExtraKinds(std::vector<Kind> kinds)
{
    ExtraKinds() = std::move(kinds);
}

} // namespace Tandry
