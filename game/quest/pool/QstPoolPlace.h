// An item held in the inventory bar: its picture in the state it was put in,
// its tooltip and the highlight effect that points the player at it. The
// pool owns its places; a place never owns its item.
#pragma once

#include "graphics/types/Transform.h"

#include <string>

class TiXmlElement;

namespace Tandry {

class GlobalParticleRef;
class QstItem;
class QstItemImage;
class QstPoolData;

class QstPoolPlace {
public:
    QstPoolPlace(QstPoolData* owner, QstItem* heldItem, const std::string& stateName);
    // A place read from a saved "PoolPlace"; its item stays null when the
    // element lacks an attribute or names no item.
    explicit QstPoolPlace(QstPoolData* owner);
    QstPoolPlace(const QstPoolPlace&) = delete;
    QstPoolPlace& operator=(const QstPoolPlace&) = delete;
    // Deletes the picture and the effect; the item is the scene's.
    ~QstPoolPlace();

    // Reads "item" and "item_state"; false when the place has no item: an
    // attribute missing, no such item, or no such state of it.
    bool Load(TiXmlElement* element);
    // [PoolItems] "<scene>:<item>_<state>".
    void UpdateTooltip();
    // Stops and replaces the "Hint" effect, started at the picture's centre.
    void StartHighlight();
    void StopHighlight();
    // The centre of the picture on screen, given the bar's origin.
    void PictureCentre(float originX, float originY, float centre[2]) const;
    // The running effect moves with the picture, without restarting.
    void FollowPicture(float originX, float originY);

    QstPoolData* pool = nullptr;
    QstItem* item = nullptr;
    QstItemImage* image = nullptr;
    // False while the item still flies to the bar.
    bool visible = true;
    float drawScale = 1.0f;
    std::wstring tooltip;
    Transform transform;
    GlobalParticleRef* highlightEffect = nullptr;
};

} // namespace Tandry
