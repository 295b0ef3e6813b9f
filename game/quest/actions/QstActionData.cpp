/*
 * Holds the shared behaviour of loaded action data and the table that turns an element's tag into
 * new data. CreateFromTag scans the built-in kinds in order and falls back to
 * CreateExtraActionKind, whose game definition answers null. Base loading reads only the name; the
 * defaults for visiting, scene references and hint text do nothing, so kinds without nested data
 * or texts need not override them.
 */
#include "game/quest/actions/QstActionData.h"

#include "game/quest/actions/QstActionDataAddParticles.h"
#include "game/quest/actions/QstActionDataAddPopupField.h"
#include "game/quest/actions/QstActionDataAddProgress.h"
#include "game/quest/actions/QstActionDataCheckState.h"
#include "game/quest/actions/QstActionDataDisablePopupClose.h"
#include "game/quest/actions/QstActionDataHideVisibleGroup.h"
#include "game/quest/actions/QstActionDataMsgBook.h"
#include "game/quest/actions/QstActionDataMsgBubble.h"
#include "game/quest/actions/QstActionDataRemoveFromPool.h"
#include "game/quest/actions/QstActionDataRemovePopupField.h"
#include "game/quest/actions/QstActionDataSetState.h"
#include "game/quest/actions/QstActionDataShowVisibleGroup.h"
#include "game/quest/actions/QstActionDataSound.h"
#include "game/quest/actions/QstActionDataToHOG.h"
#include "game/quest/actions/QstActionDataToMovie.h"
#include "game/quest/actions/QstActionDataToPool.h"
#include "game/quest/actions/QstActionDataToScene.h"
#include "game/quest/actions/QstActionDataWait.h"
#include "game/quest/actions/QstActionsGroupData.h"
#include "game/quest/xml/XmlElement.h"

#include <cstring>

namespace Tandry {

namespace {

// Each kind's maker; the new data is the caller's to delete until a scene keeps it.
template <typename Data>
QstActionData* Make(const std::string& defaultName)
{
    return new Data(defaultName);
}

// The kinds by tag, in the order the tags are compared.
const QstActionData::Kind kKinds[] = {
    {"SetState", &Make<QstActionDataSetState>},
    {"Action", &Make<QstActionsGroupData>},
    {"AddPopupField", &Make<QstActionDataAddPopupField>},
    {"ShowVisibleGroup", &Make<QstActionDataShowVisibleGroup>},
    {"HideVisibleGroup", &Make<QstActionDataHideVisibleGroup>},
    {"ToPool", &Make<QstActionDataToPool>},
    {"RemoveFromPool", &Make<QstActionDataRemoveFromPool>},
    {"ToScene", &Make<QstActionDataToScene>},
    {"CheckState", &Make<QstActionDataCheckState>},
    {"ToHOG", &Make<QstActionDataToHOG>},
    {"Wait", &Make<QstActionDataWait>},
    {"AddParticles", &Make<QstActionDataAddParticles>},
    {"Sound", &Make<QstActionDataSound>},
    {"RemovePopupField", &Make<QstActionDataRemovePopupField>},
    {"MsgBubble", &Make<QstActionDataMsgBubble>},
    {"MsgBook", &Make<QstActionDataMsgBook>},
    {"ToMovie", &Make<QstActionDataToMovie>},
    {"AddProgress", &Make<QstActionDataAddProgress>},
    {"DisablePopupClose", &Make<QstActionDataDisablePopupClose>},
};

} // namespace

bool QstActionData::Load(XmlElement& element)
{
    // The current name is the fallback, so the defaultName given by CreateFromTag survives an
    // element without "name".
    name = element.GetStringAttribute("name", name);
    return true;
}

void QstActionData::ForEach(const Visitor& visit)
{
    // No nested data here; visit's result is ignored since nothing follows that it could stop.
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
    // A case-sensitive linear scan: "Wait" matches the eleventh entry and calls
    // Make<QstActionDataWait>, while "wait" matches none.
    for (const Kind& kind : kKinds)
        if (tag == kind.tag)
            return kind.make(defaultName);
    // Only tags that no built-in kind has reach here, so an extra kind cannot replace a built-in
    // one.
    return CreateExtraActionKind(tag, defaultName);
}

QstHintKind QstActionData::SingleKind(bool* found, QstHintKind kind)
{
    // found may be null when the caller does not need it.
    if (found != nullptr)
        *found = false;
    return kind;
}

bool QstActionData::ReadItemReference(XmlElement& element, std::string& reference) const
{
    // "???" is what an absent attribute reads as: the owner.
    const char* text = element.GetStringAttributeOr("item", "???");
    if (std::strcmp(text, "???") == 0) {
        reference.clear();
        return true;
    }
    // Present but empty, as item="", goes to the element's error report and leaves reference
    // unchanged.
    if (text[0] == '\0')
        return element.ReportError("Attribute \"item\" can't be void string (name=\"" + name + "\")");
    reference = text;
    return true;
}

// A weak symbol (GCC/Clang attribute): a strong definition linked elsewhere is used in its place.
__attribute__((weak)) QstActionData* CreateExtraActionKind(const std::string&, const std::string&)
{
    return nullptr;
}

} // namespace Tandry
