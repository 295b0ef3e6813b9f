// The item in the hand: its picture follows the mouse centred on the
// pointer, with the small item cursor on top, fading in when taken and out
// when released.
#pragma once

#include "game/quest/pool/QstPoolItemExtBase.h"
#include "graphics/types/Transform.h"
#include "widgets/BoundCall.h"

#include <string>

namespace Tandry {

class QstItem;
class QstItemImage;

class QstPoolItemDrag : public QstPoolItemExtBase {
public:
    static constexpr float kFadePerSecond = 3.0f;
    static constexpr float kMaxSize = 60.0f;

    // The item in that state ("" for its current one).
    QstPoolItemDrag(QstItem* item, const std::string& stateName);
    QstPoolItemDrag(const QstPoolItemDrag&) = delete;
    QstPoolItemDrag& operator=(const QstPoolItemDrag&) = delete;
    // Makes the gone call, so a pool never keeps a picture that no longer is.
    ~QstPoolItemDrag() override;

    void Draw(Graphics* g) override;
    void Update(float dt) override;
    // The fade-out starts from the alpha it has.
    void Release();
    QstItem* GetItem() const;

    QstItemImage* image = nullptr;
    bool active = true;
    bool released = false;
    float alpha = 0.0f;
    Transform transform;
    float scale = 1.0f;
    BoundCall<void(QstPoolItemDrag*)> goneCall;
};

} // namespace Tandry
