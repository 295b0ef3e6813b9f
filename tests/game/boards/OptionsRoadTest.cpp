// The options panel on the whole game, run headless on a copy of the sample
// game with the DirectDraw stand-in as its display and the recording sound
// manager under the UI sound bank: the title skipped, the menu's Options
// button clicked, the sliders dragged and clicked, the cursors turned over,
// the screen mode switched (refused by the display first) and the panel
// closed, all by scripted input while the game's own loop runs. What the game
// keeps is read from the registry after it has shut down by itself.
#include "app/AppFactories.h"
#include "app/DisplayAppFixture.h"
#include "app/ScreenModeTester.h"
#include "audio/SoundBank.h"
#include "audio/SoundInstance.h"
#include "game/app/GameApp.h"
#include "game/app/RegisterBoards.h"
#include "game/boards/MainMenu.h"
#include "game/boards/Options.h"
#include "game/boards/TitlePage.h"
#include "game/boards/TitleScreen.h"
#include "game/controls/ScaleButton.h"
#include "game/controls/ScaleSlider.h"
#include "game/controls/TGameButton.h"
#include "game/profiles/ProfileManager.h"
#include "game/profiles/Scenario.h"
#include "game/sound/AmbientSet.h"
#include "game/sound/AmbientSound.h"
#include "game/sound/AmbientSounds.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/types/Point.h"
#include "graphics/types/Rect.h"
#include "platform/Platform.h"
#include "platform/ddraw/DDrawFailureInjector.h"
#include "platform/ddraw/DDrawRuntime.h"
#include "platform/fs/FolderCache.h"
#include "platform/headless/HeadlessPresenter.h"
#include "platform/window/InputEvent.h"
#include "platform/window/VirtualKeys.h"
#include "resources/pak/PakInterface.h"
#include "tests/game/data/GameFolder.h"
#include "tests/game/support/GameRoad.h"
#include "tests/game/support/GameShellState.h"
#include "tests/game/support/ScriptedInput.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ShellTest::ScriptedInput;
using ShellTest::WriteProfiles;
using Tandry::MainMenu;
using Tandry::Options;
using Tandry::ScaleSlider;

using Frame = Platform::HeadlessPresenter::Frame;

constexpr int kTesterId = Tandry::ScreenModeTester::kDialogId;

// Pumps without a step before the script gives up and closes the game. The
// longest wait, the studio picture before the title, takes some 600; the
// rest is room for a loading thread that a busy machine slows down.
constexpr int kPumpLimit = 20000;

// The registry the game starts from: volumes in percent, windowed, the
// game's own cursors on.
constexpr uint32_t kStoredSfx = 40;
constexpr uint32_t kStoredMusic = 60;
constexpr uint32_t kStoredAmbient = 50;

// Two looping beds at fixed volumes that fade in within one update, so that
// afterwards only a change of the ambient volume moves their volumes.
constexpr float kWaterVolume = 0.6f;
constexpr float kWindVolume = 0.3f;
const char* const kAmbientSet = "[water]\nloop=1\nvolume=0.6\npan=0\nfade=0\n\n"
                                "[wind]\nloop=1\nvolume=0.3\npan=0\nfade=0\n";

// Where a thumb is drawn along its slider: the value times the room the
// thumb has, truncated.
int ThumbOffset(double value, int span)
{
    return static_cast<int>(value * span);
}

int Span(const ScaleSlider& slider)
{
    return slider.width - slider.thumbImage->mWidth;
}

// The middle of the slider's thumb on the screen.
Tandry::Point ThumbCentre(const ScaleSlider& slider)
{
    const Tandry::Point at = slider.GetAbsPos();
    return Tandry::Point(at.x + ThumbOffset(slider.value, Span(slider)) + slider.thumbImage->mWidth / 2,
                         at.y + slider.height / 2);
}

// The value a drag reaches dx pixels from where it took the thumb at value
// from: the thumb keeps its place under the pointer, clamped to the track.
double DraggedValue(double from, int span, int dx)
{
    const double moved = static_cast<double>(ThumbOffset(from, span) + dx) / span;
    return std::clamp(moved, 0.0, 1.0);
}

// A point of the slider's track at a fraction of its width, on the screen,
// and the value a press there jumps to.
struct TrackPoint {
    int x;
    int y;
    double value;
};

