/*
 * Runs the hidden-object board. It loads the deferred paint-element images as its loading tasks,
 * builds its HUD once loaded, and turns clicks into takes or misses on the picture. It answers the
 * messages it subscribes to with a hint spot, a cursor penalty, a pointer push or a win. Each
 * frame, UpdateBoard drives autosave, broadcasts a tick, and advances the hint spots and the push.
 * After a win it counts down to the result dialog and then back to the request's return scene.
 * When the manager removes the board, its widgets go with it and its cached widget pointers are
 * cleared.
 */
#include "game/hog/ISpy.h"

#include "app/TandryAppBase.h"
#include "game/animation/FloatTrLine.h"
#include "game/animation/MoveTowards.h"
#include "game/animation/ProcessList.h"
#include "game/app/GameApp.h"
#include "game/app/ShowBoards.h"
#include "game/app/StartPlace.h"
#include "game/app/GlobalResources.h"
#include "game/hog/GetSettingPoint.h"
#include "game/hog/ItemsLeftText.h"
#include "graphics/context/Graphics.h"
#include "resources/ini/GameIni.h"
#include "resources/ini/LangTable.h"
#include "game/controls/DarkBack.h"
#include "game/controls/GameButtonFactories.h"
#include "game/controls/TGameButton.h"
#include "game/controls/HintWidget.h"
#include "game/controls/TImageWidget.h"
#include "game/controls/ToolTip.h"
#include "game/hog/DeferredImageQueue.h"
#include "game/hog/GameControllerISpy.h"
#include "game/hog/HintSpot.h"
#include "game/hog/HogKindName.h"
#include "game/hog/HogMessageCodes.h"
#include "game/hog/MessageParam.h"
#include "game/hog/TLevel.h"
#include "game/hog/TPaintElement.h"
#include "game/hog/TPicture.h"
#include "game/layouts/GuiLayout.h"
#include "game/layouts/GuiLayoutEntry.h"
#include "game/layouts/SharedLayouts.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/HintState.h"
#include "game/profiles/PlayerInfo.h"
#include "game/profiles/ProfileManager.h"
#include "game/profiles/Scenario.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "game/quest/layers/QstLayerPicture.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/guide/QstTrashDialog.h"
#include "game/quest/guide/QstTutorial.h"
#include "game/quest/guide/QstTutorialStep.h"
#include "game/sound/UiSound.h"
#include "graphics/display/DDImage.h"
#include "platform/Platform.h"
#include "platform/debug/DebugOutput.h"
#include "platform/window/WindowSystem.h"
#include "util/RandomGenerator.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Tandry {

namespace {

constexpr char kHudFolder[] = "DATA/gui/hog_interface/";
constexpr char kTutorialFolder[] = "data\\gui\\tutorial_hog\\";
constexpr int kEscape = 27;
constexpr float kPenaltySeconds = 1.0f;
// A hint runs for 5000 seconds unless ShowHintOn replaces it or its element is taken first.
constexpr float kHintSeconds = 5000.0f;
constexpr float kTipSeconds = 5.0f;
// The push: its length, the room it needs from each edge, its time and the
// circle it draws on the way.
constexpr float kPushReach = 300.0f;
constexpr int kPushRoom = 350;
constexpr float kPushSeconds = 3.0f;
constexpr float kPushRadius = 50.0f;

int CurrentCursorKind()
{
    return gGameApp != nullptr ? gGameApp->mCursorType : 0;
}

// The drawing's settings, read once.
struct DrawSettings {
    uint32_t colour = 0;
    Point itemsLeftAt;
};
// Filled on the first Draw and kept until ResetISpyDrawSettings clears it, so a changed ini is not
// seen before then.
std::optional<DrawSettings> gDrawSettings;

const DrawSettings& ReadDrawSettings()
{
    if (!gDrawSettings) {
        DrawSettings settings;
        // A setting of 0x00336699 has no alpha byte and becomes 0xFF336699; 0x80336699 stays as it
        // is.
        const auto colour = static_cast<uint32_t>(GetGameSettingHex("Game", "Notepad", 0));
        // An alpha byte of 0 reads as opaque.
        settings.colour = colour < 0x1000000u ? colour | 0xFF000000u : colour;
        settings.itemsLeftAt = GetSettingPoint("GameItemsLeftPos", "Game", Point());
        gDrawSettings = settings;
    }
    return *gDrawSettings;
}

// Null when no common controller is found; tutorial code then does nothing, and the hint widget
// gets no hint state.
PlayerInfo* Player()
{
    GameControllerCommon* common = FindGameControllerCommon();
    return common != nullptr ? &common->GetPlayerInfo() : nullptr;
}

} // namespace

