/*
 * Builds the options panel from layout entries and routes its controls to the application: button
 * clicks switch the screen mode or the cursors, slider moves set volumes at once, and the tester's
 * report through OnScreenModeChanged decides whether the mode buttons swap or the change-mode note
 * shows. Construction builds texts, buttons and sliders, then registers the tester; destruction
 * runs the close call, deletes the sliders and closes the tester only while it is still the
 * registered one. Update and ApplyPopIn run the shared pop-in, then scale and tint the sliders to
 * match, and closing also writes the settings.
 */
#include "game/boards/Options.h"

#include "app/ScreenModeTester.h"
#include "app/TandryAppBase.h"
#include "game/app/GameApp.h"
#include "game/app/GlobalResources.h"
#include "game/app/ShellConstants.h"
#include "game/boards/SaveTroubleNotice.h"
#include "game/controls/GameButtonFactories.h"
#include "game/controls/PanelFocus.h"
#include "game/controls/ScaleButton.h"
#include "game/controls/ScaleSlider.h"
#include "game/layouts/GuiLayout.h"
#include "game/sound/AmbientSounds.h"
#include "game/sound/UiSound.h"
#include "graphics/context/Font.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDInterface.h"
#include "graphics/types/FadeGreyColor.h"
#include "graphics/types/PopScaleCurve.h"
#include "platform/window/VirtualKeys.h"
#include "resources/ini/LangTable.h"

