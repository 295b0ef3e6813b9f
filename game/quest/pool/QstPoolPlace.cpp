/*
 * Builds the picture of a held item, either from an item and a state or from a saved "PoolPlace".
 * It looks up the tooltip in the language table and drives the "Hint" effect at the picture's
 * centre on screen. StartHighlight places the effect using the pool's current origin.
 * FollowPicture takes the origin from its caller, so the effect can move with the picture as the
 * bar slides.
 */
#include "game/quest/pool/QstPoolPlace.h"

#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemImage.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/scene/SceneRefs.h"
#include "game/quest/xml/ProfileXmlReporter.h"
#include "game/quest/xml/XmlElement.h"
#include "particles/GlobalParticleRef.h"
#include "particles/ParticlesCommon.h"
#include "particles/cGlobalParticles.h"
#include "platform/debug/DebugOutput.h"
#include "resources/ini/LangTable.h"

namespace Tandry {

QstPoolPlace::QstPoolPlace(QstPoolData* owner, QstItem* heldItem, const std::string& stateName)
    : pool(owner), item(heldItem), image(new QstItemImage(heldItem, stateName))
{
}

QstPoolPlace::QstPoolPlace(QstPoolData* owner) : pool(owner) {}

QstPoolPlace::~QstPoolPlace()
{
    delete highlightEffect;
    delete image;
}

bool QstPoolPlace::Load(TiXmlElement* element)
{
    const XmlElement handle = XmlElement::MakeRoot(ProfileXmlReporter(), element);
    std::string reference;
    std::string stateName;
    // When either attribute is missing, no picture is made and item stays null.
    if (!handle.ReadStringAttribute("item", reference) || !handle.ReadStringAttribute("item_state", stateName))
        return false;
    item = ResolveItemRef(reference);
    if (item == nullptr) {
        Platform::OutputDebugText("Pool item \"" + reference + "\" not found; its place is dropped\n");
        return false;
    }
    // The picture is kept even when its state is missing and is deleted with the place; only item
    // is cleared.
    image = new QstItemImage(item, stateName);
    // A state the item lacks would show nothing and save another name.
    if (image->state == nullptr) {
        Platform::OutputDebugText("Pool item \"" + reference + "\" has no state \"" + stateName +
                                  "\"; its place is dropped\n");
        item = nullptr;
        return false;
    }
    UpdateTooltip();
    // A place read from a save shows at once, since it has no flight to wait for.
    visible = true;
    return true;
}

void QstPoolPlace::UpdateTooltip()
{
    if (item == nullptr)
        return;
    // When there is no picture or no state, the key ends in "_". For example, reference "hall:key"
    // in state "rusty" looks up "hall:key_rusty".
    const std::string stateName = image != nullptr && image->state != nullptr ? image->state->name : std::string();
    tooltip = GetLangString(item->reference + "_" + stateName, GetLangTable(), L"PoolItems");
}

void QstPoolPlace::StartHighlight()
{
    // The old effect is stopped before it is deleted, so its particles end instead of being left
    // running.
    if (highlightEffect != nullptr) {
        StopParticles(highlightEffect);
        delete highlightEffect;
    }
    highlightEffect = cGlobalParticles::Instance().Spawn("Hint", false);
    // When Spawn gives nothing, highlightEffect stays null, so FollowPicture and the destructor do
    // nothing with it.
    if (highlightEffect == nullptr)
        return;
    float centre[2];
    PictureCentre(pool != nullptr ? static_cast<float>(pool->GetOriginX()) : 0.0f,
                  pool != nullptr ? static_cast<float>(pool->GetOriginY()) : 0.0f, centre);
    highlightEffect->SetPosition(centre);
}

void QstPoolPlace::StopHighlight()
{
    // The reference is kept after stopping; it is deleted by the next StartHighlight or by the
    // destructor.
    StopParticles(highlightEffect);
}

void QstPoolPlace::PictureCentre(float originX, float originY, float centre[2]) const
{
    centre[0] = originX;
    centre[1] = originY;
    if (image != nullptr) {
        // For example, origin (100, 500), offset (20, 10) and size 40 by 30 give a centre of (140,
        // 525).
        centre[0] += image->offsetX + image->width * 0.5f;
        centre[1] += image->offsetY + image->height * 0.5f;
    }
}

void QstPoolPlace::FollowPicture(float originX, float originY)
{
    if (highlightEffect == nullptr || highlightEffect->effect == nullptr)
        return;
    float centre[2];
    PictureCentre(originX, originY, centre);
    highlightEffect->effect->SetPosition(centre, true);
}

} // namespace Tandry
