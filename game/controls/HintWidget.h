// The hint compass of the game's HUD: a dial that fills as the shared
// HintState charges, three drifting rings, a needle that shows the charge,
// a glow and a breathing pulse once a hint is ready, a tooltip on hover and,
// on a click when ready, the owner's hint. The quest board and the
// hidden-object board each show one over the same state.
#pragma once

#include "widgets/BoundCall.h"
#include "widgets/Widget.h"

#include <memory>
#include <string>

namespace Tandry {

class GuiLayout;
class HintState;
class MemoryImage;
class ParticlesCommon;

class HintWidget : public Widget {
public:
    using TooltipCall = BoundCall<void(const std::wstring&, float)>;
    using UseCall = BoundCall<bool()>;

    // Takes the "compass/" entries of the layout: back2, the two circles and
    // the arrow are hidden there, back, dot and glass stay. The widget stands
    // at the back's place with its size; a missing picture is not drawn, and
    // without a back the widget has size 0 and takes no hit. The state's
    // onReady becomes this widget's.
    HintWidget(TooltipCall theTooltipCall, HintState* theState, UseCall theOnUse, GuiLayout* layout,
               std::string theEffectName);
    ~HintWidget() override;
    HintWidget(const HintWidget&) = delete;
    HintWidget& operator=(const HintWidget&) = delete;

    // The owning board's per-update call: the state, the glow and the ready effect.
    void Tick(float dt);
    // The state's onReady: the ready effect at the back's centre.
    void OnHintReady();

    void Draw(Graphics* g) override;
    // The ready effect, unclipped.
    void DrawOverlay(Graphics* g) override;
    void MouseEnter() override;
    void MouseLeave() override;
    using Widget::MouseDown;
    void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;
    bool HitTestPoint(int localX, int localY) override;

    // Not owned.
    HintState* state = nullptr;
    UseCall onUse;
    TooltipCall tooltipCall;
    // 0..1, the hover highlight when ready.
    float glow = 0.0f;
    // Owned by the layout; null when missing.
    MemoryImage* back = nullptr;
    MemoryImage* back2 = nullptr;
    MemoryImage* innerCircle = nullptr;
    MemoryImage* outerCircle = nullptr;
    MemoryImage* arrow = nullptr;
    MemoryImage* dot = nullptr;
    MemoryImage* glass = nullptr;
    // Relative to the back's place.
    int dotOffsetX = 0;
    int dotOffsetY = 0;
    int glassOffsetX = 0;
    int glassOffsetY = 0;
    // "clock_big" on the quest board, "clock_small" on the hidden-object board.
    std::string effectName;
    // Null when none runs.
    std::unique_ptr<ParticlesCommon> readyEffect;

private:
    // The picture turned about its own centre, centred on the back.
    void DrawTurned(Graphics* g, MemoryImage* image, float angle) const;
    // back2 over everything, coloured white with alpha level.
    void DrawBack2Lit(Graphics* g, int drawMode, float level) const;
};

} // namespace Tandry
