#include "game/controls/DarkBack.h"

#include "app/TandryAppBase.h"
#include "game/app/GlobalResources.h"
#include "game/controls/ModalFade.h"
#include "graphics/context/Graphics.h"

#include <algorithm>

namespace Tandry {

DarkBack::DarkBack(const BoundCall<void()>* onClick, std::intptr_t ownerTag) : tag(ownerTag)
{
    if (onClick != nullptr)
        clickCall = *onClick;
    hasTransparencies = true;
    if (gApplication != nullptr)
        Resize(0, 0, gApplication->mWidth, gApplication->mHeight);
}

void DarkBack::Update()
{
    StepModalFade(this, &level, target, closing, &mEnded);
}

void DarkBack::Draw(Graphics* g)
{
    if (IMAGE_DARK_BACK == nullptr)
        return;
    const int alpha = std::clamp(static_cast<int>(level * 0.5f * 255.0f), 0, 255);
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, alpha));
    g->DrawImage(IMAGE_DARK_BACK, 0, 0);
    g->SetColorizeImages(false);
}

void DarkBack::MouseDown(int /*mouseX*/, int /*mouseY*/, int /*button*/, int /*clickCount*/)
{
    if (level != target)
        return;
    // Cleared before the call: the owner may close or delete the backdrop from it.
    const BoundCall<void()> call = clickCall;
    clickCall = BoundCall<void()>();
    call();
}

bool DarkBack::AnyAbove(const Widget* widget)
{
    // Children are kept bottom first, so everything after a widget among its
    // siblings is drawn, and takes the mouse, above it.
    for (const Widget* at = widget; at != nullptr && at->parent != nullptr;) {
        const WidgetContainer* parent = at->parent;
        auto sibling = std::find(parent->children.begin(), parent->children.end(), at);
        if (sibling != parent->children.end()) {
            for (++sibling; sibling != parent->children.end(); ++sibling)
                if (dynamic_cast<const DarkBack*>(*sibling) != nullptr)
                    return true;
        }
        at = dynamic_cast<const Widget*>(parent);
    }
    return false;
}

} // namespace Tandry
