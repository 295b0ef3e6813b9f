/*
 * Moves an item's picture along its fly path and keeps it centred on the path's current point
 * after every update. The flight is its own path listener, so the path calls OnArrive when the end
 * point is reached. OnArrive runs the named actions group, hands the flight to its arrival call
 * and sets done, so the overlay deletes it in its next update.
 */
#include "game/quest/pool/QstPoolItemFly.h"

#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemImage.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/scene/QstGameControllerScene.h"

namespace Tandry {

QstPoolItemFly::QstPoolItemFly(QstItem* item, const std::string& stateName, const float from[2], const float to[2],
                               const std::string& arrivalAction)
    : image(new QstItemImage(item, stateName)), actionName(arrivalAction)
{
    startPoint[0] = from[0];
    startPoint[1] = from[1];
    endPoint[0] = to[0];
    endPoint[1] = to[1];
    path.Start(this, startPoint, endPoint);
    // Centred here as well, so a Draw that comes before the first Update already uses the path's
    // current point.
    CentrePicture();
}

QstPoolItemFly::~QstPoolItemFly()
{
    // Deleted on its way (its overlay went): the place it brings shows now.
    if (!path.arrived)
        CallArrival();
    delete image;
}

void QstPoolItemFly::Draw(Graphics* g)
{
    image->Draw(g, image->offsetX, image->offsetY, 1.0f);
}

void QstPoolItemFly::Update(float dt)
{
    path.Update(dt);
    CentrePicture();
}

void QstPoolItemFly::OnStart()
{
}

void QstPoolItemFly::OnArrive()
{
    if (!actionName.empty()) {
        QstGameControllerScene* controller = FindQstGameControllerScene();
        QstScene* scene = controller != nullptr ? controller->GetCurrent() : nullptr;
        if (scene != nullptr)
            scene->RunActionsGroup(nullptr, actionName, true, true);
    }
    // The arrival call comes after the actions group has run in the current scene.
    CallArrival();
    done = true;
}

void QstPoolItemFly::CentrePicture()
{
    image->offsetX = path.current[0] - image->width * 0.5f;
    image->offsetY = path.current[1] - image->height * 0.5f;
}

void QstPoolItemFly::CallArrival()
{
    // The call is copied and then cleared before it is made, so a call that deletes the flight
    // still runs from the copy and cannot be made a second time.
    const BoundCall<void(QstPoolItemFly*)> call = arrivalCall;
    arrivalCall = {};
    call(this);
}

} // namespace Tandry
