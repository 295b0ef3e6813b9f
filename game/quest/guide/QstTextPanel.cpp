#include "game/quest/guide/QstTextPanel.h"

#include "game/app/GlobalResources.h"
#include "game/controls/GameButtonFactories.h"
#include "game/controls/ScaleButton.h"
#include "game/layouts/GuiLayout.h"
#include "graphics/context/Graphics.h"

namespace Tandry {

namespace {

const Color kPanelTextColor(255, 243, 152, 255);

// A missing entry adds nothing to the other.
Rect UnionOfEntries(GuiLayout& layout, const char* first, const char* second)
{
    const Rect a = layout.GetEntryRect(first, false);
    const Rect b = layout.GetEntryRect(second, false);
    if (layout.FindEntry(first) == nullptr)
        return b;
    if (layout.FindEntry(second) == nullptr)
        return a;
    return Rect::Union(a, b);
}

} // namespace

QstTextPanel::QstTextPanel(DarkBack* panelBackdrop)
    : PopInPanel(new GuiLayout("data/gui/closeup_trash/", true), panelBackdrop)
{
    Layout()->SetEntryDrawFlag("dark", false);
    PlaceOnRect(UnionOfEntries(*Layout(), "back", "bottom"));
    textRect = Layout()->GetEntryRect("placeholders/text", false);
    AddButton(CreateScaleButtonFromLayout(this, "close/close_in", "close/close_ac"));
    UpdateCloseButton(0.0f);
}

void QstTextPanel::Update()
{
    PopInPanel::Update();
    if (HasEnded() && !mCalledBack) {
        mCalledBack = true;
        if (!closeCallback.IsEmpty())
            closeCallback();
    }
}

void QstTextPanel::Draw(Graphics* g)
{
    DrawPanel(g);
    g->PushState();
    g->MultiplyColor(kPanelTextColor);
    g->SetFont(FONT_TEXT_BOLD);
    // Not cut to the text box: the pop-in scales the text about the panel's
    // centre, but a clip stays where it is set, so the growing text would
    // lose its edges.
    g->DrawStringWrapped(text, textRect, -1, 0);
    g->PopState();
}

void QstTextPanel::OnButtonClick(int id, int)
{
    if (id == 0)
        Close();
}

} // namespace Tandry
