/*
 * Holds a scene in the manager the way the game board would, so play tests can drive it. The
 * constructor sizes the host and the controller's current scene to the screen, wires that scene to
 * its cluster's pool, a portrait and a bubble call, then builds the bar widget. Each manager
 * update calls Step with kUpdateSeconds, which advances the scene, the pool and the overlay in
 * that order. The destructor deletes the bar widget and unhooks the portrait and bubble call,
 * because both point into this host while the scene stays with the controller.
 */
#include "tests/game/quest/scene/SceneHost.h"

#include "app/TandryAppBase.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/pool/QstPoolExtBoard.h"
#include "game/quest/pool/QstPoolWidget.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "game/quest/scene/QstScene.h"

namespace QuestTest {

using namespace Tandry;

SceneHost::SceneHost() : layout("data/gui/interface/", true)
{
    mouseVisible = false;
    // Without an application, the host falls back to a 1024 x 768 screen.
    const int screenWidth = gApplication != nullptr ? gApplication->mWidth : 1024;
    const int screenHeight = gApplication != nullptr ? gApplication->mHeight : 768;
    Resize(0, 0, screenWidth, screenHeight);
    QstGameControllerScene& controller = GetQstGameControllerScene();
    scene = controller.GetCurrent();
    // With no current scene, pool and poolWidget stay null; Step then returns at once and the
    // destructor skips both blocks.
    if (scene == nullptr)
        return;
    scene->Resize(0, 0, screenWidth, screenHeight);
    // What the board loads before it builds its interface.
    scene->LoadImages();
    AddWidget(scene);

    pool = controller.GetPool(scene->GetClusterName());
    pool->SetLayoutData(&layout);
    pool->SetSlideDistance(100);
    pool->SetTooltipCall(BoundCall<void(const std::wstring&, float)>(this, &SceneHost::ShowTooltip));
    pool->SetPickUpCall(BoundCall<bool(QstItem*, const std::string&)>(scene, &QstScene::OnPoolItemPicked));
    pool->SetTutorialGetter(BoundCall<QstTutorial*()>(scene, &QstScene::GetTutorial));
    scene->SetPool(pool);
    scene->SetPortrait(&portrait);
    scene->SetBubbleCall(BoundCall<void(const std::wstring&, float)>(this, &SceneHost::ShowBubble));

    poolWidget = new QstPoolWidget(pool);
    pool->SetLayout();
    poolWidget->PlaceOnBar(screenWidth, screenHeight);
    AddWidget(poolWidget);
    pool->PreloadItems();
}

SceneHost::~SceneHost()
{
    if (poolWidget != nullptr) {
        RemoveWidget(poolWidget);
        delete poolWidget;
    }
    if (scene != nullptr) {
        RemoveWidget(scene);
        // The scene outlives the host, so its portrait pointer and bubble call, which both point
        // into this host, are cleared here.
        scene->SetPortrait(nullptr);
        scene->SetBubbleCall({});
    }
}

void SceneHost::Update()
{
    Widget::Update();
    Step(kUpdateSeconds);
}

void SceneHost::Step(float dt)
{
    if (scene == nullptr)
        return;
    scene->UpdateScene(dt);
    pool->UpdatePool(dt);
    Overlay()->UpdateItems(dt);
}

QstPoolExtBoard* SceneHost::Overlay() const
{
    return poolWidget != nullptr ? poolWidget->GetOverlay() : nullptr;
}

void SceneHost::ShowTooltip(const std::wstring& text, float)
{
    tooltips.push_back(text);
}

void SceneHost::ShowBubble(const std::wstring& text, float seconds)
{
    bubbles.emplace_back(text, seconds);
}

} // namespace QuestTest
