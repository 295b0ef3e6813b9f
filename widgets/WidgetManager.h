// The root of the widget tree and the one place where input enters the game's
// logic. It picks the widget for each mouse and key event (hit testing,
// capture, focus, modal layers), keeps the over, captured and focus widgets
// sound when widgets vanish, and runs the update and draw passes. The
// application creates one with itself as host, feeds it the window's input in
// logical coordinates and sets its screen image and mouse-mapping rectangles.
#pragma once

#include "graphics/image/DrawRecord.h"
#include "graphics/types/Rect.h"
#include "widgets/BaseModalEntry.h"
#include "widgets/FlagChange.h"
#include "widgets/WidgetContainer.h"
#include "widgets/WidgetFlagState.h"

#include <array>
#include <climits>
#include <list>
#include <utility>
#include <vector>

namespace Tandry {

class Graphics;
class Image;
class WidgetHost;

class WidgetManager : public WidgetContainer {
public:
    static constexpr int kKeyCount = 255;
    static constexpr int kNoOverlay = INT_MAX;

    // host may be null (tests without an application).
    explicit WidgetManager(WidgetHost* host);
    ~WidgetManager() override = default;

    void DisableWidget(Widget* widget) override;
    // Null, or a widget of another tree, leaves no focus widget.
    void SetFocus(Widget* widget) override;

    int GetWidgetFlags() const;
    // The flag words a pass starts from.
    WidgetFlagState MakeFlagState() const;

    // x, y in the container's coordinates; local gets the point in the
    // found widget's own coordinates.
    Widget* HitTestTree(WidgetContainer* container, int hitX, int hitY, int flags, bool* found, int* localX,
                        int* localY);
    Widget* GetWidgetAt(int hitX, int hitY, int* localX, int* localY);
    Widget* GetEnabledWidgetAt(int hitX, int hitY, int* localX, int* localY);
    // Enter, leave and move for the widget under the point.
    void MousePosition(int hitX, int hitY);
    void SendMouseEnter(Widget* widget);
    void SendMouseLeave(Widget* widget);

    // Click counts: 1 / 2 left single / double, -1 / -2 right, 3 middle.
    virtual bool MouseDown(int mouseXPos, int mouseYPos, int clickCount);
    virtual bool MouseUp(int mouseXPos, int mouseYPos, int clickCount);
    virtual bool MouseMove(int mouseXPos, int mouseYPos);
    virtual bool MouseDrag(int mouseXPos, int mouseYPos);
    virtual bool MouseExit();
    virtual bool MouseWheel(int delta);
    virtual bool KeyDown(int key);
    virtual bool KeyUp(int key);
    virtual bool KeyChar(wchar_t ch);

    // Mouse-ups of the buttons (bits 1, 2, 4) at the last mouse position.
    void SendMouseUps(Widget* widget, int buttons);
    // Ends a capture: the held buttons are released.
    virtual void ReleaseCapture();
    virtual void WindowGotFocus();
    virtual void WindowLostFocus();
    // After the tree changed under the mouse.
    void RecheckMouse();
    // Forgets the popup widget and takes it out of the tree; never deletes it.
    void RemovePopupWidget();
    // After a subtree left the tree: drops, without telling anyone, every
    // pointer into it that a callback made while it was being detached.
    void ForgetSubtree(const Widget* root);

    void SetBaseModal(const FlagChange& change, Widget* widget);
    void AddBaseModal(Widget* widget, const FlagChange& change);
    void RemoveBaseModal(Widget* widget);

    // The manager's dirty flag after the pass.
    bool UpdateFrame();
    void UpdateFrameDelta(float fraction);
    // Draws the dirty visible top-level widgets onto drawImage; whether any
    // was drawn. Without a screen image nothing is drawn and nothing cleared.
    bool DrawScreen();
    // Everything marked dirty; the next pass draws every dirty widget whole.
    void MarkAllDirty() override;
    // Something other than this manager drew on the screen image: the next
    // pass draws every dirty widget whole.
    void ForgetDrawnFrame();
    // What the passes drew since the last call: false when that was the
    // whole screen image (or when a pass drew whole), true with the
    // rectangle of drawImage outside which every pixel is as it was.
    bool TakeDrawnArea(Rect* area);
    // As TakeDrawnArea, with the parts drawn, which never overlap, instead
    // of their union.
    bool TakeDrawnParts(std::vector<Rect>* parts);

    void QueueDeferredOverlay(Widget* widget, int overlayPriority);
    // Draws the queued overlays in ascending priority, up to below limit.
    void FlushDeferredOverlays(int limit);

