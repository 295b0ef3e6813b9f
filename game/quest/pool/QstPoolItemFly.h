// An item flying from the scene into the inventory bar. On arrival it runs
// its action group in the current scene, then its arrival call. A flight
// deleted before it arrives (its overlay went with its board) still makes
// the call, so the place it was bringing shows at once.
#pragma once

#include "game/quest/pool/FlyToPoolListener.h"
#include "game/quest/pool/QstFlyPath.h"
#include "game/quest/pool/QstPoolItemExtBase.h"
#include "widgets/BoundCall.h"

#include <string>

namespace Tandry {

class QstItem;
class QstItemImage;

class QstPoolItemFly : public QstPoolItemExtBase, public FlyToPoolListener {
public:
    QstPoolItemFly(QstItem* item, const std::string& stateName, const float from[2], const float to[2],
                   const std::string& arrivalAction);
    QstPoolItemFly(const QstPoolItemFly&) = delete;
    QstPoolItemFly& operator=(const QstPoolItemFly&) = delete;
    ~QstPoolItemFly() override;

    void Draw(Graphics* g) override;
    void Update(float dt) override;
    void OnStart() override;
    void OnArrive() override;

    QstItemImage* image = nullptr;
    QstFlyPath path;
    // Called with the flight once, on arrival or when deleted before it.
    BoundCall<void(QstPoolItemFly*)> arrivalCall;
    std::string actionName;
    float startPoint[2] = {0.0f, 0.0f};
    float endPoint[2] = {0.0f, 0.0f};

private:
    void CentrePicture();
    void CallArrival();
};

} // namespace Tandry