// Subscribes to the four hog messages that OnMessage handles. The tooltip is made here but joins
// the board only in OnLoaded.
ISpy::ISpy()
    : GameBase(false, std::string())
    , hudLayout(std::make_unique<GuiLayout>(kHudFolder, true))
{
    tooltip = new ToolTip();
    Subscribe(this, kHogShowHintOn);
    Subscribe(this, kHogPictureComplete);
    Subscribe(this, kHogMiss);
    Subscribe(this, kHogTooManyMisses);
}

// A won picture rebuilds its item list on the way out. The hint spots clear their elements'
// highlights before they are deleted, and any running penalty animator is unlinked and deleted.
ISpy::~ISpy()
{
    tutorial.reset();
    tutorialLayout.reset();
    if (won && picture != nullptr)
        picture->BuildItemList();
    hudLayout.reset();
    // The tooltip waits for OnLoaded to join the board.
    if (tooltip != nullptr && tooltip->parent == nullptr)
        delete tooltip;
    RemoveAllWidgets(true);
    for (const std::unique_ptr<HintSpot>& spot : hintSpots)
        spot->ClearHighlight();
    hintSpots.clear();
    StopPenalty();
}

// Without a picture, only the request is stored. With one, LastScene becomes the hog kind name,
// the picture name and the request's string, and the level gets the request's hog item.
void ISpy::SetLevelSpec(const HogRequest& levelRequest)
{
    request = levelRequest;
    if (picture == nullptr)
        return;
    GetProfileManager().SetValue("Main", "LastScene",
                                 HogKindName() + ":" + picture->GetName() + "," + request.ToString());
    if (TLevel* level = picture->GetLevel())
        level->SetHogItem(request.hogItem);
}

void ISpy::Init()
{
    GameBase::Init();
    wantsLoadingScreen = false;
}

// Music follows the return scene's cluster; it is empty when there is no return scene or the scene
// is not found.
std::string ISpy::GetMusicKey()
{
    if (request.returnScene.empty())
        return std::string();
    QstScene* scene = GetQstGameControllerScene().GetSceneByName(request.returnScene);
    return scene != nullptr ? scene->GetClusterName() : std::string();
}

// Each queued image counts as one loading task, matching the one progress step LoadResources makes
// per image.
int ISpy::LoadingTaskCount()
{
    return GetDeferredImageQueue().Count();
}

void ISpy::LoadResources()
{
    DeferredImageQueue& queue = GetDeferredImageQueue();
    // The count is read again on each pass, so requests appended while loading are loaded too.
    while (queue.Count() != 0) {
        queue.LoadFirst();
        AdvanceLoadingProgress();
    }
}

void ISpy::OnLoaded()
{
    GuiLayout* hud = hudLayout.get();
    PlayerInfo* player = Player();
    hintWidget = new HintWidget(HintWidget::TooltipCall(this, &ISpy::ShowTooltip),
                                player != nullptr ? GetHintState(*player) : nullptr,
                                HintWidget::UseCall(this, &ISpy::RequestHint), hud, "clock_small");
    AddWidget(hintWidget);
    AddWidget(CreateGameButton(hud, kMenuButtonId, "menu/menu_in", "menu/menu_gl", this, L""));
    if (GuiLayoutEntry* frame = hud->FindEntry("interface")) {
        auto* frameWidget = new TImageWidget(frame->image);
        frameWidget->Resize(frame->x, frame->y, 0, 0);
        AddWidget(frameWidget);
    }
    // The HUD layout's inventory slot is hidden on this board.
    hud->SetEntryDrawFlag("inventory/place", false);
    if (picture != nullptr)
        picture->Start();

    // The tutorial is built only while the player has tutorials on and has not yet seen both hog
    // tips. The item tip shows now, and the hint tip later from Take.
    if (player != nullptr && player->showTutorial && !(player->tutorialHogItems && player->tutorialHogHint)) {
        tutorialLayout = std::make_unique<GuiLayout>(kTutorialFolder, true);
        tutorial = std::make_unique<QstTutorial>(this);
        if (!player->tutorialHogItems) {
            ShowTip("03");
            player->tutorialHogItems = true;
        }
    }
    AddWidget(tooltip);
}

