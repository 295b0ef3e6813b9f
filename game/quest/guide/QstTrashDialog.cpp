#include "game/quest/guide/QstTrashDialog.h"

#include "app/TandryAppBase.h"
#include "game/layouts/GuiLayout.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/pool/QstPoolItemFly.h"
#include "game/quest/scene/SceneRefs.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/Image.h"
#include "resources/ini/LangTable.h"
#include "util/Format.h"

namespace Tandry {

namespace {

constexpr float kFadeFrom = 0.7f;
// Above the bottom of the screen, where the inventory bar lies.
constexpr float kBarRise = 50.0f;

} // namespace

QstTrashDialog::QstTrashDialog(const BoundCall<void()>& onClosed, DarkBack* panelBackdrop,
                               const std::string& reference)
    : QstTextPanel(panelBackdrop), itemRef(reference)
{
    closeCallback = onClosed;
    // The key needs no state: the state it names is "pool" by definition,
    // and an item without one must not stop the text.
    const std::wstring format = GetLangString("TrashDialog", GetLangTable(), L"Interface");
    const std::wstring name = GetLangString(itemRef + "_pool", GetLangTable(), L"TrashDialog");
    text = FormatWString(format.c_str(), name.c_str());

    QstItem* item = ResolveItemRef(itemRef);
    if (item == nullptr || item->FindState("pool") == nullptr) {
        // Nothing to fly: the dialog leaves on its shrink alone.
        mArrived = true;
        return;
    }
    const Rect place = Layout()->GetEntryRect("placeholders/item", false);
    const float from[2] = {static_cast<float>(x) + place.x + place.width * 0.5f,
                           static_cast<float>(y) + place.y + place.height * 0.5f};
    const float screenWidth = gApplication != nullptr ? static_cast<float>(gApplication->mWidth) : 0.0f;
    const float screenHeight = gApplication != nullptr ? static_cast<float>(gApplication->mHeight) : 0.0f;
    const float to[2] = {screenWidth * 0.5f, screenHeight - kBarRise};
    mFlight = new QstPoolItemFly(item, "pool", from, to, "");
    mFlight->arrivalCall = BoundCall<void(QstPoolItemFly*)>(this, &QstTrashDialog::OnFlightArrived);
}

QstTrashDialog::~QstTrashDialog()
{
    if (mFlight != nullptr) {
        // A flight cut short calls its arrival from its destructor.
        mFlight->arrivalCall = {};
        delete mFlight;
    }
}

void QstTrashDialog::Close()
{
    mClosing = true;
    QstTextPanel::Close();
}

void QstTrashDialog::Update()
{
    QstTextPanel::Update();
    if (mClosing && mFlight != nullptr && !mArrived)
        mFlight->Update(kFlightStep);
}

void QstTrashDialog::Draw(Graphics* g)
{
    g->PushState();
    QstTextPanel::Draw(g);
    g->PopState();
    if (mFlight == nullptr)
        return;
    g->PushState();
    g->mTransX = 0.0f;
    g->mTransY = 0.0f;
    // The pop-in's scale would move the picture off its point.
    g->SetScale(1.0f, 1.0f, 0.0f, 0.0f);
    if (g->mDestImage != nullptr)
        g->SetClipRect(0, 0, g->mDestImage->mWidth, g->mDestImage->mHeight);
    g->SetColor(Color(255, 255, 255, 255).WithAlpha(PictureAlpha()));
    g->SetColorizeImages(true);
    mFlight->Draw(g);
    g->PopState();
}

float QstTrashDialog::PictureAlpha() const
{
    if (mFlight == nullptr)
        return 0.0f;
    const float duration = mFlight->path.duration;
    const float p = duration > 0.0f ? mFlight->path.elapsed / duration : 1.0f;
    if (p <= kFadeFrom)
        return 1.0f;
    return 1.0f - (p - kFadeFrom) / (1.0f - kFadeFrom);
}

void QstTrashDialog::OnFlightArrived(QstPoolItemFly*)
{
    mArrived = true;
}

} // namespace Tandry
