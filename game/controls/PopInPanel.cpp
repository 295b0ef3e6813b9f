/*
 * A modal panel whose buttons grow and brighten with its fade level. Update steps the fade through
 * StepModalFade and applies the pop-in scale and tint from the new level. Close fades the panel
 * and its backdrop out and lets go of the backdrop. Placement resizes the panel to a layout rect
 * and shifts the layout by the rect's negative, so the entries draw relative to the panel.
 * Entering the manager dismisses any bubble above the panel.
 */
#include "game/controls/PopInPanel.h"

#include "game/app/GlobalResources.h"
#include "game/controls/DarkBack.h"
#include "game/controls/MessageBubble.h"
#include "game/controls/ModalFade.h"
#include "game/controls/ScaleButton.h"
#include "game/layouts/GuiLayout.h"
#include "graphics/context/Graphics.h"
#include "graphics/types/FadeGreyColor.h"
#include "graphics/types/PopScaleCurve.h"

#include <climits>
#include <cstdint>

namespace Tandry {

namespace {

// The dark brown of the panels' texts.
constexpr uint32_t kHeadTextColor = 0xFF2B0E00;

} // namespace

PopInPanel::PopInPanel(GuiLayout* layout, DarkBack* panelBackdrop) : backdrop(panelBackdrop), mLayout(layout)
{
    hasTransparencies = true;
}

PopInPanel::~PopInPanel()
{
    // The panel owns the buttons given to AddButton.
    for (ScaleButton* button : mButtons) {
        RemoveWidget(button);
        delete button;
    }
}

void PopInPanel::Close()
{
    alphaTarget = 0.0f;
    if (backdrop != nullptr) {
        backdrop->target = 0.0f;
        backdrop->closing = true;
        // Dropping the pointer makes a second Close leave the backdrop alone.
        backdrop = nullptr;
    }
}

void PopInPanel::ApplyPopIn(float progress)
{
    const float scale = PopScaleCurve(progress);
    const Color tint = FadeGreyColor(progress);
    for (ScaleButton* button : mButtons) {
        button->SetScale(scale, true, width / 2, height / 2);
        button->tint = tint;
    }
}

void PopInPanel::Update()
{
    Widget::Update();
    // Once ended, the pop-in stays as it was.
    if (mEnded)
        return;
    StepModalFade(this, &alpha, alphaTarget, MayEnd(), &mEnded);
    ApplyPopIn(alpha);
}

void PopInPanel::AddedToManager(WidgetManager* widgetManager)
{
    Widget::AddedToManager(widgetManager);
    MessageBubble::DismissOver(this);
}

void PopInPanel::PlaceOnEntry(const std::string& name)
{
    PlaceOnRect(mLayout->GetEntryRect(name, false));
}

void PopInPanel::PlaceOnRect(const Rect& rect)
{
    Resize(rect);
    // A corner at the very end of the int range from a hostile file has no
    // negative; the layout saturates anyway.
    const auto negated = [](int32_t v) { return v == INT32_MIN ? INT32_MAX : -v; };
    // A rect at (300, 200) shifts the layout by (−300, −200), so its entry draws at the panel's
    // (0, 0).
    mLayout->Offset(negated(rect.x), negated(rect.y));
}

void PopInPanel::AddButton(ScaleButton* button)
{
    mButtons.push_back(button);
    AddWidget(button);
}

void PopInPanel::DrawPanel(Graphics* g)
{
    g->SetPopInEffect(alpha, width, height);
    mLayout->Draw(g);
}

void PopInPanel::BeginHeadText(Graphics* g)
{
    // The caller must pop this state after drawing the head text.
    g->PushState();
    g->MultiplyColor(Color(kHeadTextColor));
    g->SetFont(FONT_HEAD);
}

} // namespace Tandry