// Both arrow and box entries must exist in the tutorial layout, or nothing shows. Tip "03", for
// example, uses entries tut/a_03 and tut/b_03 with text id tut03. The box centre is the entry's
// position plus half its image size, or just the position when it has no image.
void ISpy::ShowTip(const std::string& tip)
{
    GuiLayoutEntry* arrow = tutorialLayout != nullptr ? tutorialLayout->FindEntry("tut/a_" + tip) : nullptr;
    GuiLayoutEntry* box = tutorialLayout != nullptr ? tutorialLayout->FindEntry("tut/b_" + tip) : nullptr;
    if (tutorial == nullptr || arrow == nullptr || box == nullptr)
        return;
    QstTutorialStep step;
    step.textId = "tut" + tip;
    // The box borrows the step's arrow; the tutorial keeps the step.
    step.arrowImage.reset(LoadLayerPicture(std::string(kTutorialFolder) + arrow->name));
    step.arrowX = arrow->x;
    step.arrowY = arrow->y;
    step.boxCenterX = box->x + (box->image != nullptr ? box->image->mWidth / 2 : 0);
    step.boxCenterY = box->y + (box->image != nullptr ? box->image->mHeight / 2 : 0);
    step.timeOut = kTipSeconds;
    tutorial->ShowTip(std::move(step));
}

// Leaves the board not busy and with cursor kind 1, the same state OnFinished sets when a penalty
// ends normally.
void ISpy::OnRemoved()
{
    // The penalty's animator is the only one this board listens to.
    StopPenalty();
    if (picture != nullptr)
        picture->SetStarted(false);
    SetCursorKind(1);
    busy = false;
}

// The tooltip is deleted here only when it never joined the board. The cached pointers are cleared
// after RemoveAllWidgets(true), so none refers to a widget the board no longer holds.
void ISpy::RemovedFromManager(WidgetManager* widgetManager)
{
    GameBase::RemovedFromManager(widgetManager);
    if (tooltip != nullptr && tooltip->parent == nullptr)
        delete tooltip;
    RemoveAllWidgets(true);
    hintWidget = nullptr;
    tooltip = nullptr;
    fader = nullptr;
    pauseWidget = nullptr;
    resumeButton = nullptr;
    pauseButton = nullptr;
    hudWidgets.clear();
}

