// What the tutor dialog and the trash dialog share: the "closeup_trash"
// panel popping in over a DarkBack, placed on the union of its "back" and
// "bottom", with a text in the light text colour and a close button without
// label. Its close callback runs once, after the panel has been handed to
// the deferred deletion.
#pragma once

#include "game/controls/PopInPanel.h"
#include "graphics/types/Rect.h"
#include "widgets/BoundCall.h"

#include <string>

namespace Tandry {

class QstTextPanel : public PopInPanel {
public:
    explicit QstTextPanel(DarkBack* backdrop);

    // The close button's scale and tint for the pop-in progress.
    void UpdateCloseButton(float progress) { ApplyPopIn(progress); }
    void Update() override;
    // The pop-in, the layout, then the text word-wrapped in its rectangle,
    // growing and shrinking with the panel.
    void Draw(Graphics* g) override;
    // The close button, on release.
    void OnButtonClick(int id, int button) override;
    using ButtonListener::OnButtonClick;

    Rect textRect;
    std::wstring text;
    BoundCall<void()> closeCallback;

private:
    bool mCalledBack = false;
};

} // namespace Tandry
