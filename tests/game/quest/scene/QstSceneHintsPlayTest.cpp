// The hint button on the sample's lamphouse as the quest is played with
// scripted input: the dresser, then inside it the latch and the key, then
// with the key in the bar the shut door and the key's slot lit for three
// seconds (show-all lighting both again without that time), and once the
// door is open the "no more hints" bubble.
#include "game/quest/pool/QstPoolPlace.h"
#include "game/quest/pool/QstPoolSlot.h"
#include "particles/GlobalParticleRef.h"
#include "particles/Particles.h"
#include "particles/ParticlesWidget.h"
#include "platform/window/VirtualKeys.h"
#include "resources/ini/LangTable.h"
#include "tests/game/quest/scene/ScenePlayFixture.h"

#include <string>

namespace {

using QuestTest::ScenePlayFixture;
using ShellTest::ScriptedInput;

class QstSceneHintsPlayTest : public ScenePlayFixture {
protected:
    // The hint button lights the item with the hint effect at the centre of
    // its state's bounds, in the field that holds it.
    void ExpectHintOn(const std::string& fieldName, const std::string& itemName)
    {
        SCOPED_TRACE(itemName);
        Tandry::QstField* field = host->scene->FindField(fieldName);
        ASSERT_NE(field, nullptr);
        const size_t before = field->particleWidgets.size();
        EXPECT_TRUE(host->scene->ShowHint());
        ASSERT_EQ(field->particleWidgets.size(), before + 1);
        auto* effect = static_cast<Tandry::Particles*>(field->particleWidgets.back()->Effect());
        // The effects of the sample differ in their durations.
        EXPECT_EQ(effect->Params().duration, Tandry::Particles("Hint").Params().duration);
        const Tandry::FloatRect bounds = host->scene->FindItem(itemName)->currentState->GetBounds();
        ASSERT_GT(bounds.width * bounds.height, 0.0f);
        float position[2] = {0.0f, 0.0f};
        effect->GetPosition(position);
        EXPECT_EQ(position[0], bounds.x + bounds.width / 2.0f);
        EXPECT_EQ(position[1], bounds.y + bounds.height / 2.0f);
    }
    // The key's place in the bar shows its highlight effect, still emitting.
    bool KeyLit()
    {
        const Tandry::QstPoolSlot* slot = host->pool->FindSlot(host->scene->FindItem("key"));
        const Tandry::GlobalParticleRef* lit = slot != nullptr ? slot->place->highlightEffect : nullptr;
        const auto* effect = lit != nullptr ? dynamic_cast<Tandry::Particles*>(lit->effect) : nullptr;
        return effect != nullptr && effect->IsEmitting();
    }
};

TEST_F(QstSceneHintsPlayTest, TheHintButtonFollowsTheLamphouseInPlayOrder)
{
    OpenHost("lamphouse");
    ASSERT_NE(host->scene, nullptr);
    Tandry::QstItem* key = host->scene->FindItem("key");
    ExpectHintOn("main", "dresser");

    int mark = 0;
    script->ClickAt(Layer("main/dresser"))
        .When([&] { return TopFieldIs("dresser"); })
        .Run([&] { ExpectHintOn("dresser", "latch"); })
        .ClickAt(Layer("dresser/latch"))
        .When([&] { return StateOf("key") == "normal" && LayerOf("dresser/key")->alpha == 1.0f; })
        .Run([&] { ExpectHintOn("dresser", "key"); })
        .ClickAt(Layer("dresser/key"))
        .When([&] { return InBar("key"); })
        .PressKey(Platform::VK_ESCAPE)
        .When([&] { return host->scene->GetDrawnFields().size() == 1u; })
        .Run([&] {
            ExpectHintOn("main", "door");
            EXPECT_EQ(host->pool->GetHighlightedItem(), key);
            EXPECT_EQ(host->pool->GetHighlightTime(), Tandry::QstPoolData::kHighlightSeconds);
            EXPECT_TRUE(KeyLit());
            mark = Now();
        })
        // Three seconds of 0.01 s updates.
        .When([&] { return Now() >= mark + 290; })
        .Run([&] {
            EXPECT_EQ(host->pool->GetHighlightedItem(), key);
            EXPECT_TRUE(KeyLit());
        })
        .When([&] { return Now() >= mark + 305; })
        .Run([&] {
            EXPECT_EQ(host->pool->GetHighlightedItem(), nullptr);
            EXPECT_FALSE(KeyLit());
            // Show-all lights the door and the key's place again, and leaves
            // the pool's own highlight unset.
            Tandry::QstField* main = host->scene->FindField("main");
            const size_t before = main->particleWidgets.size();
            host->scene->ShowAllHints();
            EXPECT_EQ(main->particleWidgets.size(), before + 1);
            EXPECT_TRUE(KeyLit());
            EXPECT_EQ(host->pool->GetHighlightedItem(), nullptr);
            EXPECT_EQ(host->pool->GetHighlightTime(), 0.0f);
        });
    RaiseBarOver(0);
    script->ClickAt(ScriptedInput::PoolSlot(ThePool(), 0))
        .When([&] { return host->pool->GetDraggedItem() == key; })
        .MoveTo(Layer("main/door_shut"))
        .ClickAt(Layer("main/door_shut"))
        .When([&] { return StateOf("door") == "open"; });
    Play();

    // The open door leads out of the scene, and the dresser into an empty
    // close-up: nothing is left to hint at.
    const size_t flashes = host->scene->FindField("main")->particleWidgets.size();
    host->bubbles.clear();
    EXPECT_FALSE(host->scene->ShowHint());
    EXPECT_EQ(host->scene->FindField("main")->particleWidgets.size(), flashes);
    ASSERT_EQ(host->bubbles.size(), 1u);
    EXPECT_EQ(host->bubbles[0].first, Tandry::GetLangString("NoMoreHints", Tandry::GetLangTable(), L"Interface"));
    EXPECT_EQ(host->bubbles[0].second, -1.0f);
}

} // namespace
