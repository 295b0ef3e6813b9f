/*
 * Shows one tutorial step as a widget: an arrow and a background picture holding wrapped text and
 * a close button, all faded by alpha. The constructor places the background around the step's box
 * centre and sizes the widget to the union of background and arrow, then converts every position
 * to local coordinates. Update fades alpha in, or out once StartClose has set closing. At zero
 * alpha it calls the callback once and hands itself to the deferred delete. A timeout, a click on
 * the background when hideByClick is set, or tutorials being switched off all start the close, and
 * the close button also switches tutorials off.
 */
#include "game/quest/guide/QstTutorialBox.h"

#include "game/animation/MoveTowards.h"
#include "game/app/GlobalResources.h"
#include "game/controls/GameButtonFactories.h"
#include "game/controls/RemoveAndDeferDelete.h"
#include "game/controls/ScaleButton.h"
#include "game/layouts/GuiLayout.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/PlayerInfo.h"
#include "game/quest/guide/QstTutorialStep.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "resources/ini/LangTable.h"

#include <cstdint>

namespace Tandry {

namespace {

// 50 updates for a full fade in or out.
constexpr float kBoxAlphaStep = 0.02f;
// timeOut counts in this unit per update, so a timeOut of 1.0 lasts 100 updates.
constexpr float kBoxTimeOutStep = 0.01f;
// The faintest background pixel that still takes a click.
constexpr uint32_t kBoxHitAlpha = 0x0B;
const Color kBoxTextColor(255, 243, 152, 255);

Rect ImageRect(const DDImage* image, const Point& at)
{
    // A missing image gives an empty rectangle, which UnionOfPictures then leaves out.
    return image != nullptr ? Rect(at.x, at.y, image->mWidth, image->mHeight) : Rect(at.x, at.y, 0, 0);
}

// A missing picture takes no room.
Rect UnionOfPictures(const Rect& a, const Rect& b)
{
    if (a.width <= 0 || a.height <= 0)
        return b;
    if (b.width <= 0 || b.height <= 0)
        return a;
    return Rect::Union(a, b);
}

} // namespace

QstTutorialBox::QstTutorialBox(GuiLayout* frameLayout, const QstTutorialStep& step,
                               const BoundCall<void(QstTutorialBox*)>& callback)
    : textId(step.textId),
      hasTimeOut(step.timeOut != 0.0f),
      timeLeft(step.timeOut),
      hideByClick(step.hideByClick),
      closeCallback(callback)
{
    zOrder = 100;
    hasTransparencies = true;
    ReloadText();
    // Without a frame layout or its "_back" entry there is no background. The box is then just the
    // arrow: it has no text area or close button, and HitTestPoint takes no clicks.
    GuiLayoutEntry* back = frameLayout != nullptr ? frameLayout->FindEntry("_back") : nullptr;
    const Point backHome = back != nullptr ? Point(back->x, back->y) : Point();
    backImage = back != nullptr ? back->image : nullptr;
    const Rect backSize = ImageRect(backImage, Point());
    // The background is centred on the step's point: boxCenterX 400 with a width of 300 puts
    // backAt.x at 250.
    backAt = Point(step.boxCenterX - backSize.width / 2, step.boxCenterY - backSize.height / 2);
    arrowImage = step.arrowImage.get();
    arrowAt = Point(step.arrowX, step.arrowY);

    const Rect bounds = UnionOfPictures(ImageRect(backImage, backAt), ImageRect(arrowImage, arrowAt));
    // For example, a background at (250,100) sized 300x200 and an arrow at (200,150) sized 40x40
    // give bounds (200,100,350,200). The next two lines then move backAt to (50,0) and arrowAt to
    // (0,50).
    Resize(bounds);
    backAt = Point(backAt.x - bounds.x, backAt.y - bounds.y);
    arrowAt = Point(arrowAt.x - bounds.x, arrowAt.y - bounds.y);
    if (frameLayout != nullptr && backImage != nullptr) {
        const Rect textEntry = frameLayout->GetEntryRect("text", false);
        // The text rectangle keeps the offset it has from "_back" in the layout. The same shift
        // moves the close button below.
        textRect = Rect(textEntry.x - backHome.x + backAt.x, textEntry.y - backHome.y + backAt.y, textEntry.width,
                        textEntry.height);
        closeButton = CreateScaleButtonFromLayoutEx(frameLayout, this, "close/close_in", "close/close_ac");
        closeButton->label = GetLangString("CloseButton", GetLangTable(), L"Tutorial");
        closeButton->Move(closeButton->x - backHome.x + backAt.x, closeButton->y - backHome.y + backAt.y);
        // The centre is taken again from the moved position, so it does not stay at the layout
        // spot.
        closeButton->center = Point(closeButton->x + closeButton->width / 2, closeButton->y + closeButton->height / 2);
        // The label and tint start at the box's current alpha, so the button fades together with
        // the box.
        const Color white = Color::White.WithAlpha(alpha);
        closeButton->SetColor(ButtonWidget::kLabelColor, white);
        closeButton->SetColor(ButtonWidget::kLabelOverColor, white);
        closeButton->tint = white;
        AddWidget(closeButton);
    }
}

QstTutorialBox::~QstTutorialBox()
{
    if (closeButton != nullptr) {
        // The button is taken out of the child list before it is deleted, so the list never holds
        // the deleted button.
        RemoveWidget(closeButton);
        delete closeButton;
    }
}

void QstTutorialBox::ReloadText()
{
    text = GetLangString(textId, GetLangTable(), L"Tutorial");
}

void QstTutorialBox::Update()
{
    Widget::Update();
    // After the end, further updates do nothing, so the callback runs only once.
    if (mEnded)
        return;
    MoveTowards(&alpha, kBoxAlphaStep, closing ? 0.0f : 1.0f);
    if (closing && alpha == 0.0f) {
        mEnded = true;
        // The callback runs before the box is handed to the deferred delete, so the tutorial can
        // still compare the pointer.
        if (!closeCallback.IsEmpty())
            closeCallback(this);
        RemoveAndDeferDelete(this);
        return;
    }
    // Switching tutorials off closes every open box on its next update, including boxes of other
    // steps.
    if (!GetGameControllerCommon().GetPlayerInfo().showTutorial)
        StartClose();
    if (closeButton != nullptr) {
        const Color white = Color::White.WithAlpha(alpha);
        closeButton->SetColor(ButtonWidget::kLabelColor, white);
        closeButton->SetColor(ButtonWidget::kLabelOverColor, white);
        closeButton->tint = white;
    }
    // When MoveTowards returns true for the countdown, the close starts. Clearing hasTimeOut keeps
    // it from starting again.
    if (hasTimeOut && MoveTowards(&timeLeft, kBoxTimeOutStep, 0.0f)) {
        hasTimeOut = false;
        StartClose();
    }
    // The box is marked dirty on every update so the fades are redrawn.
    MarkDirty();
}

void QstTutorialBox::Draw(Graphics* g)
{
    g->PushState();
    g->SetColorizeImages(true);
    g->SetColor(Color::White.WithAlpha(alpha));
    // The arrow is drawn first, so the background covers it where they overlap.
    if (arrowImage != nullptr)
        g->DrawImage(arrowImage, arrowAt.x, arrowAt.y);
    if (backImage != nullptr)
        g->DrawImage(backImage, backAt.x, backAt.y);
    g->SetFont(FONT_TEXT_BOLD);
    g->SetColor(kBoxTextColor.WithAlpha(alpha));
    // The text is clipped to its rectangle, so long text is cut off instead of spilling past the
    // background.
    g->ClipRect(textRect.x, textRect.y, textRect.width, textRect.height);
    g->DrawStringWrapped(text, textRect, -1, -1);
    g->PopState();
}

bool QstTutorialBox::HitTestPoint(int localX, int localY)
{
    if (backImage == nullptr)
        return false;
    // Subtracting in 64 bits keeps extreme coordinates from overflowing before the bounds check.
    const int64_t px = int64_t{localX} - backAt.x;
    const int64_t py = int64_t{localY} - backAt.y;
    if (px < 0 || py < 0 || px >= backImage->mWidth || py >= backImage->mHeight)
        return false;
    // The pixel's top byte is its alpha, and fainter pixels let the click pass through to the
    // widgets below.
    return (backImage->GetPixel(static_cast<int>(px), static_cast<int>(py)) >> 24) >= kBoxHitAlpha;
}

void QstTutorialBox::MouseDown(int, int, int, int)
{
    // Only clicks that HitTestPoint accepts get here, so this is a click on the visible
    // background.
    if (hideByClick)
        StartClose();
}

void QstTutorialBox::OnButtonClick(int id, int)
{
    // Only the close button's id 0 is handled.
    if (id != 0)
        return;
    PlayerInfo& player = GetGameControllerCommon().GetPlayerInfo();
    // Saving the switched-off setting makes the tutorial's IsOver true, and every other box closes
    // on its next update.
    player.showTutorial = false;
    player.Save();
    StartClose();
}

} // namespace Tandry