TrackPoint TrackAt(const ScaleSlider& slider, int numerator, int denominator)
{
    const Tandry::Point at = slider.GetAbsPos();
    const int along = slider.width * numerator / denominator;
    return {at.x + along, at.y + slider.height / 2, static_cast<double>(along) / slider.width};
}

// Pixels that differ between two frames inside rect; -1 when either frame
// does not hold the rectangle.
int DifferencesIn(const Frame& a, const Frame& b, const Tandry::Rect& rect)
{
    const auto holds = [&rect](const Frame& f) {
        return rect.x >= 0 && rect.y >= 0 && rect.width > 0 && rect.height > 0 &&
               static_cast<uint32_t>(rect.x + rect.width) <= f.width &&
               static_cast<uint32_t>(rect.y + rect.height) <= f.height;
    };
    if (!holds(a) || !holds(b) || a.width != b.width)
        return -1;
    int differing = 0;
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        for (int x = rect.x; x < rect.x + rect.width; ++x)
            if (a.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) !=
                b.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)))
                ++differing;
    return differing;
}

// The game application itself; each update pass also tells the test.
class RoadGameApp : public Tandry::GameApp {
public:
    void UpdateTick() override
    {
        GameApp::UpdateTick();
        if (onUpdate)
            onUpdate();
    }

    std::function<void()> onUpdate;
};

