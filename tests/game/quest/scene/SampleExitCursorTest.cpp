// The cursor over the sample's ways out: in every scene, with every exit
// open, the pointer brought onto an exit from anywhere in the scene (across
// the neighbouring things or straight from them, as a quick hand does)
// shows one and the same cursor, whatever it showed on the way there.
#include "game/app/GameApp.h"
#include "game/quest/field/QstFieldItemLayer.h"
#include "tests/game/quest/scene/ScenePlayFixture.h"

#include <set>
#include <string>

namespace {

using SampleExitCursorTest = QuestTest::ScenePlayFixture;

// The scenes with a way out, and the states that put further things beside
// the exits (a searched well, a sleeping tomb).
const char* const kScenes[] = {"lamphouse", "millrace", "study", "tower", "workshop", "crypt"};
const char* const kLateStates[] = {"done", "quiet", "lit", "open"};

TEST_F(SampleExitCursorTest, EveryExitShowsTheArrowWhereverThePointerComesFrom)
{
    int exitsSeen = 0;
    for (const char* sceneName : kScenes) {
        SCOPED_TRACE(sceneName);
        OpenHost(sceneName);
        for (int update = 0; update < 3; ++update)
            started.Game().RunUntilUpdated();
        Tandry::QstScene* scene = host->scene;
        ASSERT_NE(scene, nullptr);
        Tandry::QstField* main = scene->FindField("main");
        ASSERT_NE(main, nullptr);
        const std::set<std::string> late(std::begin(kLateStates), std::end(kLateStates));
        for (const auto& [itemName, item] : scene->GetItems())
            for (const auto& [stateName, state] : item->states)
                if (state->exitLayer != nullptr || late.count(stateName) != 0)
                    item->SetState(stateName, true);
        // The field finds its exits and makes their labels.
        for (int update = 0; update < 3; ++update)
            started.Game().RunUntilUpdated();

        for (const auto& [itemName, item] : scene->GetItems()) {
            Tandry::QstItemState* exit = item->currentState;
            if (exit == nullptr || exit->exitLayer == nullptr)
                continue;
            SCOPED_TRACE(itemName);
            ++exitsSeen;
            const Tandry::FloatRect area = exit->exitLayer->GetRect();
            const int toX = static_cast<int>(area.x + area.width / 2);
            const int toY = static_cast<int>(area.y + area.height / 2);
            int wrong = 0;
            std::string first;
            for (int fromY = 30; fromY < 660; fromY += 60)
                for (int fromX = 30; fromX < 1010; fromX += 60)
                    for (const int steps : {1, 2, 16}) {
                        for (int step = 0; step <= steps; ++step)
                            main->MouseMove(fromX + (toX - fromX) * step / steps,
                                            fromY + (toY - fromY) * step / steps);
                        if (started.Game().mCursorType != 1 && wrong++ == 0)
                            first = "from " + std::to_string(fromX) + "," + std::to_string(fromY) + " in " +
                                    std::to_string(steps) + " moves: cursor " +
                                    std::to_string(started.Game().mCursorType);
                    }
            EXPECT_EQ(wrong, 0) << "the first " << first;
        }
    }
    EXPECT_EQ(exitsSeen, 9);
}

} // namespace
