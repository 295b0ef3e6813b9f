/*
 * Connects a pool to the widget system. The constructor makes the overlay and registers its
 * AddItem as the pool's newest picture receiver. Drawing and input are passed straight to the pool
 * in the widget's local coordinates. These match the pool's bar-origin coordinates once PlaceOnBar
 * has put the widget at the pool's origin. The overlay enters and leaves the manager together with
 * the widget.
 */
#include "game/quest/pool/QstPoolWidget.h"

#include "game/quest/pool/QstPoolData.h"
#include "game/quest/pool/QstPoolExtBoard.h"
#include "widgets/WidgetManager.h"

namespace Tandry {

namespace {

// The bar's widget is below the overlay's 20, so dragged and flying pictures are drawn above the
// bar.
constexpr int kPoolZOrder = 1;
// Above the scene, the bar and the HUD; below modal panels and the fader.
constexpr int kOverlayZOrder = 20;

} // namespace

QstPoolWidget::QstPoolWidget(QstPoolData* pool) : mPool(pool), mOverlay(new QstPoolExtBoard())
{
    zOrder = kPoolZOrder;
    mOverlay->zOrder = kOverlayZOrder;
    mPool->AddPictureReceiver(this, QstPoolData::PictureReceiver(mOverlay, &QstPoolExtBoard::AddItem));
}

QstPoolWidget::~QstPoolWidget()
{
    // The widget unregisters before the overlay is deleted, so the pool never hands a new picture
    // to an overlay that is gone.
    mPool->RemovePictureReceiver(this);
    if (mOverlay->parent != nullptr)
        mOverlay->parent->RemoveWidget(mOverlay);
    delete mOverlay;
}

void QstPoolWidget::PlaceOnBar(int screenWidth, int screenHeight)
{
    // The widget covers the bar's width and its drop height, which is the area where HitTest is
    // asked.
    Resize(mPool->GetOriginX(), mPool->GetOriginY(), mPool->GetBarWidth(), mPool->GetDropHeight());
    mOverlay->Resize(0, 0, screenWidth, screenHeight);
}

void QstPoolWidget::Draw(Graphics* g)
{
    mPool->Draw(g);
}

bool QstPoolWidget::HitTestPoint(int localX, int localY)
{
    return mPool->HitTest(localX, localY);
}

void QstPoolWidget::MouseMove(int mouseX, int mouseY)
{
    mPool->MouseMove(mouseX, mouseY);
}

void QstPoolWidget::MouseDrag(int mouseX, int mouseY)
{
    mPool->MouseDrag(mouseX, mouseY);
}

void QstPoolWidget::MouseLeave()
{
    Widget::MouseLeave();
    mPool->MouseLeave();
}

void QstPoolWidget::MouseDown(int mouseX, int mouseY, int button, int clickCount)
{
    mPool->MouseDown(mouseX, mouseY, button, clickCount);
}

void QstPoolWidget::MouseUp(int mouseX, int mouseY, int button, int clickCount)
{
    mPool->MouseUp(mouseX, mouseY, button, clickCount);
}

void QstPoolWidget::AddedToManager(WidgetManager* widgetManager)
{
    Widget::AddedToManager(widgetManager);
    // The overlay goes in after the base registration.
    widgetManager->AddWidget(mOverlay);
}

void QstPoolWidget::RemovedFromManager(WidgetManager* widgetManager)
{
    // This is the reverse of AddedToManager: the overlay leaves before the base removal, so the
    // destructor finds it already without a parent.
    widgetManager->RemoveWidget(mOverlay);
    Widget::RemovedFromManager(widgetManager);
}

} // namespace Tandry
