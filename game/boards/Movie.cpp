/*
 * Plays one movie file in a FlashWidget over a black board, with skip and fast buttons from
 * "data/gui/movie/", subtitles and ambient sound. The movie drives the board through
 * OnFlashCommand: "next" shows a subtitle line, and UpdateBoard sets the movie variable "myPlay"
 * once its reading time has run out; "sound" and "ambient" play sounds. "end", the skip button or
 * the escape key call End, which runs once and picks the next board. Holding the mouse or the fast
 * button runs subtitles four times faster and fades in a pulsing picture.
 */
#include "game/boards/Movie.h"

#include "app/TandryAppBase.h"
#include "audio/SoundBank.h"
#include "game/animation/MoveTowards.h"
#include "game/app/GlobalResources.h"
#include "game/app/ShellConstants.h"
#include "game/app/ShowBoards.h"
#include "game/boards/GameAutosave.h"
#include "game/controls/GameButtonFactories.h"
#include "game/controls/ReadingTime.h"
#include "game/controls/TGameButton.h"
#include "game/layouts/GuiLayout.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/Scenario.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "game/sound/AmbientSet.h"
#include "game/sound/AmbientSounds.h"
#include "game/sound/UiSound.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "resources/ini/GameIni.h"
#include "resources/ini/LangTable.h"
#include "util/Format.h"
#include "util/StringUtils.h"
#include "widgets/FlashWidget.h"

#include <cmath>
#include <numbers>

