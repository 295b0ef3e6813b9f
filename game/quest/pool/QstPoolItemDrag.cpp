#include "game/quest/pool/QstPoolItemDrag.h"

#include "app/TandryAppBase.h"
#include "game/animation/MoveTowards.h"
#include "game/app/GlobalResources.h"
#include "game/quest/items/QstItemImage.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/Image.h"
#include "graphics/types/Color.h"
#include "graphics/context/GraphicsTrunc.h"
#include "widgets/WidgetManager.h"

#include <algorithm>

namespace Tandry {

QstPoolItemDrag::QstPoolItemDrag(QstItem* item, const std::string& stateName)
    : image(new QstItemImage(item, stateName))
{
    if (image->width != 0.0f && image->height != 0.0f)
        scale = std::min({kMaxSize / image->width, kMaxSize / image->height, 1.0f});
}

QstPoolItemDrag::~QstPoolItemDrag()
{
    const BoundCall<void(QstPoolItemDrag*)> call = goneCall;
    goneCall = {};
    call(this);
    delete image;
}

void QstPoolItemDrag::Update(float dt)
{
    MoveTowards(&alpha, kFadePerSecond * dt, active && !released ? 1.0f : 0.0f);
    if (released && alpha == 0.0f)
        done = true;
}

void QstPoolItemDrag::Draw(Graphics* g)
{
    if (alpha == 0.0f)
        return;
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    if (gApplication != nullptr && gApplication->mWidgetManager != nullptr) {
        mouseX = static_cast<float>(gApplication->mWidgetManager->mouseX);
        mouseY = static_cast<float>(gApplication->mWidgetManager->mouseY);
    }
    g->PushState();
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, std::clamp(TruncToInt(alpha * 255.0f), 0, 255)));
    // Centred on the pointer, where a drop acts: a picture hung beside the
    // pointer shows the item where it does not act.
    image->Draw(g, mouseX - image->width * 0.5f, mouseY - image->height * 0.5f, scale);
    // Under the same faded colour, so the mark fades in and out with the item.
    if (IMAGE_CURSOR_ITEM != nullptr)
        g->DrawImageF(IMAGE_CURSOR_ITEM, mouseX - 1.0f, mouseY - 3.0f);
    g->PopState();
}

void QstPoolItemDrag::Release()
{
    active = false;
    released = true;
}

QstItem* QstPoolItemDrag::GetItem() const
{
    return image->item;
}

} // namespace Tandry
