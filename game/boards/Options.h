// The options panel over a DarkBack: three volume sliders (effects, music,
// ambient), the switch between windowed and full screen and the game's own
// cursors on or off. Every change applies at once. It pops in and out like
// the other panels, and while it lives an invisible dialog of the
// application tells it whether a screen-mode change took.
#pragma once

#include "game/controls/PopInPanel.h"
#include "graphics/types/Color.h"
#include "graphics/types/Rect.h"
#include "widgets/BoundCall.h"
#include "widgets/SliderListener.h"

#include <string>

namespace Tandry {

class ScaleSlider;
class ScreenModeTester;

class Options : public PopInPanel, public SliderListener {
public:
    enum ControlId {
        kCloseId = 0,
        kModeId = 1,
        kMusicId = 3,
        kSoundId = 4,
        kAmbientId = 5,
        kCursorsOnId = 6,
        kCursorsOffId = 7,
    };

    struct TextRecord {
        Rect rect;
        std::wstring text;
    };

    // Works on a clone of source, or on "data/gui/options/" read with its
    // pictures when source is null. Registers the screen-mode tester.
    Options(GuiLayout* source, DarkBack* backdrop);
    // The close call, the sliders, then the tester leaves the application.
    ~Options() override;

    void OnButtonClick(int id) override;
    using ButtonListener::OnButtonClick;
    void SliderValueChanged(int id, double value) override;
    // The tester's report of the mode the display switched to. The mode
    // buttons follow only a change that took; otherwise the note shows.
    virtual int OnScreenModeChanged(bool windowed);
    // The shared pop-in, with the sliders following the buttons.
    void Update() override;
    void ApplyPopIn(float progress);
    void Draw(Graphics* g) override;
    // The panel's fade out; the first call also writes the settings, so
    // that a crash after the panel has closed loses none of them.
    void Close() override;
    // Escape closes the panel, as a click beside it does.
    void KeyDown(int key) override;
    void AddedToManager(WidgetManager* widgetManager) override;
    void RemovedFromManager(WidgetManager* widgetManager) override;

    // Called once by the destructor; the owner clears it when it goes first.
    BoundCall<void()> closeCall;

    TextRecord heading;
    TextRecord soundText;
    TextRecord musicText;
    TextRecord ambientText;
    TextRecord cursorsText;
    TextRecord changeModeNote;
    // The application's mode differs from the last one reported.
    bool changeModeFlag = false;

    ScaleButton* closeButton = nullptr;
    ScaleButton* windowedButton = nullptr;
    ScaleButton* fullScreenButton = nullptr;
    ScaleButton* cursorsOnButton = nullptr;
    ScaleButton* cursorsOffButton = nullptr;
    ScaleSlider* musicSlider = nullptr;
    ScaleSlider* soundSlider = nullptr;
    ScaleSlider* ambientSlider = nullptr;
    // Owned by the application's dialogs while registered.
    ScreenModeTester* tester = nullptr;

private:
    void Build();
    TextRecord TakeText(const std::string& entryName, const std::string& key);
    ScaleButton* AddPanelButton(int id, const std::string& normalEntryName, const std::string& overEntryName,
                                const std::string& labelKey, const Color& labelColor);
    // The two share their pictures, drawn lower than their entries.
    ScaleButton* AddModeButton(const std::string& labelKey);
    ScaleSlider* AddSlider(int id, const std::string& trackEntryName, double value);
    void ShowCursorButtons(bool customCursors);
    void ApplySliderPopIn(float progress);
};

} // namespace Tandry