    Widget* defaultTab = nullptr;
    Graphics* currentGraphics = nullptr;
    WidgetHost* app;
    Image* drawImage = nullptr;
    Widget* popupWidget = nullptr;
    std::vector<std::pair<Widget*, int>> deferredOverlays;
    int lowestOverlayPriority = kNoOverlay;
    bool windowHasFocus = true;
    Widget* focusWidget = nullptr;
    // Holds the capture.
    Widget* lastDownWidget = nullptr;
    Widget* overWidget = nullptr;
    Widget* baseModalWidget = nullptr;
    FlagChange noFocusFlagChange;
    FlagChange belowModalFlagChange;
    // Mouse and keyboard input off below the application's modal dialogs.
    FlagChange defaultBelowModalFlagChange{0, 0x30};
    std::list<BaseModalEntry> baseModalStack;
    Rect drawOffsetRect;
    Rect mouseRect;
    bool mouseIn = false;
    int mouseX = 0;
    int mouseY = 0;
    // Buttons held on the captured widget: 1 left, 2 right, 4 middle.
    int downButtons = 0;
    int actualDownButtons = 0;
    int lastInputUpdateCount = 0;
    std::array<bool, kKeyCount> keyDown{};
    // 1 left, -1 right, 2 middle.
    int lastDownButtonId = 0;
    int widgetFlags = 0x3D;
    Widget* cursorWidget = nullptr;

private:
    // A widget a pass drew, where it stood.
    struct DrawnWidget {
        Widget* widget = nullptr;
        int x = 0;
        int y = 0;
        bool operator==(const DrawnWidget&) const = default;
    };
    // What the last pass drew: while a pass would draw the same widgets at
    // the same places on the same image, the screen image holds their last
    // frame, and only the parts they say changed need drawing.
    struct DrawnPass {
        std::vector<DrawnWidget> widgets;
        const Image* image = nullptr;
        Rect offset;
        WidgetFlagState state;
        const Widget* baseModal = nullptr;
        // Beside widgets: the drawing of each, recorded before it was drawn;
        // none when a widget of the pass does not redraw around changes.
        std::vector<DrawRecord> records;
    };

    bool IsAttached(const Widget* widget) const;
    // The widgets this pass draws, the cursor widget last; empty when a
    // clean visible widget lies above a dirty one (it would be drawn over).
    std::vector<DrawnWidget> WidgetsToDraw(bool cursorDirty) const;
    // Whether every widget of the pass redraws around changes: only then is
    // its drawing recorded and a frame drawn in parts.
    static bool AllRecorded(const DrawnPass& pass);
    // The areas the pass's widgets report changed, on the screen image;
    // empty for a widget that reports none.
    std::vector<Rect> ReportedAreas(const DrawnPass& pass) const;
    // The parts of the screen clip that can differ from the last frame: the
    // areas the widgets reported and what changed in their records outside
    // them, made into a few parts that never overlap and grown over every
    // operation they cut inexactly. False when they must be drawn whole.
    bool ChangedParts(const DrawnPass& pass, const std::vector<Rect>& reported, const Rect& screenClip,
                      std::vector<Rect>* parts);
    // The dirty widgets and the cursor widget drawn with g; true when a widget was drawn.
    bool DrawPass(Graphics& g, WidgetFlagState state, bool cursorDirty);
    // The pass drawn once into each part, with the clip of a whole frame.
    bool DrawParts(const std::vector<Rect>& parts, const WidgetFlagState& state, Graphics& g, bool cursorDirty);
    // The key's held state, false for codes outside the table.
    bool KeyHeld(int key) const;
    // Draws widget with screen translated to its place and the display's flags.
    void DrawTopLevel(Widget* widget, WidgetFlagState* state, const Graphics& screen);
    // The top-level widgets' dirty flags in order, and set back: recording
    // and drawing in parts clean the widgets that others draw as children.
    std::vector<bool> DirtyFlags() const;
    void SetDirtyFlags(const std::vector<bool>& flags);
    // Records the drawing of the pass's widgets, the cursor widget last,
    // each with the flags it will be drawn with.
    void RecordDrawing(DrawnPass* pass, WidgetFlagState state, const Graphics& g, bool cursorDirty);
    void RecordWidget(Widget* widget, WidgetFlagState* state, const Graphics& g, DrawRecord* record);

    // Each part costs a walk over the widgets.
    static constexpr std::size_t kMostScreenParts = 6;

    DrawnPass lastPass;
    // Counts the overlays ever deferred, so a recording can tell that its
    // widget deferred one.
    unsigned overlaysQueued = 0;
    // Since TakeDrawnParts: a pass drew whole, or the parts drawn.
    bool drawnWhole = true;
    std::vector<Rect> drawnParts;
};

} // namespace Tandry
