// The miss statistics: when misses count as random clicking, what empties the
// list, and the stopped clock.
#include "game/hog/TStatistic.h"

#include "game/hog/MessageParam.h"
#include "game/hog/TMessenger.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Tandry::MessageParam;
using Tandry::TMessenger;

// Records every too-many-misses broadcast.
class PenaltyListener : public TMessenger {
public:
    // Subscribes only to code 53, so every value recorded is a too-many-misses broadcast.
    PenaltyListener() { Subscribe(this, 53); }
    void OnMessage(int code, TMessenger* sender, MessageParam* param) override
    {
        if (code == 53) {
            senders.push_back(sender);
            // Keeps the broadcast's value. The cases below expect 20 for every penalty.
            values.push_back(param->value);
        }
    }
    std::vector<TMessenger*> senders;
    std::vector<int> values;
};

// The switch below sends these as codes 52, 43, 45 and 46.
enum class Event { Miss, Found, Stop, Start };

struct Step {
    float at;  // clock time the ticks bring the statistics to first
    Event event;
};

struct MissCase {
    const char* name;
    std::vector<Step> steps;
    // Indices of the steps after which code 53 has been sent once more.
    std::vector<size_t> penalties;
};

class TStatisticTest : public testing::Test {
protected:
    void SetUp() override { Tandry::ResetMessageBus(); }
    void TearDown() override { Tandry::ResetMessageBus(); }

    // Advances the clock with one code-0 tick carrying the gap. For example, elapsed 2 and a
    // target of 2.5 send 0.5. No tick is sent when the target is not later than elapsed, so steps
    // at the same time share a moment.
    static void TickTo(const Tandry::TStatistic& statistic, float at)
    {
        if (at <= statistic.GetElapsed())
            return;
        MessageParam tick(at - statistic.GetElapsed());
        Tandry::BroadcastMessage(nullptr, 0, &tick);
    }
};

TEST_F(TStatisticTest, ThreeMissesWithinTheWindowCountOnlyFromTheFourthListedOne)
{
    const auto m = Event::Miss;
    // The cases fit this rule: a penalty needs four listed misses, with the newest less than 3
    // after the miss two places before it. At 2.5, the misses 1, 2 and 2.5 span 1.5. In the
    // exactly-the-window case, 1, 2 and 4 span exactly 3 and give no penalty.
    const MissCase cases[] = {
        {"three quick misses, then a fourth", {{0, m}, {1, m}, {2, m}, {2.5f, m}}, {3}},
        {"far apart, then close", {{0, m}, {5, m}, {10, m}, {12, m}, {12.5f, m}}, {4}},
        {"just over the window", {{0, m}, {3, m}, {6, m}, {6.1f, m}}, {}},
        {"exactly the window does not count", {{0, m}, {1, m}, {2, m}, {4, m}}, {}},
        {"a found item empties the list",
         {{0, m}, {1, m}, {2, m}, {2, Event::Found}, {3, m}, {3.5f, m}},
         {}},
        {"the next penalty needs four new misses",
         {{0, m}, {1, m}, {2, m}, {2.5f, m}, {2.6f, m}, {2.7f, m}, {2.8f, m}, {2.9f, m}},
         {3, 7}},
        {"a stopped clock neither runs nor records",
         {{0, Event::Stop}, {1, m}, {2, m}, {3, m}, {4, m}, {5, m}, {5, Event::Start}, {6, m}},
         {}},
    };
    for (const MissCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts on an empty bus, so only this case's statistic and listener take part.
        Tandry::ResetMessageBus();
        Tandry::TStatistic statistic;
        PenaltyListener listener;
        std::vector<size_t> penalties;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            TickTo(statistic, c.steps[i].at);
            switch (c.steps[i].event) {
            case Event::Miss: Tandry::BroadcastCode(nullptr, 52); break;
            case Event::Found: Tandry::BroadcastCode(nullptr, 43); break;
            case Event::Stop: Tandry::BroadcastCode(nullptr, 45); break;
            case Event::Start: Tandry::BroadcastCode(nullptr, 46); break;
            }
            // A growth in the listener's values means this step caused a penalty, so the step's
            // index is recorded.
            if (listener.values.size() > penalties.size())
                penalties.push_back(i);
        }
        EXPECT_EQ(penalties, c.penalties);
        // There must be one broadcast per expected penalty, each carrying 20.
        EXPECT_EQ(listener.values, std::vector<int>(c.penalties.size(), 20));
        for (TMessenger* sender : listener.senders)
            EXPECT_EQ(sender, &statistic);
        // The list can only be checked when the penalty is on the last step. Later misses would
        // refill the list before it could be seen.
        if (!c.penalties.empty() && c.penalties.back() + 1 == c.steps.size()) {
            EXPECT_TRUE(statistic.GetMisses().empty());
        }
    }
}

TEST_F(TStatisticTest, TheClockAddsTicksOnlyWhileItRuns)
{
    Tandry::TStatistic statistic;
    MessageParam tick(0.25f);
    Tandry::BroadcastMessage(nullptr, 0, &tick);
    Tandry::BroadcastMessage(nullptr, 0, &tick);
    Tandry::BroadcastCode(nullptr, 45);
    Tandry::BroadcastMessage(nullptr, 0, &tick);
    Tandry::BroadcastCode(nullptr, 52);
    EXPECT_FALSE(statistic.IsClockRunning());
    // Two running ticks of 0.25 give 0.5. The tick and the miss sent while stopped both leave no
    // trace.
    EXPECT_EQ(statistic.GetElapsed(), 0.5f);
    EXPECT_TRUE(statistic.GetMisses().empty());
    Tandry::BroadcastCode(nullptr, 46);
    Tandry::BroadcastMessage(nullptr, 0, &tick);
    Tandry::BroadcastCode(nullptr, 52);
    // After the restart, one more tick brings the clock to 0.75, and the miss is stored at that
    // time.
    EXPECT_EQ(statistic.GetMisses(), std::vector<float>{0.75f});
}

// The board builds its statistics before it subscribes itself, so a miss
// is already counted when the board's own handler runs.
TEST_F(TStatisticTest, CountsAMissBeforeTheBoardSubscribedAfterIt)
{
    class Board : public TMessenger {
    public:
        // Subscribes after the statistic was constructed, the same order the board uses.
        explicit Board(const Tandry::TStatistic& statistic) : mStatistic(statistic) { Subscribe(this, 52); }
        void OnMessage(int, TMessenger*, MessageParam*) override { seen.push_back(mStatistic.GetMisses().size()); }
        std::vector<size_t> seen;

    private:
        const Tandry::TStatistic& mStatistic;
    };
    Tandry::TStatistic statistic;
    Board board(statistic);
    Tandry::BroadcastCode(nullptr, 52);
    Tandry::BroadcastCode(nullptr, 52);
    // The board sees 1 and then 2: each miss is already listed when the board's handler asks.
    EXPECT_EQ(board.seen, (std::vector<size_t>{1, 2}));
}

} // namespace