namespace Tandry {

namespace {

constexpr int kMovieEscapeKey = 27;
constexpr float kMovieFastFactor = 4.0f;
constexpr int kMovieBarHeight = 10;
constexpr int kMovieFastImageTop = 20;

std::wstring MovieInterfaceText(const std::string& key)
{
    return GetLangString(key, GetLangTable(), L"Interface");
}

TGameButton* MakeMovieButton(GuiLayout* layout, ButtonListener* listener, int id, const std::string& normalEntry,
                        const std::string& overEntry, const std::string& labelKey)
{
    TGameButton* button = CreateGameButton(layout, id, normalEntry, overEntry, listener, MovieInterfaceText(labelKey));
    button->SetFont(FONT_BUTTON);
    button->SetColor(ButtonWidget::kLabelColor, UiLightColor);
    button->SetColor(ButtonWidget::kLabelOverColor, UiLightColor);
    button->clickEvenIfNotOver = true;
    return button;
}

} // namespace

Movie::Movie(const std::string& name)
    : GameBase(false, name), movieFile("res\\movies\\" + name + ".dat"), subtitleRect(SubtitleRect())
{
    // With the setting at 1, game.ini and sounds.ini are read again, the UI sound bank being
    // released before its document is reloaded.
    if (GetGameSettingInt("ReloadSoundsBeforeMovie", "Game", -1, 0) == 1) {
        gGameIni.Clear();
        gGameIni.Load("res\\game.ini");
        SoundBank& bank = GetUiSoundBank();
        bank.Release();
        NarrowIniDocument::Load("res\\sounds.ini", bank.document);
    }
    // Optional: without the picture, DrawOverlay draws no fast indicator.
    if (gApplication != nullptr)
        fastImage.reset(gApplication->LoadImageFile("data\\images\\fast", true));
    movieLayout = std::make_unique<GuiLayout>("data/gui/movie/", true);
}

Movie::~Movie()
{
    AmbientSounds::Release(ambientA);
    AmbientSounds::Release(ambientB);
    // Taken out of the tree here, in the body, before the flashWidget member itself is destroyed
    // after the destructor returns.
    if (flashWidget != nullptr)
        RemoveWidget(flashWidget.get());
}

Rect Movie::SubtitleRect()
{
    const IniRect read = GetGameSettingRect("MovieTextRect", "Game", IniRect{});
    return Rect(read.x, read.y, read.width, read.height);
}

void Movie::Init()
{
    GameBase::Init();
    flashWidget = std::make_unique<FlashWidget>(this);
    // Centered on the board: half the spare width and height on each side.
    flashWidget->Resize((width - kMovieWidth) / 2, (height - kMovieHeight) / 2, kMovieWidth, kMovieHeight);
    flashWidget->mouseVisible = false;
    AddWidget(flashWidget.get());
    flashWidget->StartMovie(movieFile);
    // The pressed pictures stay hidden; the fast button uses its idle picture for both states, so
    // hovering does not change it.
    movieLayout->SetEntryDrawFlag("skip/skip_pr", false);
    movieLayout->SetEntryDrawFlag("fast/fast_pr", false);
    AddHudWidget(MakeMovieButton(movieLayout.get(), this, kSkipId, "skip/skip_in", "skip/skip_ac", "MovieSkip"));
    AddHudWidget(MakeMovieButton(movieLayout.get(), this, kFastId, "fast/fast_in", "fast/fast_in", "MovieFast"));
}

std::string Movie::GetName()
{
    return "Movie";
}

std::string Movie::GetMusicKey()
{
    return musicKey;
}

void Movie::OnShown()
{
    // shown gates the ambient starts: AddedToManager and SwitchAmbient start sound only after
    // OnShown.
    shown = true;
    AmbientSet* current = CurrentAmbientSet();
    if (current != nullptr) {
        AmbientSet::Start(current);
        AmbientSet::Preload(current);
    }
}

void Movie::AddedToManager(WidgetManager* widgetManager)
{
    GameBase::AddedToManager(widgetManager);
    if (shown)
        AmbientSet::Start(CurrentAmbientSet());
}

void Movie::RemovedFromManager(WidgetManager* widgetManager)
{
    GameBase::RemovedFromManager(widgetManager);
    AmbientSet::Stop(CurrentAmbientSet());
}

void Movie::UpdateBoard(float dt)
{
    // The subtitle's reading time stands still while the widget holds the
    // movie (the focus has gone): running on, it would take the line off
    // under the pause overlay and let the movie move on past it at the
    // resume. The widget's own pause follows the focus at every update,
    // whichever board was current when the focus went or came back.
    if (flashWidget == nullptr || flashWidget->pauseCount == 0) {
        // Fast mode drains the reading time four times faster; when it reaches 0 while a line is
        // waiting, "myPlay" is set once and subtitleWaiting cleared.
        const float speed = fast ? kMovieFastFactor : 1.0f;
        if (MoveTowards(&subtitleTimeLeft, speed * dt, 0.0f) && subtitleWaiting) {
            subtitleWaiting = false;
            if (flashWidget != nullptr)
                flashWidget->SetVariable("myPlay", "1");
        }
    }
    AmbientSet::Update(ambientA, dt);
    AmbientSet::Update(ambientB, dt);
    // fastLevel goes from 0 to 1 in 0.25 s when fast starts and back when it stops; the phase runs
    // at 2 per second while any of it shows and resets to 0 once fully off, so each fade-in starts
    // the pulse at its low point.
    MoveTowards(&fastLevel, kMovieFastFactor * dt, fast ? 1.0f : 0.0f);
    if (fastLevel == 0.0f)
        fastPhase = 0.0f;
    else
        fastPhase += 2.0f * dt;
}

void Movie::Draw(Graphics* g)
{
    g->SetColor(Color(0, 0, 0, 255));
    g->FillRect(0, 0, width, height);
    movieLayout->Draw(g);
}

void Movie::DrawOverlay(Graphics* g)
{
    // A 10-pixel black bar starting on the movie's last row; without the widget it sits at the
    // top.
    const int barTop = flashWidget != nullptr ? flashWidget->y + flashWidget->height - 1 : 0;
    g->SetColor(Color(0, 0, 0, 255));
    g->FillRect(0, barTop, width, kMovieBarHeight);

    if (subtitleTimeLeft > 0.0f && subtitleRect.width >= 0 && subtitleRect.height >= 0) {
        g->SetColor(Color::White);
        g->SetFont(FONT_CORBEL);
        g->DrawStringWrapped(subtitleText, subtitleRect, -1, -1);
    }

    if (fastImage != nullptr) {
        // One pulse per second between 0.6 (phase 0) and 1.0 (phase 0.5), scaled by fastLevel, so
        // the picture is invisible when not fast.
        const float pulse = (0.5f - std::cos(fastPhase * std::numbers::pi_v<float>) * 0.5f) * 0.4f + 0.6f;
        g->SetColorizeImages(true);
        g->SetColor(Color::White.WithAlpha(pulse * fastLevel));
        g->DrawImage(fastImage.get(), (width - fastImage->mWidth) / 2, kMovieFastImageTop);
        g->SetColorizeImages(false);
    }
}

void Movie::SetFast(bool on)
{
    fast = on;
    if (flashWidget != nullptr)
        flashWidget->SetVariable("_root.speed", on ? "fast" : "normal");
}

void Movie::MouseDown(int /*mouseX*/, int /*mouseY*/, int /*button*/, int /*clickCount*/)
{
    // Holding a mouse button on the board runs the movie fast until it is released.
    SetFast(true);
}

void Movie::MouseUp(int /*mouseX*/, int /*mouseY*/, int /*button*/, int /*clickCount*/)
{
    SetFast(false);
}

void Movie::OnButtonDown(int id)
{
    // Fast turns on at the press and off at the click handled in OnButtonClick.
    if (id == kFastId)
        SetFast(true);
}

void Movie::OnButtonClick(int id)
{
    // The base class sees every click first.
    GameBase::OnButtonClick(id);
    if (id == kSkipId)
        End();
    else if (id == kFastId)
        SetFast(false);
}

void Movie::KeyDown(int key)
{
    if (key == kMovieEscapeKey)
        End();
}

void Movie::OnMovieStopped(int /*id*/) {}

void Movie::OnFlashCommand(int /*id*/, const std::string& command, const std::string& arguments)
{
    // After End, further movie commands are ignored.
    if (ended)
        return;
    if (command == "next") {
        subtitleNumber = ParseLeadingInt(arguments);
        // The key joins the level and the number: level "mov_03" with arguments "4" looks up
        // "mov_03.text4" in the "Movie" section.
        const std::string key = FormatString("%s.text%d", levelName.c_str(), subtitleNumber);
        subtitleText = GetLangString(key, GetLangTable(), L"Movie");
        subtitleTimeLeft = ReadingTime(subtitleText);
        subtitleWaiting = true;
    } else if (command == "sound") {
        PlayUiSoundByName(arguments);
    } else if (command == "ambient") {
        SwitchAmbient(arguments);
    } else if (command == "end") {
        End();
    }
}

void Movie::SwitchAmbient(const std::string& name)
{
    AmbientSet* newSet = nullptr;
    // Two slots alternate: the slot not used last is released and reloaded, and the set in the
    // other slot is stopped but kept until the next switch. Before the board is shown the new set
    // is only loaded, not started here.
    if (ambientToggle) {
        ambientToggle = false;
        AmbientSet::Stop(ambientB);
        AmbientSounds::Release(ambientA);
        ambientA = newSet = AmbientSounds::Load(name);
    } else {
        ambientToggle = true;
        AmbientSet::Stop(ambientA);
        AmbientSounds::Release(ambientB);
        ambientB = newSet = AmbientSounds::Load(name);
    }
    if (shown) {
        AmbientSet::Preload(newSet);
        AmbientSet::Start(newSet);
    }
}

void Movie::End()
{
    // Runs once; later skip, escape or end calls do nothing.
    if (ended)
        return;
    ended = true;
    // The "mov_22" movie marks the game complete and goes to the credits; "final" returns to the
    // menu.
    if (levelName == "mov_22") {
        GetGameControllerCommon().GetPlayerInfo().gameComplete = true;
        // On disk at once: a player who leaves during the credits has
        // finished the game.
        StoreGameIfChanged();
        ShowCredits();
        return;
    }
    if (levelName == "final") {
        ShowMainMenu();
        return;
    }
    // A damaged profile may resume a movie without its request: a scene
    // without a name would only end in a file error.
    if (request.nextScene.empty()) {
        ShowMainMenu();
        return;
    }
    GetScenario().Play(request.nextScene);
    // The group actions run only when both the group and its scene are named and the scene is
    // found, after the next scene has been played.
    if (request.doneGroup.empty() || request.groupScene.empty())
        return;
    QstScene* scene = GetQstGameControllerScene().GetSceneByName(request.groupScene);
    if (scene != nullptr)
        scene->RunActionsGroup(request.item, request.doneGroup, true, true);
}

} // namespace Tandry
