#include "game/boards/GameBoard.h"

#include "game/animation/MoveTowards.h"
#include "game/app/GameApp.h"
#include "game/app/ShowBoards.h"
#include "game/boards/Options.h"
#include "game/boards/OptionsBoardFunc.h"
#include "game/controls/Avatar.h"
#include "game/controls/DarkBack.h"
#include "game/controls/GameButtonFactories.h"
#include "game/controls/GameProgress.h"
#include "game/controls/HintWidget.h"
#include "game/controls/MessageBubble.h"
#include "game/controls/TGameButton.h"
#include "game/controls/TImageWidget.h"
#include "game/controls/ToolTip.h"
#include "game/hog/GameControllerISpy.h"
#include "game/layouts/GuiLayout.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/HintState.h"
#include "game/profiles/ProfileManager.h"
#include "game/profiles/Scenario.h"
#include "game/quest/field/QstField.h"
#include "game/quest/guide/QstBook.h"
#include "game/quest/guide/QstBookButton.h"
#include "game/quest/guide/QstTutorial.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/pool/QstPoolExtBoard.h"
#include "game/quest/pool/QstPoolItemDrag.h"
#include "game/quest/pool/QstPoolWidget.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "game/quest/scene/QstScene.h"
#include "game/sound/AmbientSet.h"
#include "game/sound/UiSound.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "widgets/WidgetFlag.h"
#include "widgets/WidgetFlagState.h"
#include "widgets/WidgetManager.h"

#include <cmath>