class OptionsRoadTest : public AppTest::DisplayAppFixture {
protected:
    void SetUp() override
    {
        DisplayAppFixture::SetUp();
        fs::copy(GameDataTest::BuiltGameFolder(), ProgramFolder(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        TestSupport::WriteFile(ProgramFolder() + "/data/ambient/road.ini", kAmbientSet);
        ResetFileLayer();
        ShellTest::ResetGameShellState();
        Tandry::ResetUiSoundBank();
        Tandry::GetAppFactories().soundManager = [](Platform::WindowHandle window, bool useFmod) {
            auto* sounds = new AppTest::RecordingSoundManager(window, useFmod);
            sounds->giveInstances = true;
            return sounds;
        };

        StoreDword("SfxVolume", kStoredSfx);
        StoreDword("MusicVolume", kStoredMusic);
        StoreDword("AmbientVolume", kStoredAmbient);
        StoreDword("CustomCursors", 1);
        StoreDword("ScreenMode", 0);
        WriteProfiles(DataFolder(), [](Tandry::ProfileManager& store) {
            ASSERT_TRUE(store.CreateProfile(L"Tester"));
            store.SelectProfile(L"Tester");
        });

        // As the program's entry makes them before the game object.
        Tandry::GetGameControllerCommon();
        Tandry::GetScenario();
        Tandry::RegisterBoards();
        app = std::make_unique<RoadGameApp>();
        script = std::make_unique<ScriptedInput>(*app, mPlatform->Windows(), kPumpLimit);
    }

    void TearDown() override
    {
        script.reset();
        app.reset();
        Tandry::AmbientSounds::FreeAll();
        Tandry::ResetUiSoundBank();
        ShellTest::ResetGameShellState();
        ResetFileLayer();
        DisplayAppFixture::TearDown();
    }

    static void ResetFileLayer()
    {
        Tandry::GetSharedPakInterface()->Reset();
        Tandry::ResetLangTableForTests();
        Platform::FolderCache::Reset();
    }

    // The profile store makes the player, so that the menu opens without
    // the profile screen.
    // The game runs until it has shut down and its object is gone, as the
    // program runs it.
    void Play()
    {
        app->Init();
        app->Start();
        EXPECT_FALSE(script->TimedOut()) << script->Pending() << " steps were left";
        EXPECT_TRUE(script->Misses().empty());
        script.reset();
        app.reset();
    }

    MainMenu* Menu() const { return app != nullptr ? dynamic_cast<MainMenu*>(app->mCurrentBoard) : nullptr; }
    Options* Panel() const
    {
        MainMenu* menu = Menu();
        return menu != nullptr ? menu->optionsPanel : nullptr;
    }
    Frame LastFrame() const
    {
        return dynamic_cast<Platform::HeadlessPresenter&>(Platform::GetPlatform().GetPresenter()).GetLastFrame();
    }
    AppTest::RecordingSoundManager& Sounds() const
    {
        return dynamic_cast<AppTest::RecordingSoundManager&>(*app->mSoundManager);
    }
    // The file the UI bank plays for a sound name, as "res\\sounds.ini" maps it.
    std::string FileOf(const std::string& name) const
    {
        return Tandry::GetUiSoundBank().document.FindKey("sounds", name).GetValue();
    }

    // A click in the middle of the widget where the display shows it: in
    // full screen the picture is stretched over part of the screen, so the
    // point is taken back through the presentation as the window procedure
    // brings input in.
    void ClickShown(const Tandry::Widget& widget)
    {
        const Tandry::Rect& shown = app->mWidgetManager->mouseRect;
        const Tandry::Rect& logical = app->mWidgetManager->drawOffsetRect;
        const Tandry::Point at = widget.GetAbsPos();
        const int x = shown.x + (at.x + widget.width / 2 - logical.x) * shown.width / logical.width;
        const int y = shown.y + (at.y + widget.height / 2 - logical.y) * shown.height / logical.height;
        for (const auto kind : {Platform::InputEventKind::MouseMotion, Platform::InputEventKind::MouseButtonDown,
                                Platform::InputEventKind::MouseButtonUp}) {
            Platform::InputEvent event;
            event.kind = kind;
            event.x = x;
            event.y = y;
            event.button = Platform::MouseButton::Left;
            mPlatform->Windows().Inject(event);
        }
    }

    // The title's skippable page is skipped, and the menu is reached with
    // its switch over.
    ScriptedInput& ReachTheMenu()
    {
        return script
            ->When([this] {
                auto* title = app != nullptr ? dynamic_cast<Tandry::TitleScreen*>(app->mCurrentBoard) : nullptr;
                return title != nullptr && title->CurrentPage() != nullptr && title->CurrentPage()->skippable;
            })
            .ClickAt(512, 384)
            .When([this] { return Menu() != nullptr && !app->IsSwitching(); });
    }

    ScriptedInput& OpenThePanel()
    {
        return ReachTheMenu()
            .ClickWidget([this]() -> Tandry::Widget* { return Menu()->buttons.at(MainMenu::kOptionsId); })
            .When([this] { return Panel() != nullptr && Panel()->alpha >= 1.0f; });
    }

    std::unique_ptr<RoadGameApp> app;
    std::unique_ptr<ScriptedInput> script;
};

TEST_F(OptionsRoadTest, EveryChangeMadeOnThePanelIsAppliedAtOnceAndKeptByTheGame)
{
    // The panel's alpha at each update pass while it exists.
    std::vector<float> alphas;
    app->onUpdate = [this, &alphas] {
        if (Options* panel = Panel(); panel != nullptr && (alphas.empty() || alphas.back() < 1.0f))
            alphas.push_back(panel->alpha);
    };

    struct Opened {
        double sound = -1;
        double music = -1;
        double ambient = -1;
        bool fullScreenShown = false;
        bool windowedShown = true;
        bool cursorsOnShown = false;
        bool cursorsOffShown = true;
    } opened;

    // The sound slider's drag: the press, three moves, the release.
    const int moves[] = {12, 24, 36};
    double dragFrom = -1;
    int span = 0;
    Tandry::Point press;
    size_t pressesBeforeDrag = 0;
    std::vector<double> sfxAtMoves;
    std::vector<size_t> pressesAtMoves;
    std::vector<AppTest::RecordingSoundManager::Played> releasePlays;
    double sfxAfterRelease = -1;

    TrackPoint musicClick{};
    TrackPoint ambientClick{};
    double musicAfterClick = -1;
    std::vector<double> musicSent;
    std::vector<double> bedsBefore;
    std::vector<double> bedsAfter;

    bool cursorsChoiceAfter = true;
    bool cursorsOnAfter = true;
    bool cursorsOffAfter = false;

    struct ModeSeen {
        bool windowed;
        bool fullScreenActive;
        bool note;
        bool fullScreenShown;
        bool windowedShown;
        int noteDifferences;
        // The player's own "FullScreen", as the next start will read it.
        std::string storedFullScreen;
    };
    std::vector<ModeSeen> modes;
    Frame calm;
    Frame calmAgain;
    Tandry::Rect noteOnScreen;

    bool pointerCleared = false;
    bool testerGone = false;
    double finalSfx = -1;
    double finalMusic = -1;
    double finalAmbient = -1;

    const auto presses = [this] { return Sounds().PlaysOf(FileOf("buttonPress")).size(); };
    Tandry::AmbientSet* beds = nullptr;
    const auto bedVolumes = [&beds] {
        std::vector<double> volumes;
        for (const auto& bed : beds->sounds)
            for (const auto& playing : bed->playing)
                volumes.push_back(playing.instance->GetPlayVolume());
        return volumes;
    };
    const auto noteState = [&](int differences) {
        Options* panel = Panel();
        modes.push_back({app->mIsWindowed, app->mDDInterface->IsFullScreenActive(), panel->changeModeFlag,
                         panel->fullScreenButton->visible, panel->windowedButton->visible, differences,
                         Tandry::GetProfileManager().GetString("Options", "FullScreen")});
    };
    // A step due at once; the script still keeps its two updates between steps.
    const auto next = [] { return true; };
    int mark = 0;
    const auto tenUpdatesOn = [&] { return app->mUpdateCount >= mark + 10; };

    // The display refuses full screen, once at each of its two steps; the
    // game falls back to a window.
    Platform::DDrawFault exclusiveRefused(Platform::DDrawOp::SetCooperativeLevel, Platform::DSERR_GENERIC);
    // The display's first call gives up the old level; the second asks for the exclusive one.
    exclusiveRefused.skip = 1;
    const Platform::DDrawFault refusals[] = {
        exclusiveRefused,
        Platform::DDrawFault(Platform::DDrawOp::SetDisplayMode, Platform::DSERR_GENERIC),
    };

    // What follows the opening is placed on the open panel, so it is added
    // to the script then.
    const auto rest = [&] {
        Options* panel = Panel();
        opened = {panel->soundSlider->value,      panel->musicSlider->value,      panel->ambientSlider->value,
                  panel->fullScreenButton->visible, panel->windowedButton->visible, panel->cursorsOnButton->visible,
                  panel->cursorsOffButton->visible};
        beds = Tandry::AmbientSounds::Load("road");
        Tandry::AmbientSet::Start(beds);
        dragFrom = panel->soundSlider->value;
        span = Span(*panel->soundSlider);
        press = ThumbCentre(*panel->soundSlider);
        pressesBeforeDrag = presses();
        musicClick = TrackAt(*panel->musicSlider, 1, 5);
        ambientClick = TrackAt(*panel->ambientSlider, 9, 10);

        // Each part of the drag in its own step, so in its own update.
        script->PressAt(press.x, press.y);
        for (const int dx : moves)
            script->When(next)
                .Run([&] {
                    sfxAtMoves.push_back(app->GetSfxVolume());
                    pressesAtMoves.push_back(presses());
                })
                .MoveTo(press.x + dx, press.y);
        script->When(next)
            .Run([&] {
                sfxAtMoves.push_back(app->GetSfxVolume());
                pressesAtMoves.push_back(presses());
            })
            .ReleaseAt(press.x + moves[2], press.y)
            .When(next)
            .Run([&] {
                const auto all = Sounds().PlaysOf(FileOf("buttonPress"));
                releasePlays.assign(all.begin() + static_cast<std::ptrdiff_t>(pressesBeforeDrag), all.end());
                sfxAfterRelease = app->GetSfxVolume();
                // The beds have faded in by now; from here only the panel moves them.
                bedsBefore = bedVolumes();
            })
            .ClickAt(musicClick.x, musicClick.y)
            .When(next)
            .Run([&] {
                musicAfterClick = app->GetMusicVolume();
                musicSent = dynamic_cast<AppTest::RecordingMusic&>(*app->mMusicInterface).volumes;
            })
            .ClickAt(ambientClick.x, ambientClick.y)
            .When(next)
            .Run([&] { bedsAfter = bedVolumes(); })
            .ClickWidget([this] { return Panel()->cursorsOnButton; })
            .When(next)
            .Run([&] {
                cursorsChoiceAfter = app->mCustomCursorsChoice;
                cursorsOnAfter = Panel()->cursorsOnButton->visible;
                cursorsOffAfter = Panel()->cursorsOffButton->visible;
                calm = LastFrame();
                mark = app->mUpdateCount;
            })
            // Long enough for another frame: the note's place is still the same.
            .When(tenUpdatesOn)
            .Run([&] {
                calmAgain = LastFrame();
                const Options* open = Panel();
                const Tandry::Point at = open->GetAbsPos();
                const Tandry::Rect& note = open->changeModeNote.rect;
                noteOnScreen = Tandry::Rect(at.x + note.x, at.y + note.y, note.width, note.height);
            });
        for (const Platform::DDrawFault& refusal : refusals)
            script->When(next)
                .Run([refusal] { Platform::DDrawRuntime::Get().InjectFailure(refusal); })
                .ClickWidget([this] { return Panel()->fullScreenButton; })
                .When(next)
                .Run([&] { mark = app->mUpdateCount; })
                .When(tenUpdatesOn)
                .Run([&] { noteState(DifferencesIn(calm, LastFrame(), noteOnScreen)); });
        script->When(next)
            .ClickWidget([this] { return Panel()->fullScreenButton; })
            .When(next)
            .Run([&] { noteState(0); })
            .Run([this] { ClickShown(*Panel()->closeButton); })
            .When([this] { return Menu() != nullptr && Menu()->optionsPanel == nullptr; })
            .Run([&] {
                pointerCleared = true;
                testerGone = app->FindDialog(kTesterId) == nullptr;
                finalSfx = app->GetSfxVolume();
                finalMusic = app->GetMusicVolume();
                finalAmbient = app->GetAmbientVolume();
            })
            .CloseWindow();
    };
    OpenThePanel().Run(rest);

    Play();

    // Opened by the menu's button, popped in over 34 updates by 0.03 each.
    ASSERT_FALSE(alphas.empty()) << "the panel never opened";
    std::vector<float> rising;
    for (const float alpha : alphas)
        if (alpha > 0)
            rising.push_back(alpha);
    EXPECT_EQ(rising.size(), 34u);
    EXPECT_EQ(rising.back(), 1.0f);
    float expected = 0;
    for (size_t i = 0; i + 1 < rising.size(); ++i) {
        expected += 0.03f;
        EXPECT_FLOAT_EQ(rising[i], expected) << "update " << i + 1;
    }

    // At the registry's values.
    EXPECT_DOUBLE_EQ(opened.sound, kStoredSfx / 100.0);
    EXPECT_DOUBLE_EQ(opened.music, kStoredMusic / 100.0);
    EXPECT_DOUBLE_EQ(opened.ambient, kStoredAmbient / 100.0);
    EXPECT_TRUE(opened.fullScreenShown);
    EXPECT_FALSE(opened.windowedShown);
    EXPECT_TRUE(opened.cursorsOnShown);
    EXPECT_FALSE(opened.cursorsOffShown);

    // The drag: a new effect volume at each move, no sound until the release.
    ASSERT_GT(span, moves[2]);
    ASSERT_EQ(sfxAtMoves.size(), 4u);
    EXPECT_DOUBLE_EQ(sfxAtMoves[0], kStoredSfx / 100.0) << "the press on the thumb changes nothing";
    for (size_t i = 1; i < sfxAtMoves.size(); ++i) {
        EXPECT_DOUBLE_EQ(sfxAtMoves[i], DraggedValue(dragFrom, span, moves[i - 1])) << "move " << i;
        EXPECT_EQ(pressesAtMoves[i], pressesBeforeDrag) << "move " << i;
    }
    // The release: the button sound once, at the level just set.
    EXPECT_DOUBLE_EQ(sfxAfterRelease, DraggedValue(dragFrom, span, moves[2]));
    ASSERT_EQ(releasePlays.size(), 1u);
    EXPECT_EQ(releasePlays[0].volume, sfxAfterRelease);
    EXPECT_FALSE(releasePlays[0].looping);

    // A click on the music track: the music's volume, reaching the music.
    EXPECT_DOUBLE_EQ(musicAfterClick, musicClick.value);
    ASSERT_FALSE(musicSent.empty());
    EXPECT_DOUBLE_EQ(musicSent.back(), musicClick.value);

    // A click on the ambient track: every playing bed at the new level.
    const std::vector<float> picked = {kWaterVolume, kWindVolume};
    ASSERT_EQ(bedsBefore.size(), picked.size());
    ASSERT_EQ(bedsAfter.size(), picked.size());
    for (size_t i = 0; i < picked.size(); ++i) {
        EXPECT_FLOAT_EQ(static_cast<float>(bedsBefore[i]), picked[i] * (kStoredAmbient / 100.0f)) << i;
        EXPECT_FLOAT_EQ(static_cast<float>(bedsAfter[i]), picked[i] * static_cast<float>(ambientClick.value)) << i;
    }

    // The cursors turned off; the other button shows.
    EXPECT_FALSE(cursorsChoiceAfter);
    EXPECT_FALSE(cursorsOnAfter);
    EXPECT_TRUE(cursorsOffAfter);

    // Refused twice: still windowed, the note drawn where nothing changed
    // before, the buttons as they were. Then full screen for real.
    EXPECT_EQ(DifferencesIn(calm, calmAgain, noteOnScreen), 0) << "the note's place is still";
    ASSERT_EQ(modes.size(), 3u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "exclusive level refused" : "display mode refused");
        EXPECT_TRUE(modes[i].windowed);
        EXPECT_FALSE(modes[i].fullScreenActive);
        EXPECT_TRUE(modes[i].note);
        EXPECT_GT(modes[i].noteDifferences, 0) << "the note is drawn";
        EXPECT_TRUE(modes[i].fullScreenShown);
        EXPECT_FALSE(modes[i].windowedShown);
        EXPECT_EQ(modes[i].storedFullScreen, "0") << "the mode that took is stored, not the one asked for";
    }
    EXPECT_FALSE(modes[2].windowed);
    EXPECT_TRUE(modes[2].fullScreenActive);
    EXPECT_FALSE(modes[2].note);
    EXPECT_FALSE(modes[2].fullScreenShown);
    EXPECT_TRUE(modes[2].windowedShown);
    EXPECT_EQ(modes[2].storedFullScreen, "1");

    // Closed: the menu forgot it, the tester left the application.
    EXPECT_TRUE(pointerCleared);
    EXPECT_TRUE(testerGone);

    // Written by the game's own shutdown, in whole percent, truncated.
    EXPECT_DOUBLE_EQ(finalSfx, sfxAfterRelease);
    EXPECT_DOUBLE_EQ(finalMusic, musicClick.value);
    EXPECT_DOUBLE_EQ(finalAmbient, ambientClick.value);
    EXPECT_EQ(StoredDword("SfxVolume"), static_cast<uint32_t>(std::trunc(finalSfx * 100)));
    EXPECT_EQ(StoredDword("MusicVolume"), static_cast<uint32_t>(std::trunc(finalMusic * 100)));
    EXPECT_EQ(StoredDword("AmbientVolume"), static_cast<uint32_t>(std::trunc(finalAmbient * 100)));
    EXPECT_NE(StoredDword("SfxVolume"), kStoredSfx);
    EXPECT_NE(StoredDword("MusicVolume"), kStoredMusic);
    EXPECT_NE(StoredDword("AmbientVolume"), kStoredAmbient);
    EXPECT_EQ(StoredDword("CustomCursors"), 0u);
    EXPECT_EQ(StoredDword("ScreenMode"), 1u);
}

// The tester hears a switch made anywhere, here by the framework's Alt+Enter;
// the game is then closed with the panel still open.
TEST_F(OptionsRoadTest, AKeyedSwitchReachesThePanelAndClosingTheGameWithItOpenTakesTheTesterOutOnce)
{
    bool open = false;
    bool windowed = true;
    bool note = true;
    bool fullScreenShown = true;
    bool windowedShown = false;
    OpenThePanel()
        .Run([&] {
            open = app->FindDialog(kTesterId) != nullptr;
            for (const auto& [kind, key] : {std::pair{Platform::InputEventKind::KeyDown, Platform::VK_MENU},
                                            std::pair{Platform::InputEventKind::KeyDown, Platform::VK_RETURN},
                                            std::pair{Platform::InputEventKind::KeyUp, Platform::VK_RETURN},
                                            std::pair{Platform::InputEventKind::KeyUp, Platform::VK_MENU}}) {
                Platform::InputEvent event;
                event.kind = kind;
                event.virtualKey = key;
                mPlatform->Windows().Inject(event);
            }
        })
        .When([] { return true; })
        .Run([&] {
            const Options* panel = Panel();
            windowed = app->mIsWindowed;
            note = panel->changeModeFlag;
            fullScreenShown = panel->fullScreenButton->visible;
            windowedShown = panel->windowedButton->visible;
        })
        .CloseWindow();

    Play();

    EXPECT_TRUE(open);
    EXPECT_FALSE(windowed);
    EXPECT_FALSE(note);
    EXPECT_FALSE(fullScreenShown);
    EXPECT_TRUE(windowedShown);
    // Freed once in the teardown: a second delete or a leak fails under the
    // sanitizers. The shutdown still wrote the settings.
    EXPECT_EQ(StoredDword("SfxVolume"), kStoredSfx);
    EXPECT_EQ(StoredDword("CustomCursors"), 1u);
    EXPECT_EQ(StoredDword("ScreenMode"), 1u);
}

} // namespace
