// A sample scene played through the application's own loop: the scene on
// the test host in the widget manager, scripted input fed to the headless
// window system, and the finders and state probes the play tests check with.
#pragma once

#include "game/quest/field/QstField.h"
#include "game/quest/field/QstFieldLayer.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/layers/QstLayer.h"
#include "game/quest/layers/QstLayerData.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/pool/QstPoolPlace.h"
#include "game/quest/pool/QstPoolSlot.h"
#include "game/quest/scene/QstScene.h"
#include "particles/cGlobalParticles.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/game/quest/scene/SceneHost.h"
#include "tests/game/support/SampleSceneFixture.h"
#include "tests/game/support/ScriptedInput.h"
#include "widgets/WidgetManager.h"

#include <functional>
#include <memory>
#include <string>

namespace QuestTest {

class ScenePlayFixture : public ShellTest::SampleSceneFixture {
protected:
    static constexpr int kUpdateLimit = 3000;

    void SetUp() override
    {
        SampleSceneFixture::SetUp();
        Tandry::ResetQstPoolUpdateCount();
        // Effects a test before left behind would point to its game's pictures.
        Tandry::cGlobalParticles::Instance().ResetForTests();
    }
    void TearDown() override
    {
        CloseHost();
        SampleSceneFixture::TearDown();
    }

    // The scene becomes the controller's current one, loaded on first use.
    void OpenHost(const std::string& sceneName)
    {
        CloseHost();
        Controller().SetCurrentName(sceneName);
        host = std::make_unique<SceneHost>();
        started.Game().mWidgetManager->AddWidget(host.get());
        script = std::make_unique<ShellTest::ScriptedInput>(started.Game(), Windows(), 20000);
    }
    void CloseHost()
    {
        script.reset();
        if (host != nullptr)
            started.Game().mWidgetManager->RemoveWidget(host.get());
        host.reset();
    }
    static Platform::HeadlessWindowSystem& Windows()
    {
        return dynamic_cast<Platform::HeadlessPlatform&>(Platform::GetPlatform()).Windows();
    }
    // The loop runs until the script has run and settled, or the limit.
    void Play()
    {
        int updates = 0;
        while (!script->Done() && updates < kUpdateLimit && started.Game().RunUntilUpdated())
            ++updates;
        for (int settle = 0; settle < 5; ++settle)
            started.Game().RunUntilUpdated();
        EXPECT_TRUE(script->Done()) << script->Pending() << " steps left";
        EXPECT_TRUE(script->Misses().empty()) << script->Misses().front();
    }
    int Now() { return started.Game().mUpdateCount; }
    std::function<Tandry::QstScene*()> TheScene()
    {
        return [this] { return host != nullptr ? host->scene : nullptr; };
    }
    std::function<Tandry::QstPoolData*()> ThePool()
    {
        return [this] { return host != nullptr ? host->pool : nullptr; };
    }
    ShellTest::ScriptedInput::PointFinder Layer(const std::string& layerName)
    {
        return ShellTest::ScriptedInput::SceneLayer(TheScene(), layerName);
    }
    std::string StateOf(const std::string& itemName)
    {
        Tandry::QstItem* item = host->scene->FindItem(itemName);
        return item != nullptr && item->currentState != nullptr ? item->currentState->name : "";
    }
    Tandry::QstLayer* LayerOf(const std::string& layerName)
    {
        for (const auto& [fieldName, field] : host->scene->GetFields())
            for (Tandry::QstFieldLayer* fieldLayer : field->layers)
                if (fieldLayer->layer->data->GetName() == layerName)
                    return fieldLayer->layer;
        return nullptr;
    }
    // The field on top, fully faded in.
    bool TopFieldIs(const std::string& fieldName)
    {
        Tandry::QstField* top = host->scene->GetTopField();
        return top != nullptr && top->name == fieldName && top->fade == 1.0f;
    }
    // The item sits in the bar, its flight over.
    bool InBar(const std::string& itemName)
    {
        Tandry::QstItem* item = host->scene->FindItem(itemName);
        return host->pool->HasItem(item) && host->pool->FindSlot(item)->place->visible;
    }
    // The mouse on the bar's top rows raises it; then on the slot.
    void RaiseBarOver(size_t slotIndex)
    {
        script->MoveTo(host->pool->GetOriginX() + 350, host->pool->GetOriginY() + 105)
            .When([this] { return host->pool->GetHidePhase() == 0.0f; })
            .MoveTo(ShellTest::ScriptedInput::PoolSlot(ThePool(), slotIndex));
    }

    std::unique_ptr<SceneHost> host;
    std::unique_ptr<ShellTest::ScriptedInput> script;
};

} // namespace QuestTest