void ISpy::UpdateBoard(float dt)
{
    if (!HasPicture()) {
        // Once: the switch back waits while a transition runs.
        if (!leftWithoutPicture) {
            leftWithoutPicture = true;
            Platform::OutputDebugText("Hidden-object picture \"" + (picture != nullptr ? picture->GetName() : "") +
                                      "\" has no layers; back to scene \"" + request.returnScene + "\"\n");
            ReturnToScene();
        }
        return;
    }
    // Autosave runs only while this board's level is the controller's current one.
    if (TLevel* level = picture->GetLevel(); level != nullptr && GetGameControllerISpy().CurrentOrNull() == level)
        autosave.Update(dt, HiddenObjectStepUnderWay(won));
    MessageParam tick(dt);
    BroadcastMessage(this, kHogTick, &tick);
    if (hintWidget != nullptr)
        hintWidget->Tick(dt);
    if (tooltip != nullptr)
        tooltip->Update(dt);

    // Spots whose time ran out are erased in place; i only advances past the spots that are kept.
    for (size_t i = 0; i < hintSpots.size();) {
        if (hintSpots[i]->Advance(dt)) {
            ++i;
            continue;
        }
        hintSpots.erase(hintSpots.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (pushRunning)
        StepPush(dt);

    if (!won)
        return;
    // A nonzero winDelay holds back everything after it, and reaching zero opens the result. The
    // leave countdown runs only once OnResultClosed has set leaveRequested and leaveDelay is
    // nonzero.
    if (winDelay != 0.0f) {
        MoveTowards(&winDelay, dt, 0.0f);
        if (winDelay == 0.0f)
            OpenResult();
        return;
    }
    if (leaveRequested && leaveDelay != 0.0f) {
        MoveTowards(&leaveDelay, dt, 0.0f);
        if (leaveDelay == 0.0f)
            ReturnToScene();
    }
}

// The backdrop's click starts the dialog's close, and the dialog is given OnResultClosed as its
// callback. The item passed is the return scene and the first item, for example "garden:key" for
// scene garden and items {key}; it is empty when the request has no items.
void ISpy::OpenResult()
{
    winDelay = 0.0f;
    auto* backdrop = new DarkBack(nullptr, 0);
    const std::string item = request.items.empty() ? std::string() : request.returnScene + ":" + request.items[0];
    auto* dialog = new QstTrashDialog(BoundCall<void()>(this, &ISpy::OnResultClosed), backdrop,
                                      request.items.empty() ? std::string() : item);
    backdrop->clickCall = BoundCall<void()>(dialog, &QstTrashDialog::StartClose);
    AddWidget(backdrop);
    AddWidget(dialog);
}

void ISpy::OnResultClosed()
{
    leaveRequested = true;
}

void ISpy::ReturnToScene()
{
    // Zeroing leaveDelay keeps UpdateBoard's leave branch from calling this a second time.
    leaveDelay = 0.0f;
    // Only a damaged profile gives no scene to go back to.
    if (request.returnScene.empty()) {
        ShowMainMenu();
        return;
    }
    GetScenario().Play(request.returnScene);
}

// A picture with neither scenery nor findables counts as missing, and UpdateBoard then sends the
// player back.
bool ISpy::HasPicture() const
{
    return picture != nullptr && (!picture->GetScenery().empty() || !picture->GetFindables().empty());
}

bool ISpy::IsInLeaveZone(int mouseY) const
{
    // The zone is the lower half of the strip between the notepad's top and the board's bottom.
    // With a height of 768 and a notepad top of 600, (768-600)/2 = 84, so rows 684 and below are
    // in the zone.
    if (won || picture == nullptr)
        return false;
    const int top = picture->GetNotepad().y;
    return mouseY >= height - (height - top) / 2;
}

void ISpy::KeyDown(int key)
{
    if (key == kEscape)
        OnButtonDown(0);
}

void ISpy::MouseLeave()
{
    SetCursorKind(busy ? 2 : 1);
}

// Kind 3 in the leave zone; otherwise 2 while a penalty keeps the board busy, else 1.
void ISpy::MouseMove(int /*mouseX*/, int mouseY)
{
    SetCursorKind(IsInLeaveZone(mouseY) ? 3 : busy ? 2 : 1);
}

void ISpy::SetCursorKind(int kind)
{
    // Calls SetCursorType only when the kind changes, so repeated moves within one zone make no
    // calls.
    if (gGameApp != nullptr && CurrentCursorKind() != kind)
        gGameApp->SetCursorType(kind);
}

void ISpy::MouseDown(int mouseX, int mouseY, int clickCount)
{
    // Only single clicks count. In the leave zone a click returns to the scene before any element
    // is looked at, and a click on empty space or an inactive element is a miss.
    if (picture == nullptr || clickCount != 1)
        return;
    if (IsInLeaveZone(mouseY)) {
        ReturnToScene();
        return;
    }
    TPaintElement* element = picture->FindElementAt(mouseX, mouseY);
    if (element == nullptr || element->inactive) {
        Miss();
        return;
    }
    Take(element);
}

void ISpy::Miss()
{
    PlayUiSoundByName("mouseMiss");
    BroadcastCode(this, kHogMiss);
}

void ISpy::Take(TPaintElement* element)
{
    // The notepad's CountDown result decides whether the picture counts a use of that item text.
    picture->TakeElement(element);
    TNotepad& panel = picture->GetNotepad();
    if (panel.CountDown(element->itemText))
        picture->CountItemUse(element->itemText);
    MessageParam found(element);
    BroadcastMessage(this, kHogItemFound, &found);
    PlayUiSoundByName("trashRemove");
    // Any hint on the taken element ends here, so its highlight does not stay on after the take.
    RemoveSpotsOn(element);

    // With 10 records and 4 still open, 1 - 4/10 = 0.6 > 0.5, so tip 06 shows once, provided the
    // tutorial exists.
    const auto all = static_cast<double>(panel.GetRecords().size());
    PlayerInfo* player = Player();
    if (all > 0 && 1.0 - panel.CountOpen() / all > 0.5 && tutorial != nullptr && player != nullptr &&
        player->showTutorial && !player->tutorialHogHint) {
        ShowTip("06");
        player->tutorialHogHint = true;
    }
}

void ISpy::RemoveSpotsOn(const TPaintElement* element)
{
    for (size_t i = 0; i < hintSpots.size();) {
        if (hintSpots[i]->target != element) {
            ++i;
            continue;
        }
        hintSpots[i]->ClearHighlight();
        hintSpots.erase(hintSpots.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Only broadcasts the request and returns true. The board shows a hint when a kHogShowHintOn
// message reaches OnMessage.
bool ISpy::RequestHint()
{
    BroadcastCode(this, kHogHintRequested);
    return true;
}

void ISpy::ShowTooltip(const std::wstring& text, float seconds)
{
    if (tooltip != nullptr)
        tooltip->Show(text, seconds);
}

void ISpy::OnMessage(int code, TMessenger* /*sender*/, MessageParam* param)
{
    switch (code) {
    case kHogShowHintOn:
        if (param != nullptr && param->element != nullptr)
            ShowHintOn(param->element);
        break;
    case kHogPictureComplete:
        // Counts only for this board's own picture, and only when its level reports complete.
        if (param != nullptr && param->picture == picture && picture != nullptr && picture->GetLevel() != nullptr &&
            picture->GetLevel()->IsComplete())
            Win();
        break;
    case kHogMiss:
        StartPenalty();
        break;
    case kHogTooManyMisses:
        StartPush();
        break;
    default:
        break;
    }
}

void ISpy::ShowHintOn(TPaintElement* element)
{
    // One spot runs at a time: earlier spots clear their highlights and go before the new one
    // starts at the picture area's offset.
    for (const std::unique_ptr<HintSpot>& spot : hintSpots)
        spot->ClearHighlight();
    hintSpots.clear();
    const Rect& area = picture != nullptr ? picture->GetArea() : Rect();
    hintSpots.push_back(std::make_unique<HintSpot>(element, area.x, area.y, kHintSeconds));
}

void ISpy::StartPenalty()
{
    // A new penalty replaces a running one, so only one animator is ever linked. It is a
    // one-second 0-to-1 line with id 0, whose end OnFinished uses to clear busy.
    StopPenalty();
    SetCursorKind(2);
    busy = true;
    penaltyAnimator = new FloatTrLine(0.0f, 1.0f, kPenaltySeconds, 0);
    penaltyAnimator->AddListener(this);
    AddProcess(penaltyAnimator);
}

void ISpy::StopPenalty()
{
    if (penaltyAnimator == nullptr)
        return;
    // Deleted by its owner: the list forgets it, and it tells no one.
    UnlinkProcess(penaltyAnimator);
    delete penaltyAnimator;
    penaltyAnimator = nullptr;
}

void ISpy::OnFinished(FloatTransformer* transformer, int id)
{
    // Only id 0, the penalty's id, ends the busy state; the pointer is cleared without deleting
    // the animator.
    if (id != 0)
        return;
    // The list deletes it after this update.
    if (transformer == penaltyAnimator)
        penaltyAnimator = nullptr;
    SetCursorKind(1);
    busy = false;
}

void ISpy::StartPush()
{
    // Picks a direction whose 300-pixel push stays on the board: each quarter needs 350 pixels of
    // room on both of its sides. On a 1024x768 board with the mouse at 500,200, there is room
    // left, right and down but not up (200 is not above 350), so quarters 0 and 1 qualify. Quarter
    // 0 aims right and down, and quarter 1 left and down.
    if (pushRunning)
        return;
    const int mx = gApplication != nullptr && gApplication->mWidgetManager != nullptr
                       ? gApplication->mWidgetManager->mouseX
                       : 0;
    const int my = gApplication != nullptr && gApplication->mWidgetManager != nullptr
                       ? gApplication->mWidgetManager->mouseY
                       : 0;
    pushProgress = 0.0f;
    pushStart = Point(mx, my);
    pushCurrent = pushStart;
    const bool left = mx > kPushRoom;
    const bool right = mx < width - kPushRoom;
    const bool up = my > kPushRoom;
    const bool down = my < height - kPushRoom;
    int quarters[4];
    int count = 0;
    if (right && down)
        quarters[count++] = 0;
    if (left) {
        if (down)
            quarters[count++] = 1;
        if (up)
            quarters[count++] = 2;
    }
    if (right && up)
        quarters[count++] = 3;
    // Only a board far smaller than the game's screen leaves no room.
    if (count == 0)
        return;
    const int quarter = quarters[RandomGenerator::Global().Next() % count];
    const double angle = quarter * (3.14159265358979 / 2.0) + RandomFloatUpTo(static_cast<float>(3.14159265358979 / 2.0));
    pushTarget = Point(mx + static_cast<int>(kPushReach * std::cos(angle)),
                       my + static_cast<int>(kPushReach * std::sin(angle)));
    pushRunning = true;
}

void ISpy::StepPush(float dt)
{
    // Progress runs from 0 to 1 over 3 seconds. The path is the straight line to the target plus a
    // 50-radius circle turned 2.5 times, aligned with the line. At the end theta is 5 pi, so along
    // is 100 and across is 0, and the pointer lands 100 pixels beyond the target.
    MoveTowards(&pushProgress, dt / kPushSeconds, 1.0f);
    const bool arrived = pushProgress == 1.0f;
    const float dx = static_cast<float>(pushTarget.x - pushStart.x);
    const float dy = static_cast<float>(pushTarget.y - pushStart.y);
    const float length = std::sqrt(dx * dx + dy * dy);
    const float ux = length > 0.0f ? dx / length : 0.0f;
    const float uy = length > 0.0f ? dy / length : 0.0f;
    const float theta = pushProgress * 2.0f * 3.1415927f * 2.5f;
    const float along = kPushRadius * (1.0f - std::cos(theta));
    const float across = kPushRadius * std::sin(theta);
    const Point next(
        static_cast<int>(static_cast<float>(pushStart.x) + pushProgress * dx + along * ux - across * uy),
        static_cast<int>(static_cast<float>(pushStart.y) + pushProgress * dy + across * ux + along * uy));
    // Only the change since the last step is sent, since MovePointer moves the real cursor
    // relative to where it is now.
    if (next.x != pushCurrent.x || next.y != pushCurrent.y) {
        MovePointer(next.x - pushCurrent.x, next.y - pushCurrent.y);
        pushCurrent = next;
    }
    if (arrived)
        pushRunning = false;
}

// Moves the system cursor by a delta scaled from logical to client pixels. An 800x600 game in a
// 1600x1200 client gives a scale of 2, so a step of 3,-1 moves the cursor 6,-2.
void ISpy::MovePointer(int dx, int dy)
{
    Platform::ServiceBundle* platform = Platform::TryGetPlatform();
    if (platform == nullptr || gApplication == nullptr)
        return;
    Platform::WindowSystem& windows = platform->GetWindows();
    // Logical points to window pixels: a scaled full screen keeps the
    // path's shape.
    double scaleX = 1.0;
    double scaleY = 1.0;
    Platform::WinRect client;
    if (gApplication->mMainWindow != nullptr && windows.GetClientRect(gApplication->mMainWindow, client) &&
        gApplication->mWidth > 0 && gApplication->mHeight > 0) {
        scaleX = static_cast<double>(client.right - client.left) / gApplication->mWidth;
        scaleY = static_cast<double>(client.bottom - client.top) / gApplication->mHeight;
    }
    Platform::WinPoint at;
    if (!windows.GetCursorPos(at))
        return;
    at.x += static_cast<int32_t>(std::lround(dx * scaleX));
    at.y += static_cast<int32_t>(std::lround(dy * scaleY));
    windows.SetCursorPos(at);
}

void ISpy::Win()
{
    PlayUiSoundByName("winCheme");
    // The return scene applies the win with its cluster's pool. LastScene then names that scene
    // instead of the level entry written by SetLevelSpec.
    QstGameControllerScene& scenes = GetQstGameControllerScene();
    QstScene* scene = request.returnScene.empty() ? nullptr : scenes.GetSceneByName(request.returnScene);
    if (scene != nullptr)
        scene->ApplyHogWin(request, scenes.GetPool(scene->GetClusterName()));
    GetProfileManager().SetValue("Main", "LastScene", SceneKindName() + ":" + request.returnScene);
    if (TLevel* level = picture->GetLevel()) {
        level->SetStarted(false);
        // A won level is played afresh: what was written while it was
        // played goes with the win.
        level->EraseSavedState();
    }
    // Set before the store check, which passes it to HiddenObjectStepUnderWay; the destructor also
    // reads it.
    won = true;
    // On disk at once, unless the win's group started a sequence: that goes
    // on only once the scene is back, and the file keeps the level until
    // the sequence has ended there.
    if (!HiddenObjectStepUnderWay(won) && StoreGameIfChanged())
        autosave.sinceWrite = 0.0f;
}

// The board's black, left out where the picture's first element replaces
// every pixel before anything reads it (most of the board under an opaque
// backdrop): the fill there would be overwritten unseen. Around it the
// board is filled in bands, each pixel as the whole fill would.
void ISpy::FillBlack(Graphics* g)
{
    g->SetColor(Color(0, 0, 0, 255));
    const float transX = g->mTransX;
    const float transY = g->mTransY;
    const Rect cover = picture != nullptr ? picture->ReplacedArea(*g) : Rect();
    // A fractional translation cannot be turned into whole board coordinates, so the full fill is
    // used then, as it is when nothing is replaced.
    if (cover.width <= 0 || cover.height <= 0 || transX != std::trunc(transX) || transY != std::trunc(transY)) {
        g->FillRect(0, 0, width, height);
        return;
    }
    // In board coordinates, where the whole translation is exact.
    const int dx = static_cast<int>(transX);
    const int dy = static_cast<int>(transY);
    // A 1024x768 board with cover 100,50 800x600 and no translation gives a top band 0..50, a
    // bottom band 650..768, and left 0..100 and right 900..1024 over rows 50..650.
    const Rect inside =
        Rect::Intersection(Rect(cover.x - dx, cover.y - dy, cover.width, cover.height), Rect(0, 0, width, height));
    if (inside.width <= 0 || inside.height <= 0) {
        g->FillRect(0, 0, width, height);
        return;
    }
    const auto fill = [g](int left, int top, int across, int down) {
        if (across > 0 && down > 0)
            g->FillRect(left, top, across, down);
    };
    fill(0, 0, width, inside.y);
    fill(0, inside.y + inside.height, width, height - (inside.y + inside.height));
    fill(0, inside.y, inside.x, inside.height);
    fill(inside.x + inside.width, inside.y, width - (inside.x + inside.width), inside.height);
}

void ISpy::Draw(Graphics* g)
{
    // Layers in order: black, picture, hint effects clipped to the picture area, HUD, notepad,
    // then the items-left text.
    FillBlack(g);
    if (picture != nullptr) {
        picture->Draw(g);
        const Rect& area = picture->GetArea();
        g->PushState();
        g->ClipRect(area.x, area.y, area.width, area.height);
        for (const std::unique_ptr<HintSpot>& spot : hintSpots)
            spot->DrawEffect(g);
        g->PopState();
    }
    if (hudLayout != nullptr)
        hudLayout->Draw(g);
    if (picture == nullptr)
        return;
    picture->GetNotepad().Draw(g);

    const DrawSettings& settings = ReadDrawSettings();
    g->SetColor(Color(settings.colour));
    g->SetFont(FONT_CORBEL);
    // The board's own level: asking the controller for its current one
    // would take the scene's place during the way back.
    const TLevel* level = picture->GetLevel();
    const std::wstring text = FormatItemsLeft(GetLangString("GameItemsLeft", GetLangTable(), L"Interface"),
                                              level != nullptr ? level->CountOpenRecords() : 0);
    g->DrawStringJustified(text, settings.itemsLeftAt.x, settings.itemsLeftAt.y, 120, 0);
}

// Makes the next Draw read the notepad colour and the items-left position from the ini again.
void ResetISpyDrawSettings()
{
    gDrawSettings.reset();
}

void ISpy::OnButtonDown(int id)
{
    // Ids other than the menu button's do nothing.
    if (id == kMenuButtonId)
        OpenInGameMenu();
}

} // namespace Tandry