namespace Tandry {

namespace {

constexpr int kReloadTextsKey = 116; // F5
// How far the inventory bar slides; the pool's own measure.
constexpr int kPoolSlideDistance = 100;
constexpr int kArrowCursor = 1;

Color SceneTint(float fade)
{
    return Color(255, 255, 255, static_cast<int>(std::trunc(fade * 255.0f)));
}

} // namespace

GameBoard::GameBoard(const std::string& level)
    : GameBase(true, level), tooltip(new ToolTip()), bubble(new MessageBubble()), avatar(new Avatar()),
      sharedWidgets(std::make_unique<std::list<Widget*>>())
{
    // A still scene changes in a few small places each frame: its flames,
    // the tutorial's arrow, the hint's charge.
    redrawsAroundChanges = true;
}

GameBoard::~GameBoard()
{
    if (scene != nullptr) {
        // A later board of the same scene has wired it to its own widgets.
        if (scene->GetPortrait() == avatar) {
            scene->SetPortrait(nullptr);
            scene->SetBubbleCall({});
            scene->SetBookCall({});
            scene->SetBackdropTag(0);
        }
        RemoveWidget(scene);
    }
    // Made with the board, so they go with it whether or not it was built.
    for (Widget* own : {static_cast<Widget*>(tooltip), static_cast<Widget*>(bubble), static_cast<Widget*>(avatar)}) {
        RemoveWidget(own);
        delete own;
    }
    hudWidgets.clear();
    RemoveAllWidgets(true);
}

void GameBoard::Init()
{
    interfaceLayout = std::make_unique<GuiLayout>("data/gui/interface/", false);

    QstGameControllerScene& controller = GetQstGameControllerScene();
    QstPoolData* previousPool = nullptr;
    if (!controller.GetCurrentName().empty())
        previousPool = controller.GetPool(controller.GetSceneByName(controller.GetCurrentName())->GetClusterName());
    controller.SetCurrentName(levelName);
    if (previousPool != nullptr)
        previousPool->PreloadItems();

    scene = controller.GetCurrent();
    scene->Resize(0, 0, width, height);
    AddWidget(scene);
    if (outgoingScene != nullptr)
        outgoingScene->Resize(0, 0, width, height);
    ApplySceneTint();

    pool = controller.GetPool(scene->GetClusterName());
    pool->SetLayoutData(interfaceLayout.get());
    pool->SetSlideDistance(kPoolSlideDistance);
    pool->SetTooltipCall(BoundCall<void(const std::wstring&, float)>(tooltip, &FadingTextWidget::Show));
    pool->SetPickUpCall(BoundCall<bool(QstItem*, const std::string&)>(scene, &QstScene::OnPoolItemPicked));
    pool->SetTutorialGetter(BoundCall<QstTutorial*()>(scene, &QstScene::GetTutorial));

    scene->SetPool(pool);
    scene->SetPortrait(avatar);
    scene->SetBubbleCall(BoundCall<void(const std::wstring&, float)>(bubble, &FadingTextWidget::Show));
    scene->SetBackdropTag(BackdropTag());
    scene->SetBookCall(BoundCall<void()>(this, &GameBoard::MarkNewNotes));

    poolWidget = new QstPoolWidget(pool);
    AddWidget(poolWidget);

    GameBase::Init();
    // A sequence that waited for the scene to be back (a hidden-object win's
    // group) reaches the file whole, through the autosave once it has ended.
    if (!GetQstGameControllerScene().HasRunningActions())
        StoreAllLevelsAndSave();
}

void GameBoard::StoreAllLevels()
{
    GetQstGameControllerScene().StoreAll();
    GetGameControllerISpy().StoreAll();
    GetScenario().SaveAllLevelInfos();
}

void GameBoard::StoreAllLevelsAndSave()
{
    StoreAllLevels();
    GetProfileManager().SaveCurrentProfile();
}

void GameBoard::LoadResources()
{
    interfaceLayout->LoadImages();
    if (scene != nullptr)
        scene->LoadImages();
}

void GameBoard::BuildInterface()
{
    GuiLayout* hud = interfaceLayout.get();
    bubble->Init(hud);

    // The frame first: the menu button and the progress bar lie on it, also
    // once a pause has raised the HUD above the scene. The inventory bar is
    // no HUD widget: it stays under the frame, seen through its opening, and
    // under the pause overlay, which takes its clicks.
    GuiLayoutEntry* frame = hud->FindEntry("interface");
    auto* frameWidget = new TImageWidget(frame != nullptr ? frame->image : nullptr);
    frameWidget->mouseVisible = true;
    if (frame != nullptr)
        frameWidget->Resize(frame->x, frame->y, 0, 0);
    AddHudWidget(frameWidget);

    AddHudWidget(CreateGameButton(hud, kMenuButtonId, "menu/menu_in", "menu/menu_gl", this, L""));
    AddHudWidget(new GameProgress(hud->FindEntry("progress/progress_empty"),
                                  hud->FindEntry("progress/progress_full")));

    pool->SetLayout();
    poolWidget->PlaceOnBar(width, height);
    pool->PreloadItems();

    AddHudWidget(bubble);

    hintWidget = new HintWidget(BoundCall<void(const std::wstring&, float)>(tooltip, &FadingTextWidget::Show),
                                GetHintState(GetGameControllerCommon().GetPlayerInfo()),
                                BoundCall<bool()>(scene, &QstScene::ShowHint), hud, "clock_big");
    AddWidget(hintWidget);

    LoadAvatarFaces(avatar, hud, scene->GetClusterName());
    AddWidget(avatar);

    bookButton = new QstBookButton(this);
    bookButton->SetImages(hud->FindEntry("book/book_in"), hud->FindEntry("book/book_gl"));
    const auto& notebooks = GetGameControllerCommon().GetPlayerInfo().notebooks;
    const auto notebook = notebooks.find(scene->GetClusterName());
    bookButton->SetNew(notebook != notebooks.end() && notebook->second.newRecord, true);
    AddHudWidget(bookButton);

    AddHudWidget(tooltip);
}

void GameBoard::LoadAvatarFaces(Avatar* portrait, GuiLayout* hud, std::string cluster)
{
    if (cluster == "movie")
        cluster = "boat";
    const std::string folder = "animated_faces/" + cluster + "/";
    static const char* const kMoods[Avatar::kFaceCount] = {"neutral", "happy", "mad", "surprise"};

    Rect bounds;
    bool any = false;
    // The entry's picture and place; a missing entry or picture is not drawn
    // and adds nothing to the union.
    auto take = [&](const std::string& entryName, MemoryImage** image, Point* at) {
        *image = nullptr;
        *at = Point();
        GuiLayoutEntry* entry = hud != nullptr ? hud->FindEntry(entryName) : nullptr;
        if (entry == nullptr)
            return;
        entry->drawFlag = false;
        *at = Point(entry->x, entry->y);
        if (entry->image == nullptr)
            return;
        *image = entry->image;
        const Rect rect(entry->x, entry->y, entry->image->mWidth, entry->image->mHeight);
        bounds = any ? Rect::Union(bounds, rect) : rect;
        any = true;
    };
    for (int mood = 0; mood < Avatar::kFaceCount; ++mood)
        take(folder + "face_" + kMoods[mood], &portrait->faces[mood], &portrait->facePos[mood]);
    take(folder + "_back_01", &portrait->backImage, &portrait->backPos);
    take(folder + "ab", &portrait->frameImage, &portrait->framePos);
    take("animated_faces/_glass_02", &portrait->glassImage, &portrait->glassPos);

    portrait->Resize(bounds.x, bounds.y, bounds.width, bounds.height);
    auto relative = [&bounds](Point& at) {
        at.x -= bounds.x;
        at.y -= bounds.y;
    };
    for (Point& at : portrait->facePos)
        relative(at);
    relative(portrait->backPos);
    relative(portrait->framePos);
    relative(portrait->glassPos);
}

std::string GameBoard::GetName()
{
    return "Game";
}

std::string GameBoard::GetMusicKey()
{
    return scene != nullptr ? scene->GetClusterName() : std::string();
}

void GameBoard::OnRemoved()
{
    if (gGameApp != nullptr)
        gGameApp->SetCursorType(kArrowCursor);
}

void GameBoard::LevelWon()
{
    PlayUiSound(kUiSoundLevelWon);
}

void GameBoard::AddedToManager(WidgetManager* widgetManager)
{
    GameBase::AddedToManager(widgetManager);
    if (scene != nullptr)
        AmbientSet::Start(scene->GetAmbientSet());
}

void GameBoard::RemovedFromManager(WidgetManager* widgetManager)
{
    GameBase::RemovedFromManager(widgetManager);
    // A later board of the same scene has taken it, and its sounds with it.
    if (scene != nullptr && scene->parent == this)
        AmbientSet::Stop(scene->GetAmbientSet());
}

void GameBoard::UpdateBoard(float dt)
{
    // Only the board that shows the current scene, before its scene runs
    // this update: what the input before it started is seen as under way.
    // A paused board still writes what was done before the pause.
    QstGameControllerScene* controller = FindQstGameControllerScene();
    if (scene != nullptr && scene->parent == this && controller != nullptr &&
        controller->GetCurrentName() == levelName)
        autosave.Update(dt, PlayUnderWay());
    if (paused)
        return;
    if (sceneFade != 1.0f) {
        MoveTowards(&sceneFade, dt, 1.0f);
        // Landing exactly on 1 counts as arriving too, or the old scene would stay.
        if (sceneFade == 1.0f)
            outgoingScene = nullptr;
    }
    ApplySceneTint();
    // Every loaded scene's actions are stepped once per board update, by
    // the board's own scene; stepped here too, they would run at double
    // speed under the fade. (While two boards update in one pass during a
    // switch, the shared frame timer halves the step of each.)
    if (outgoingScene != nullptr)
        outgoingScene->UpdateScene(dt, false);
    tooltip->Update(dt);
    bubble->Update(dt);
    if (scene != nullptr)
        scene->UpdateScene(dt);
    if (pool != nullptr)
        pool->UpdatePool(dt);
    if (poolWidget != nullptr)
        poolWidget->GetOverlay()->UpdateItems(dt);
    if (hintWidget != nullptr)
        hintWidget->Tick(dt);
    UpdateAvatarMood(dt);
}

bool GameBoard::PlayUnderWay() const
{
    if (ScriptedStepUnderWay())
        return true;
    if (poolWidget != nullptr) {
        for (const QstPoolItemExtBase* picture : poolWidget->GetOverlay()->GetItems())
            if (pool == nullptr || picture != pool->GetDrag())
                return true;
    }
    return false;
}

void GameBoard::UpdateAvatarMood(float dt)
{
    Avatar& face = *avatar;
    if (face.requestedFace != face.targetFace) {
        face.holdTime = 0.0f;
        if (face.blend == 0.0f) {
            face.targetFace = face.requestedFace;
            face.holdTime = 3.0f;
        }
    }
    if (face.targetFace != face.shownFace) {
        // A third of a second from one face to the next.
        if (MoveTowards(&face.blend, 3.0f * dt, 1.0f)) {
            face.blend = 0.0f;
            face.shownFace = face.targetFace;
        }
    } else if (face.shownFace != 0) {
        if (MoveTowards(&face.holdTime, dt, 0.0f))
            face.requestedFace = 0;
    }
}

void GameBoard::ApplySceneTint()
{
    if (scene != nullptr)
        scene->SetSceneColor(SceneTint(sceneFade));
}

void GameBoard::StartCrossFade(QstScene* previous)
{
    if (previous == nullptr || previous->name == levelName)
        return;
    outgoingScene = previous;
    outgoingScene->Resize(0, 0, width, height);
    outgoingScene->SetSceneColor(Color::White);
    sceneFade = 0.0f;
    ApplySceneTint();
}

void GameBoard::Draw(Graphics* g)
{
    if (outgoingScene == nullptr)
        return;
    // Out of the tree, the scene draws as if it were in it.
    WidgetManager* ownManager = outgoingScene->manager;
    outgoingScene->manager = manager;
    WidgetFlagState state;
    state.flags = WIDGETFLAGS_DRAW;
    state.belowModalFlags = WIDGETFLAGS_DRAW;
    Graphics sceneGraphics(*g);
    sceneGraphics.Translate(outgoingScene->x, outgoingScene->y);
    outgoingScene->DrawAll(&state, &sceneGraphics);
    outgoingScene->manager = ownManager;
}

void GameBoard::KeyDown(int key)
{
    if (key == kReloadTextsKey)
        ReloadLanguageTexts();
    // The switch gives the keyboard to the board, not to its scene. Handing
    // the focus on would let the scene hold it for good and keep the keys
    // from the panels opened over it. While a panel is up over the close-up
    // (the menu or the diary on the board, a rules box in the scene), its
    // keys are not for the close-up.
    if (manager == nullptr || manager->focusWidget != this || scene == nullptr || scene->parent != this)
        return;
    if (QstField* top = scene->GetKeyField())
        top->KeyDown(key);
}

void GameBoard::OnButtonClick(int id)
{
    switch (id) {
    case kBookButtonId:
        OpenBook();
        break;
    case kMenuButtonId:
        OpenInGameMenu();
        break;
    default:
        GameBase::OnButtonClick(id);
        break;
    }
}

void GameBoard::OpenBook()
{
    if (bookButton != nullptr)
        bookButton->SetNew(false, false);
    auto* backdrop = new DarkBack(nullptr, BackdropTag());
    auto* book = new QstBook(scene != nullptr ? scene->GetClusterName() : std::string(), backdrop);
    backdrop->clickCall = BoundCall<void()>(book, &QstBook::StartClose);
    AddOverBackdrop(backdrop, book, kBookZOrder);
    if (QstTutorial* tutorial = scene != nullptr ? scene->GetTutorial() : nullptr)
        tutorial->OnBookClicked();
}

void GameBoard::MarkNewNotes()
{
    if (bookButton != nullptr)
        bookButton->SetNew(true, false);
}

OptionsFunc* GameBoard::MakeRecreateAction()
{
    return new OptionsBoardFunc<GameBoard>(levelName);
}

std::intptr_t GameBoard::BackdropTag() const
{
    return reinterpret_cast<std::intptr_t>(sharedWidgets.get());
}

} // namespace Tandry