namespace Tandry {

namespace {

// The mode buttons' pictures sit this much lower than their entries, so
// that their labels line up with the painted plate.
constexpr int kModePictureDrop = 2;

GuiLayout* PanelLayout(GuiLayout* source)
{
    // A clone leaves the caller's layout untouched; without a source the options folder is read
    // instead.
    return source != nullptr ? source->Clone() : new GuiLayout("data/gui/options/", true);
}

bool AppWindowed()
{
    // With no application the display counts as windowed, so Build then shows only the full-screen
    // button.
    return gApplication == nullptr || gApplication->mIsWindowed;
}

// The player's own choice: focus loss turns the framework's flag off for a
// while without changing it.
bool CustomCursorsOn()
{
    // The game's record of the choice wins; the framework flag is only the fallback.
    if (gGameApp != nullptr)
        return gGameApp->mCustomCursorsChoice;
    return gApplication != nullptr && gApplication->mCustomCursorsEnabled;
}

// The baseline that centres one line of the current font in rect.
int CentredBaseline(Graphics* g, const Rect& rect)
{
    const int ascent = g->mFont != nullptr ? g->mFont->GetAscent() : 0;
    const int descent = g->mFont != nullptr ? g->mFont->GetDescent() : 0;
    // Integer division; for example y 100, height 30, ascent 20, descent 6 gives 100 + (30 + 14) /
    // 2 = 122.
    return rect.y + (rect.height + ascent - descent) / 2;
}

void BeginPanelText(Graphics* g, Font* font)
{
    // Each caller pairs this with PopState, which restores the colour and font pushed here.
    g->PushState();
    g->MultiplyColor(UiDarkColor);
    g->SetFont(font);
}

} // namespace

Options::Options(GuiLayout* source, DarkBack* panelBackdrop) : PopInPanel(PanelLayout(source), panelBackdrop)
{
    Build();
    // The bound call routes the tester's reports to OnScreenModeChanged.
    tester = new ScreenModeTester(BoundCall<int(bool)>(this, &Options::OnScreenModeChanged));
    if (gApplication != nullptr) {
        gApplication->AddDialog(ScreenModeTester::kDialogId, tester);
    } else {
        // Without an application the tester stays null, so the destructor skips closing it.
        delete tester;
        tester = nullptr;
    }
}

Options::~Options()
{
    // The close call runs first, while the panel's widgets still exist.
    if (!closeCall.IsEmpty())
        closeCall();
    for (ScaleSlider* slider : {musicSlider, soundSlider, ambientSlider}) {
        // Each slider leaves the container before it is deleted, so the container keeps no
        // dangling pointer.
        RemoveWidget(slider);
        delete slider;
    }
    // Another panel may have registered its own tester under the same id
    // since; that one is not ours to close. Once taken out, the application
    // deletes it after the update, or in its own teardown.
    if (tester != nullptr && gApplication != nullptr &&
        gApplication->FindDialog(ScreenModeTester::kDialogId) == tester)
        gApplication->CloseDialog(ScreenModeTester::kDialogId);
}

Options::TextRecord Options::TakeText(const std::string& entryName, const std::string& key)
{
    // The rectangle comes from the layout entry, the text from the language table's "Interface"
    // section.
    return TextRecord{Layout()->GetEntryRect(entryName, true), GetLangString(key, GetLangTable(), L"Interface")};
}

void Options::Build()
{
    Layout()->SetEntryDrawFlag("dark", false);
    PlaceOnEntry("frame");

    changeModeNote = TakeText("placeholders/changemode", "OptionsChangeMode");
    heading = TakeText("placeholders/options", "OptionsHead");
    soundText = TakeText("placeholders/sound", "OptionsSfx");
    musicText = TakeText("placeholders/music", "OptionsMusic");
    ambientText = TakeText("placeholders/ambient", "OptionsAmbient");
    cursorsText = TakeText("placeholders/cursor", "OptionsCustomCursors");

    closeButton = AddPanelButton(kCloseId, "buttons/close/close_in", "buttons/close/close_in", "OptionsBack",
                                 UiDarkColor);
    windowedButton = AddModeButton("OptionsWindowed");
    fullScreenButton = AddModeButton("OptionsFullScreen");
    // Passing the current mode clears changeModeFlag and shows the button for the other mode:
    // windowed shows the full-screen button.
    OnScreenModeChanged(AppWindowed());

    cursorsOnButton =
        AddPanelButton(kCursorsOnId, "buttons/cursor_on/cursor_in", "buttons/cursor_on/cursor_ac", "", UiDarkColor);
    cursorsOffButton = AddPanelButton(kCursorsOffId, "buttons/cursor_off/cursor_in", "buttons/cursor_off/cursor_ac",
                                      "", UiDarkColor);
    // Both cursor buttons must exist here; exactly one of them is left visible.
    ShowCursorButtons(CustomCursorsOn());

    // Without the application objects each slider starts at 0.
    const double music = gApplication != nullptr ? gApplication->GetMusicVolume() : 0.0;
    const double sound = gApplication != nullptr ? gApplication->GetSfxVolume() : 0.0;
    const double ambient = gGameApp != nullptr ? gGameApp->GetAmbientVolume() : 0.0;
    musicSlider = AddSlider(kMusicId, "scroll/music_line", music);
    soundSlider = AddSlider(kSoundId, "scroll/sound_line", sound);
    ambientSlider = AddSlider(kAmbientId, "scroll/ambient_line", ambient);

    // Sets the starting scale and tint for the current alpha, so the first frame matches the
    // animation.
    ApplyPopIn(alpha);
}

ScaleButton* Options::AddPanelButton(int id, const std::string& normalEntryName, const std::string& overEntryName,
                                     const std::string& labelKey, const Color& labelColor)
{
    ScaleButton* button = CreateColoredScaleButton(this, id, normalEntryName, overEntryName, labelKey, labelColor);
    AddButton(button);
    return button;
}

ScaleButton* Options::AddModeButton(const std::string& labelKey)
{
    ScaleButton* button = AddPanelButton(kModeId, "buttons/changemode/changemode_in",
                                         "buttons/changemode/changemode_ac", labelKey, UiLightColor);
    // All three state offsets shift together, so the picture does not jump on hover or press.
    button->normalOffset.y += kModePictureDrop;
    button->overOffset.y += kModePictureDrop;
    button->downOffset.y += kModePictureDrop;
    return button;
}

ScaleSlider* Options::AddSlider(int id, const std::string& trackEntryName, double value)
{
    // Every track shares the "scroll/dot" thumb entry.
    ScaleSlider* slider = CreateScaleSliderFromLayout(this, id, trackEntryName, "scroll/dot");
    // Clamped: the registry may hold anything.
    slider->SetValue(value);
    AddWidget(slider);
    return slider;
}

void Options::ShowCursorButtons(bool customCursors)
{
    cursorsOnButton->SetVisible(customCursors);
    cursorsOffButton->SetVisible(!customCursors);
}

void Options::OnButtonClick(int id)
{
    switch (id) {
    case kCloseId:
        Close();
        break;
    // Both mode buttons share this id; only one is visible, so a click always means the other
    // mode.
    case kModeId:
        if (gApplication != nullptr) {
            const DDInterface* display = gApplication->mDDInterface;
            // The 3D setting is kept; whether the switch took arrives later through the tester.
            gApplication->ChangeScreenMode(!gApplication->mIsWindowed, display != nullptr && display->mIs3D, false);
        }
        break;
    case kCursorsOnId:
        // The "on" button shows while custom cursors are on, so clicking it turns them off and
        // swaps the pair.
        if (gApplication != nullptr)
            gApplication->SetCustomCursorsEnabled(false);
        ShowCursorButtons(false);
        break;
    case kCursorsOffId:
        if (gApplication != nullptr)
            gApplication->SetCustomCursorsEnabled(true);
        ShowCursorButtons(true);
        break;
    default:
        break;
    }
}

void Options::SliderValueChanged(int id, double value)
{
    switch (id) {
    case kMusicId:
        if (gApplication != nullptr)
            gApplication->SetMusicVolume(value);
        break;
    case kSoundId:
        if (gApplication != nullptr)
            gApplication->SetSfxVolume(value);
        // The player hears the new level once, when the thumb is let go or
        // the track clicked, not at every step of a drag.
        if (!soundSlider->dragging)
            PlayUiSound(kUiSoundButtonPress2);
        break;
    case kAmbientId:
        // The new level is stored first, then applied to the ambient sounds.
        if (gGameApp != nullptr)
            gGameApp->mAmbientVolume = value;
        AmbientSounds::ApplyVolume();
        break;
    default:
        break;
    }
}

int Options::OnScreenModeChanged(bool windowed)
{
    // A report that disagrees with the application's mode means the change did not take: the
    // buttons stay and Draw shows the note.
    if (AppWindowed() != windowed) {
        changeModeFlag = true;
        return 0;
    }
    changeModeFlag = false;
    windowedButton->SetVisible(!windowed);
    fullScreenButton->SetVisible(windowed);
    MarkDirty();
    // The return value is 0 in both cases.
    return 0;
}

void Options::Update()
{
    // The shared update scales the buttons; the sliders follow.
    PopInPanel::Update();
    // Uses alpha as just advanced by the shared update, so sliders and buttons stay in step.
    ApplySliderPopIn(alpha);
}

void Options::ApplyPopIn(float progress)
{
    PopInPanel::ApplyPopIn(progress);
    ApplySliderPopIn(progress);
}

void Options::ApplySliderPopIn(float progress)
{
    // Same curve and grey fade as the buttons, scaled about the panel's centre.
    const float scale = PopScaleCurve(progress);
    const Color tint = FadeGreyColor(progress);
    for (ScaleSlider* slider : {musicSlider, soundSlider, ambientSlider}) {
        // Skips any slider not yet created.
        if (slider == nullptr)
            continue;
        slider->SetScale(scale, width / 2, height / 2);
        slider->tint = tint;
    }
}

void Options::Draw(Graphics* g)
{
    DrawPanel(g);

    BeginHeadText(g);
    // The heading is right-aligned: its right edge minus the text width.
    g->DrawString(heading.text, heading.rect.x + heading.rect.width - g->GetStringWidth(heading.text),
                  CentredBaseline(g, heading.rect));
    g->PopState();

    BeginPanelText(g, FONT_TEXT_BOLD);
    // The three volume labels are centred in their rectangles; the cursor label below is
    // left-aligned.
    for (const TextRecord* record : {&soundText, &musicText, &ambientText})
        g->DrawString(record->text, record->rect.x + (record->rect.width - g->GetStringWidth(record->text)) / 2,
                      CentredBaseline(g, record->rect));
    g->DrawString(cursorsText.text, cursorsText.rect.x, CentredBaseline(g, cursorsText.rect));
    g->PopState();

    // The note shows only while the last reported mode disagreed with the application's.
    if (changeModeFlag) {
        BeginPanelText(g, FONT_TEXT);
        g->DrawStringWrapped(changeModeNote.text, changeModeNote.rect, -1, -1);
        g->PopState();
    }
}

void Options::Close()
{
    // A nonzero target means the panel is not yet closing, so Escape followed by a click writes
    // the settings only once.
    const bool wasOpen = alphaTarget != 0.0f;
    PopInPanel::Close();
    // A failed write is reported to the player, and the panel closes anyway.
    if (wasOpen && gApplication != nullptr && !gApplication->SaveSettingsNow())
        TellSaveTrouble(SaveTrouble::Settings);
}

void Options::KeyDown(int key)
{
    if (key == static_cast<int>(Platform::VK_ESCAPE))
        Close();
}

void Options::AddedToManager(WidgetManager* widgetManager)
{
    PopInPanel::AddedToManager(widgetManager);
    // The panel takes keyboard focus when added and gives it back when removed.
    TakePanelFocus(this, widgetManager);
}

void Options::RemovedFromManager(WidgetManager* widgetManager)
{
    PopInPanel::RemovedFromManager(widgetManager);
    ReturnPanelFocus(this, widgetManager);
}

} // namespace Tandry
