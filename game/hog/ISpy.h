// The hidden-object board: one picture of a level to search, its items-to-find
// panel, the hint compass, the menu button and a bottom strip that leaves the
// level. It talks to the picture, the level and its miss statistics over the
// message bus: it sends the frame tick, finds and misses, and answers hints,
// misses (a red cursor for a second), too many misses (the pointer is pushed
// along a circling path) and the picture's completion (the win handed to the
// quest scene, the prize shown, then back to the scene). What the player
// finds is written to the profile soon after, as on the quest board.
#pragma once

#include "game/animation/FloatTransformerListener.h"
#include "game/boards/GameAutosave.h"
#include "game/boards/GameBase.h"
#include "game/hog/HogRequest.h"
#include "game/hog/TMessenger.h"
#include "game/hog/TStatistic.h"
#include "graphics/types/Point.h"

#include <memory>
#include <string>
#include <vector>

class FloatTrLine;

namespace Tandry {

class DarkBack;
class GuiLayout;
class HintSpot;
class HintWidget;
class QstTutorial;
class TPicture;
class TPaintElement;
class ToolTip;

class ISpy : public GameBase, public TMessenger, public FloatTransformerListener {
public:
    static constexpr int kMenuButtonId = 1;
    // Seconds after the win before the prize shows, and after its dialog
    // closes before the board leaves.
    static constexpr float kWinDelay = 2.0f;
    static constexpr float kLeaveDelay = 0.1f;

    // The HUD layout with its pictures, the tooltip, the statistics, then the
    // board's subscriptions.
    ISpy();
    ~ISpy() override;
    ISpy(const ISpy&) = delete;
    ISpy& operator=(const ISpy&) = delete;

    // The request kept; [Main] "LastScene" becomes the resume value; the
    // level takes the hog item (a new one restarts it).
    void SetLevelSpec(const HogRequest& request);

    void Init() override;
    std::string GetName() override { return "HOG"; }
    // The return scene's cluster; empty without one.
    std::string GetMusicKey() override;
    // The level's queued pictures, one task each.
    int LoadingTaskCount() override;
    void LoadResources() override;
    void OnLoaded() override;
    void OnRemoved() override;
    void UpdateBoard(float dt) override;
    void BuildInterface() override {}
    void OnPaused() override {}
    void OnUnpaused() override {}
    void OnStart() override {}
    void OnLevelLeft() override {}
    // After the base, every child is removed and deleted.
    void RemovedFromManager(WidgetManager* widgetManager) override;

    void Draw(Graphics* g) override;
    // Esc forwards to button 0, which no control has.
    void KeyDown(int key) override;
    void MouseLeave() override;
    void MouseMove(int mouseX, int mouseY) override;
    using GameBase::MouseDown;
    void MouseDown(int mouseX, int mouseY, int clickCount) override;

    // The menu opens on the press of button 1.
    void OnButtonDown(int id) override;
    using GameBase::OnButtonDown;
    void OnMessage(int code, TMessenger* sender, MessageParam* param) override;
    void OnFinished(FloatTransformer* transformer, int id) override;

    // The compass's use: code 37; the charge is spent on every use.
    bool RequestHint();
    void ShowTooltip(const std::wstring& text, float seconds);
    // y ≥ H − (H − T) / 2, T the panel's top, before the win.
    bool IsInLeaveZone(int mouseY) const;
    // A picture without a single layer (its folder or its "layers.ini" is
    // missing) has nothing to show or to find.
    bool HasPicture() const;

    // Set by the starter before the switch; not owned.
    TPicture* picture = nullptr;
    bool busy = false;
    bool won = false;
    float winDelay = kWinDelay;
    bool leaveRequested = false;
    float leaveDelay = kLeaveDelay;
    // Set when the board went back for want of a picture.
    bool leftWithoutPicture = false;
    // Held while it runs; the process list owns it.
    FloatTrLine* penaltyAnimator = nullptr;
    std::unique_ptr<GuiLayout> hudLayout;
    TStatistic statistics;
    // Children.
    HintWidget* hintWidget = nullptr;
    ToolTip* tooltip = nullptr;
    bool pushRunning = false;
    Point pushStart;
    Point pushCurrent;
    Point pushTarget;
    float pushProgress = 0.0f;
    std::unique_ptr<GuiLayout> tutorialLayout;
    std::unique_ptr<QstTutorial> tutorial;
    std::vector<std::unique_ptr<HintSpot>> hintSpots;
    HogRequest request;
    // Driven while the board's level is the current one: the finds reach the
    // file within about a second, the win once the sequences its group
    // started have ended.
    GameAutosave autosave;

private:
    // The black under everything, less what the picture replaces unseen.
    void FillBlack(Graphics* g);
    void Miss();
    void Take(TPaintElement* element);
    void StartPenalty();
    void StopPenalty();
    void StartPush();
    void StepPush(float dt);
    // Moves the system pointer by the logical step, in window pixels.
    void MovePointer(int dx, int dy);
    void ShowHintOn(TPaintElement* element);
    void RemoveSpotsOn(const TPaintElement* element);
    void Win();
    void OpenResult();
    void ReturnToScene();
    void OnResultClosed();
    void ShowTip(const std::string& tip);
    // Cursor kind only when it differs from the shown one.
    static void SetCursorKind(int kind);
};

// [Game] "Notepad" and "GameItemsLeftPos" of the board's drawing are read
// once; tests read them again after this.
void ResetISpyDrawSettings();

} // namespace Tandry
