// The crypt played with scripted input on the scene host, through the
// application's own loop, from a profile standing in the crypt: the chain
// through the well's first ring and dropped (the sling comes up), the tomb's
// keeper hit three times with the sling (the ending is asked for). Then the
// rope's win group as the sample writes it for a chain that runs it at
// every drop, the two games' skip buttons, and the way out.
#include "game/minigames/ChainLayer.h"
#include "game/minigames/QstFieldChain.h"
#include "game/minigames/QstFieldMummy.h"
#include "game/quest/field/QstFieldLayer.h"
#include "game/quest/layers/QstLayer.h"
#include "game/quest/layers/QstLayerData.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/pool/QstPoolPlace.h"
#include "game/quest/pool/QstPoolSlot.h"
#include "resources/ini/LangTable.h"
#include "util/StringUtils.h"
#include "tests/game/minigames/PlaythroughFixture.h"
#include "tests/game/support/CryptRoad.h"
#include "tests/game/support/ScriptedInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <functional>
#include <string>
#include <vector>

namespace {

using ShellTest::ScriptedInput;

class CryptPlaythroughTest : public MinigameTest::PlaythroughFixture {
protected:
    void Start() { PlaythroughFixture::Start("crypt"); }
    std::string StateOf(const std::string& itemName) { return crypt.StateOf(itemName); }
    // How many slots of the bar hold the item.
    size_t SlotsOf(const std::string& itemName)
    {
        const Tandry::QstItem* item = host->scene->FindItem(itemName);
        const auto& slots = host->pool->GetSlots();
        return static_cast<size_t>(std::count_if(slots.begin(), slots.end(), [item](const Tandry::QstPoolSlot& slot) {
            return slot.place != nullptr && slot.place->item == item;
        }));
    }

    static std::wstring Rule(const char* key)
    {
        return Tandry::GetLangString(key, Tandry::GetLangTable(), L"MsgBubble");
    }
    std::vector<std::wstring> BubbleTexts() const
    {
        std::vector<std::wstring> texts;
        for (const auto& [text, seconds] : host->bubbles)
            texts.push_back(text);
        return texts;
    }
    bool SlingInBar()
    {
        const Tandry::QstPoolSlot* slot = host->pool->FindSlot(host->scene->FindItem("sling"));
        return slot != nullptr && slot->place != nullptr && slot->place->visible;
    }

