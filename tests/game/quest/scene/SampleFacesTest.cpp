// The heroine's face at the sample's look-at texts, on the scenes as the
// game's start links them (its scenario reloaded with the sample's
// "res\\game.ini"): the very first click on a sign, a shut gate or the
// desk's card shows its text and leaves her face as it is; a click that
// nothing answers makes her frown. Linking the scenes finds every hint text
// it looks up in the table.
#include "game/app/SceneService.h"
#include "game/profiles/Scenario.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/scene/QstSceneService.h"
#include "resources/ini/IniDocument.h"
#include "resources/ini/LangTable.h"
#include "tests/game/quest/scene/ScenePlayFixture.h"

#include <string>
#include <utility>

namespace {

using QuestTest::ScenePlayFixture;

class SampleFacesTest : public ScenePlayFixture {
protected:
    static constexpr int kNeutral = 0;
    static constexpr int kMad = 2;

    // The text the first click there shows in the bubble, and the face asked for then.
    std::pair<std::wstring, int> FirstClickOn(ShellTest::ScriptedInput::PointFinder point)
    {
        host->bubbles.clear();
        host->portrait.requestedFace = kNeutral;
        script->ClickAt(std::move(point)).When([this] { return !host->bubbles.empty(); });
        Play();
        return {host->bubbles.empty() ? std::wstring() : host->bubbles.back().first, host->portrait.requestedFace};
    }
    ShellTest::ScriptedInput::PointFinder PixelOf(const std::string& layerName)
    {
        return ShellTest::ScriptedInput::SceneLayerPixel(TheScene(), layerName);
    }
    static size_t HintCount()
    {
        Tandry::WideIniDocument& table = Tandry::GetLangTable();
        size_t count = 0;
        for (size_t index = 0; index < table.GetSectionCount(); ++index)
            if (table.GetSection(index).header.key == L"Hint")
                count += table.GetSection(index).entries.size();
        return count;
    }
    static std::wstring Hint(const std::string& key)
    {
        return Tandry::GetLangString(key, Tandry::GetLangTable(), L"Hint");
    }
};

TEST_F(SampleFacesTest, ALookAtTextLeavesTheFaceFromTheFirstClickAndAClickOnNothingFrowns)
{
    // Every hint text the scenes ask for at the start is in the table: none
    // is added for a state the player may never click.
    const size_t hintsBefore = HintCount();
    // The scenes as the game's start reaches them.
    Tandry::SetSceneService(&Tandry::GetQstSceneService());
    Tandry::GetScenario().Reload();
    EXPECT_EQ(HintCount(), hintsBefore);
    OpenHost("millrace");
    // The sign at the middle of its text; the gate on one of its bars, not in a gap.
    for (const auto& [layer, point] : {std::pair{"main/sign_text", Layer("main/sign_text")},
                                       std::pair{"main/gate_shut", PixelOf("main/gate_shut")}}) {
        SCOPED_TRACE(layer);
        const auto [text, face] = FirstClickOn(point);
        EXPECT_EQ(text, Hint(std::string("millrace.") + layer));
        EXPECT_EQ(face, kNeutral) << "a frown at a plain description";
    }

    // The sky over the race answers nothing.
    host->portrait.requestedFace = kNeutral;
    script->ClickAt(512, 40);
    Play();
    EXPECT_EQ(host->portrait.requestedFace, kMad);

    OpenHost("study");
    ASSERT_TRUE(host->scene->FindItem("desk")->SetState("open", true));
    ASSERT_TRUE(host->scene->FindItem("card")->SetState("shown", true));
    const auto [text, face] = FirstClickOn(Layer("main/card"));
    EXPECT_EQ(text, Hint("study.main/card"));
    EXPECT_EQ(face, kNeutral) << "a frown at the card";
}

} // namespace
