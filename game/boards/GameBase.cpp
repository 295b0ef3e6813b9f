/*
 * Holds the machinery shared by play boards. Pausing combines the user's pause with the
 * application losing focus. A fader covers restarts. A won or left level ends exactly once. The
 * in-game menu and the options open over a dark backdrop. Init creates the pause widget and the
 * fader that later steps rely on. OnLoaded builds the interface and, unless started is set, runs
 * one pause cycle and then OnStart. The fader is a child of the board, but it is also linked into
 * the manager's top-level list so that it covers the other top-level widgets.
 */
#include "game/boards/GameBase.h"

#include "app/TandryAppBase.h"
#include "game/app/GameApp.h"
#include "game/app/ShowBoards.h"
#include "game/boards/FaderBoard.h"
#include "game/boards/InGameMenu.h"
#include "game/boards/Options.h"
#include "game/boards/PauseAware.h"
#include "game/controls/DarkBack.h"
#include "game/controls/PauseWidget.h"
#include "game/controls/PopInPanel.h"
#include "game/layouts/GuiLayout.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/Scenario.h"
#include "game/sound/UiSound.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <utility>

namespace Tandry {

namespace {

constexpr int kFaderTopZOrder = 80;
constexpr int kHudZOrder = 10;
constexpr int kOverlayZOrder = 5;
constexpr int kFocusLossOverlayZOrder = 30;

// The manager's list holds the fader without becoming its parent: the
// board stays its owner and parent. Placed as the manager places a child.
void LinkTopLevel(WidgetManager* widgetManager, Widget* widget)
{
    auto& list = widgetManager->children;
    // An already linked widget is left alone, so linking twice never duplicates it.
    if (std::find(list.begin(), list.end(), widget) != list.end())
        return;
    auto position = list.begin();
    // The widget goes after every entry of equal or lower z-order; for example, z-orders 0, 80 and
    // 90 with the fader at 80 place it between 80 and 90.
    while (position != list.end() && (*position)->zOrder <= widget->zOrder)
        ++position;
    list.insert(position, widget);
    widgetManager->MarkDirty();
}

// Keeps a running update walk of the manager on the next widget.
void UnlinkTopLevel(WidgetManager* widgetManager, Widget* widget)
{
    auto& list = widgetManager->children;
    const auto position = std::find(list.begin(), list.end(), widget);
    if (position == list.end())
        return;
    // If the manager's update walk points at the widget, the walk is stepped to the next widget
    // and flagged before the erase, which would otherwise leave the iterator dangling.
    if (position == widgetManager->updateIterator) {
        ++widgetManager->updateIterator;
        widgetManager->updateIteratorModified = true;
    }
    list.erase(position);
    widgetManager->MarkDirty();
}

} // namespace

GameBase::GameBase(bool wantsLoading, std::string level) : BaseBoard(wantsLoading), levelName(std::move(level))
{
}

GameBase::~GameBase()
{
    RemoveAllWidgets(true);
}

void GameBase::OnPaused() {}

void GameBase::OnUnpaused() {}

void GameBase::OnStart() {}

void GameBase::Init()
{
    pauseWidget = new PauseWidget();
    pauseWidget->Resize(0, 0, width, height);
    pauseWidget->SetVisible(false);
    AddWidget(pauseWidget);
    // A board built while the application lacks focus starts paused.
    applicationInactive = gApplication != nullptr && !gApplication->mActive;
    SetPaused(pausedByUser);
    fader = new FaderBoard();
    fader->Resize(0, 0, width, height);
    AddWidget(fader);
    // A loading screen is wanted only while the layout still has pending images.
    wantsLoadingScreen = LoadingTaskCount() > 0;
}

int GameBase::LoadingTaskCount()
{
    return layout != nullptr ? layout->PendingImageCount() : 0;
}

void GameBase::LoadResources()
{
    // The count is taken once, and each image loaded advances the progress by one step.
    for (int i = LoadingTaskCount(); i > 0 && layout != nullptr; --i) {
        layout->LoadFirstPendingImage();
        AdvanceLoadingProgress();
    }
}

void GameBase::OnLoaded()
{
    BuildInterface();
    if (started)
        return;
    // The pause-aware object, the buttons and the overlay are brought to the current state; if
    // focus is lost, the board stays paused after the second call.
    SetPaused(true);
    SetPaused(false);
    OnStart();
}

void GameBase::Pause()
{
    applicationInactive = true;
    SetPaused(pausedByUser);
}

void GameBase::Resume()
{
    applicationInactive = false;
    SetPaused(pausedByUser);
}

void GameBase::SetPaused(bool byUser)
{
    pausedByUser = byUser;
    // For example, losing focus pauses an unpaused game, and regaining it unpauses only if the
    // user had not paused.
    const bool nowPaused = byUser || applicationInactive;
    if (nowPaused != paused) {
        paused = nowPaused;
        if (pauseAware != nullptr)
            pauseAware->SetPauseState(paused);
        if (paused)
            OnPaused();
        else
            OnUnpaused();
    }
    // Processes stop while paused, because BaseBoard::Update runs them only when active is set.
    // The state is reapplied even when it did not change.
    active = !paused;
    ApplyPauseState();
}

void GameBase::ApplyPauseState()
{
    if (pauseButton != nullptr)
        pauseButton->SetVisible(!paused);
    if (resumeButton != nullptr)
        resumeButton->SetVisible(paused);
    if (pauseWidget == nullptr)
        return;
    // The overlay shows only while playing, so a won level or a running restart shows none.
    const bool show = playing && paused;
    pauseWidget->SetShown(show, applicationInactive);
    if (!show)
        return;
    // Taken out and put back, so that the lists are sorted by the new z-orders.
    pauseWidget->zOrder = applicationInactive ? kFocusLossOverlayZOrder : kOverlayZOrder;
    RemoveWidget(pauseWidget);
    AddWidget(pauseWidget);
    for (Widget* hud : hudWidgets) {
        RemoveWidget(hud);
        hud->zOrder = kHudZOrder;
        AddWidget(hud);
    }
}

void GameBase::AddHudWidget(Widget* widget)
{
    hudWidgets.push_back(widget);
    AddWidget(widget);
}

void GameBase::StartFade(BoundCall<void()> onCovered, BoundCall<void()> onUncovered)
{
    if (fader == nullptr)
        return;
    // The fader is raised to z-order 80 only the first time; later fades just reset its calls and
    // state.
    if (fader->zOrder != kFaderTopZOrder) {
        RemoveWidget(fader);
        fader->zOrder = kFaderTopZOrder;
        AddWidget(fader);
        // Its place among the manager's top-level widgets follows the new z-order too.
        if (manager != nullptr) {
            UnlinkTopLevel(manager, fader);
            LinkTopLevel(manager, fader);
        }
    }
    fader->coveredCall = onCovered;
    fader->uncoveredCall = onUncovered;
    // A fade started during another one restarts from clear and replaces the pending calls.
    fader->state = FaderBoard::kDarkening;
    fader->alpha = 0;
    fader->time = 0.0f;
}

void GameBase::OnButtonClick(int id)
{
    switch (id) {
    case kResumeButtonId:
        SetPaused(false);
        break;
    case kPauseButtonId:
        SetPaused(true);
        break;
    case kRestartButtonId:
        // Playing is cleared and the board paused before darkening, so no pause overlay shows
        // during the restart.
        playing = false;
        SetPaused(true);
        StartFade(BoundCall<void()>(this, &GameBase::RestartCovered),
                  BoundCall<void()>(this, &GameBase::RestartUncovered));
        break;
    default:
        break;
    }
}

void GameBase::RestartCovered()
{
    // A board without a pause-aware object has no time to reset.
    if (pauseAware != nullptr)
        pauseAware->ResetTime();
    OnLevelLeft();
}

void GameBase::RestartUncovered()
{
    playing = true;
    // This runs once the screen is clear again; levelEnded is cleared so the next win or leave
    // counts.
    SetPaused(false);
    levelEnded = false;
}

void GameBase::LevelWon()
{
    // Win and leave are one-shot until a restart clears levelEnded.
    if (levelEnded)
        return;
    levelEnded = true;
    PlayUiSound(kUiSoundLevelWon);
    playing = false;
    SetPaused(true);
    // Without a current level there is nothing to mark.
    if (LevelBase* level = GetGameControllerCommon().GetCurrentLevel())
        GetScenario().MarkLevelDone(level->name);
}

void GameBase::LevelLeft()
{
    if (levelEnded)
        return;
    levelEnded = true;
    PlayUiSound(kUiSoundLevelLeft);
    // Unlike a win, leaving does not pause the board.
    OnLevelLeft();
    playing = false;
}

void GameBase::AddedToManager(WidgetManager* widgetManager)
{
    BaseBoard::AddedToManager(widgetManager);
    // The fader joins the manager's top-level list only after the base class has been added.
    if (fader != nullptr)
        LinkTopLevel(widgetManager, fader);
}

void GameBase::RemovedFromManager(WidgetManager* widgetManager)
{
    BaseBoard::RemovedFromManager(widgetManager);
    if (fader != nullptr)
        UnlinkTopLevel(widgetManager, fader);
}

void GameBase::OpenInGameMenu()
{
    GameControllerCommon* controllers = FindGameControllerCommon();
    auto* backdrop = new DarkBack(nullptr, BackdropTag());
    auto* menu = new InGameMenu(BoundCall<void()>(this, &GameBase::OpenOptions),
                                controllers != nullptr ? controllers->inGameMenuLayout : nullptr,
                                BoundCall<void()>(this, &GameBase::ShowMainMenuFromMenu), backdrop);
    // A click on the backdrop closes the menu.
    backdrop->clickCall = BoundCall<void()>(static_cast<PopInPanel*>(menu), &PopInPanel::Close);
    AddOverBackdrop(backdrop, menu, kMenuZOrder);
}

void GameBase::OpenOptions()
{
    GameControllerCommon* controllers = FindGameControllerCommon();
    auto* backdrop = new DarkBack(nullptr, BackdropTag());
    auto* panel = new Options(controllers != nullptr ? controllers->optionsLayout : nullptr, backdrop);
    backdrop->clickCall = BoundCall<void()>(static_cast<PopInPanel*>(panel), &PopInPanel::Close);
    AddOverBackdrop(backdrop, panel, kMenuZOrder);
}

void GameBase::AddOverBackdrop(DarkBack* backdrop, Widget* panel, int panelZOrder)
{
    backdrop->zOrder = panelZOrder;
    panel->zOrder = panelZOrder;
    AddWidget(backdrop);
    AddWidget(panel);
}

std::intptr_t GameBase::BackdropTag() const
{
    // Play boards tag their backdrops with 0.
    return 0;
}

void GameBase::ShowMainMenuFromMenu()
{
    ShowMainMenu();
}

} // namespace Tandry