    ShellTest::CryptRoad crypt{TheScene(), ThePool()};
};

TEST_F(CryptPlaythroughTest, TheWellGivesTheSlingAndThreeHitsOnTheKeeperEndTheGame)
{
    Start();
    ASSERT_NE(host->scene, nullptr);
    ASSERT_EQ(host->scene->name, "crypt");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(StateOf("well"), "normal");
    EXPECT_EQ(StateOf("sling"), "off");

    // 1. The well: no tutor dialog; the chain through ring 1 and dropped.
    crypt.PlayTheWell(*script);
    Play();
    EXPECT_EQ(StateOf("ring1"), "chained");
    EXPECT_EQ(StateOf("well"), "done");
    EXPECT_EQ(StateOf("sling"), "pool");
    EXPECT_EQ(SlotsOf("sling"), 1u);

    // 2. The tomb: the sling drawn wakes the keeper; three hits.
    crypt.PlayTheTomb(*script);
    script->When([this] { return !movies.empty(); });
    Play();
    EXPECT_EQ(movies, std::vector<std::string>{"mov_22"});
    EXPECT_EQ(StateOf("tomb"), "quiet");
    EXPECT_EQ(StateOf("mummy"), "angry");
    EXPECT_FALSE(host->pool->HasItem(host->scene->FindItem("sling"))) << "the sling is spent";
    EXPECT_FALSE(host->pool->suppressed);
    EXPECT_EQ(BubbleTexts(), (std::vector<std::wstring>{Rule("crypt_rope"), Rule("sling_found"), Rule("crypt_tomb")}))
        << "each close-up's rule and where the sling came from; no miss, and no hint at a hit";

    host->scene->SaveState();
    const std::string saved = Profile("Scenes", "crypt");
    for (const char* part : {"state=\"done\" name=\"well\"", "state=\"quiet\" name=\"tomb\"",
                             "state=\"chained\" name=\"ring1\""})
        EXPECT_NE(saved.find(part), std::string::npos) << part << " in\n" << saved;
    EXPECT_TRUE(Boxes().empty());
}

// The chain taken from its hook hangs from the drum to the pointer, and it
// is drawn there alone: the hook it hung from no longer lies on the rim.
// Dropped, the chain lies on its hook again.
TEST_F(CryptPlaythroughTest, TheChainTakenFromItsHookNoLongerLiesOnTheRim)
{
    Start();
    ASSERT_NE(host->scene, nullptr);
    const auto hookShows = [this] {
        for (Tandry::QstFieldLayer* layer : crypt.Rope()->layers)
            if (layer->layer->data->GetName() == "rope/hook" && layer->IsVisibleNow())
                return true;
        return false;
    };
    crypt.OpenTheWell(*script);
    Play();
    EXPECT_TRUE(hookShows());
    crypt.TakeTheChain(*script);
    Play();
    Run(60);
    EXPECT_TRUE(crypt.Rope()->chainActive);
    EXPECT_TRUE(crypt.Rope()->targets[0].layer->data->shown) << "the chain hangs from the drum";
    EXPECT_FALSE(hookShows());
    crypt.DropTheChain(*script);
    Play();
    Run(60);
    EXPECT_TRUE(hookShows());
}

// The play the close-up's rule asks for: the chain through both rings,
// with no drop after the last.
TEST_F(CryptPlaythroughTest, TheChainThroughBothRingsBringsUpTheSling)
{
    Start();
    ASSERT_NE(host->scene, nullptr);
    crypt.OpenTheWell(*script);
    crypt.TakeTheChain(*script);
    crypt.ThreadTheFirstRing(*script);
    crypt.ThreadTheSecondRing(*script);
    script->When([this] { return crypt.TopFieldIs("main") && SlingInBar(); });
    Play();
    EXPECT_EQ(StateOf("ring1"), "chained");
    EXPECT_EQ(StateOf("ring2"), "chained");
    EXPECT_EQ(StateOf("well"), "done");
    EXPECT_EQ(StateOf("sling"), "pool");
    EXPECT_EQ(SlotsOf("sling"), 1u);
    EXPECT_FALSE(crypt.Rope()->won) << "no skip";
    EXPECT_EQ(BubbleTexts(), (std::vector<std::wstring>{Rule("crypt_rope"), Rule("sling_found")}));
    EXPECT_NE(Rule("crypt_rope"), L"???");
    EXPECT_NE(Rule("sling_found"), L"???");
}

// A ring shows the chain through it only while the chain is out; the skip
// button gives the sling even before the chain is taken.
TEST_F(CryptPlaythroughTest, TheRingsTakeNoChainWhileItHangsOnItsHookAndTheSkipStillGivesTheSling)
{
    LowerTheSkipTime();
    Start();
    ASSERT_NE(host->scene, nullptr);
    crypt.OpenTheWell(*script);
    for (const char* ring : {"rope/ring1", "rope/ring2"})
        script->MoveTo(ScriptedInput::SceneLayer(TheScene(), ring))
            .AtUpdate(0)
            .ClickAt(ScriptedInput::SceneLayer(TheScene(), ring));
    script->When([this] { return crypt.Rope()->buttons[1]->charge == 1.0f; });
    Play();
    EXPECT_EQ(StateOf("ring1"), "empty");
    EXPECT_EQ(StateOf("ring2"), "empty");
    EXPECT_EQ(StateOf("sling"), "off");
    EXPECT_TRUE(crypt.TopFieldIs("rope"));

    crypt.SkipField(*script, "rope");
    script->When([this] { return crypt.TopFieldIs("main") && SlingInBar(); });
    Play();
    EXPECT_EQ(StateOf("well"), "done");
    EXPECT_EQ(SlotsOf("sling"), 1u);
}

// The tomb tells its rule when it opens and again at a click on its
// sleeping keeper; the keeper awake answers hits alone.
TEST_F(CryptPlaythroughTest, TheTombStatesItsRuleWhenOpenedAndWhenItsSleepingKeeperIsClicked)
{
    Start();
    ASSERT_NE(host->scene, nullptr);
    crypt.PlayTheWell(*script);
    Play();
    host->bubbles.clear();
    crypt.OpenTheTomb(*script);
    for (const char* part : {"tomb/mummy", "tomb/head"})
        script->MoveTo(ScriptedInput::SceneLayer(TheScene(), part))
            .AtUpdate(0)
            .ClickAt(ScriptedInput::SceneLayer(TheScene(), part));
    // Two updates more, for the last click to be taken in.
    script->AtUpdate(0);
    Play();
    EXPECT_EQ(BubbleTexts(), std::vector<std::wstring>(3, Rule("crypt_tomb")));
    EXPECT_NE(Rule("crypt_tomb"), L"???");
    // The bubble may still be up once the sling has woken the keeper.
    EXPECT_EQ(Rule("crypt_tomb").find(L"keeper sleeps"), std::wstring::npos);
    EXPECT_EQ(StateOf("mummy"), "normal");

    crypt.DrawTheSling(*script);
    crypt.HitTheMummy(*script, 1);
    Play();
    EXPECT_EQ(crypt.Tomb()->shakeLevel, 1);
    EXPECT_EQ(BubbleTexts().size(), 3u) << "a hit tells nothing";
}

TEST_F(CryptPlaythroughTest, TheRopesGroupGivesTheSlingOnlyAfterTheFirstRingAndOnlyOnce)
{
    Start();
    ASSERT_NE(host->scene, nullptr);
    crypt.OpenTheWell(*script);
    crypt.TakeTheChain(*script);
    crypt.DropTheChain(*script);
    Play();
    Tandry::QstFieldChain* rope = crypt.Rope();
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(StateOf("sling"), "off");
    EXPECT_EQ(StateOf("well"), "normal");
    EXPECT_TRUE(crypt.TopFieldIs("rope")) << "the player takes the chain again";

    crypt.TakeTheChain(*script);
    crypt.ThreadTheFirstRing(*script);
    crypt.DropTheChain(*script);
    script->When([this] { return crypt.TopFieldIs("main"); });
    Play();
    EXPECT_EQ(StateOf("sling"), "pool");
    EXPECT_EQ(StateOf("well"), "done");
    // The group again, as a second drop would run it.
    host->scene->RunActionsGroup(nullptr, rope->winGroup, true, true);
    Run(200);
    EXPECT_EQ(SlotsOf("sling"), 1u);
    EXPECT_EQ(StateOf("sling"), "pool");
}

TEST_F(CryptPlaythroughTest, TheSkipButtonsWinTheRopeOnceThreadedAndTheTomb)
{
    LowerTheSkipTime();
    Start();
    ASSERT_NE(host->scene, nullptr);
    // The chain's group asks for ring 1: the skip wins what a drop would.
    crypt.OpenTheWell(*script);
    crypt.TakeTheChain(*script);
    crypt.ThreadTheFirstRing(*script);
    crypt.SkipField(*script, "rope");
    script->When([this] { return StateOf("well") == "done" && crypt.TopFieldIs("main"); });
    Play();
    EXPECT_EQ(StateOf("sling"), "pool");
    EXPECT_TRUE(crypt.Rope()->won);

    crypt.OpenTheTomb(*script);
    crypt.SkipField(*script, "tomb");
    script->When([this] { return !movies.empty(); });
    Play();
    EXPECT_EQ(movies, std::vector<std::string>{"mov_22"});
    EXPECT_EQ(StateOf("tomb"), "quiet");
    EXPECT_EQ(crypt.Tomb()->shakeLevel, 0) << "won by the skip, not by play";
}

// The well won by the upper ring and a drop leaves the lower ring empty:
// what the room then says of the well may not have the chain through both
// rings, and the rule may not tell every click beside the rings to let the
// chain fall back, since after the upper ring such a click wins.
TEST_F(CryptPlaythroughTest, TheWellsTextsHoldForAWinByTheUpperRingAndADrop)
{
    Start();
    ASSERT_NE(host->scene, nullptr);
    crypt.PlayTheWell(*script);
    Play();
    ASSERT_EQ(StateOf("well"), "done");
    ASSERT_EQ(StateOf("ring2"), "empty");
    const std::wstring room = Tandry::GetLangString("crypt.main/well_done", Tandry::GetLangTable(), L"Hint");
    EXPECT_NE(room, L"???");
    EXPECT_EQ(room.find(L"both"), std::wstring::npos) << Tandry::WideToNarrow(room);
    std::wstring rule = Rule("crypt_rope");
    std::transform(rule.begin(), rule.end(), rule.begin(), [](wchar_t c) { return std::towlower(c); });
    EXPECT_NE(rule.find(L"down the well"), std::wstring::npos) << "the win by a drop is told";
    const size_t fallBack = rule.find(L"fall back");
    ASSERT_NE(fallBack, std::wstring::npos) << "the drop before the upper ring is told";
    EXPECT_NE(rule.rfind(L"before", fallBack), std::wstring::npos) << "only before the upper ring";
}

// A skip while the chain hangs from the drum, before the upper ring holds
// it, wins the well as a skip does at any other moment: the chain is back
// on its hook and the rings take no click meant for it.
TEST_F(CryptPlaythroughTest, TheSkipWithTheChainOutBeforeTheUpperRingWinsTheWell)
{
    LowerTheSkipTime();
    Start();
    ASSERT_NE(host->scene, nullptr);
    crypt.OpenTheWell(*script);
    crypt.TakeTheChain(*script);
    crypt.SkipField(*script, "rope");
    script->When([this] { return crypt.Rope()->won && crypt.TopFieldIs("main"); });
    Play();
    EXPECT_EQ(StateOf("well"), "done");
    EXPECT_EQ(StateOf("sling"), "pool");
    EXPECT_EQ(SlotsOf("sling"), 1u);
    EXPECT_EQ(StateOf("hook"), "normal");
    EXPECT_FALSE(crypt.Rope()->chainActive) << "the chain hangs from nothing once the field is gone";
}

// The way back: the crypt's exit leads to the workshop.
TEST_F(CryptPlaythroughTest, TheExitLeadsBackToTheWorkshop)
{
    Start();
    ASSERT_NE(host->scene, nullptr);
    script->MoveTo(ScriptedInput::SceneLayer(TheScene(), "main/well"))
        .AtUpdate(0)
        .MoveTo(ScriptedInput::SceneLayer(TheScene(), "main/workshop_door"))
        .AtUpdate(0)
        .ClickAt(ScriptedInput::SceneLayer(TheScene(), "main/workshop_door"))
        .When([this] { return !gameBoards.empty(); });
    Play();
    EXPECT_EQ(gameBoards, std::vector<std::string>{"workshop"});
}

} // namespace
