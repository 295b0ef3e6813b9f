// Value animators on the process list: the linear line's values and end,
// its bad durations, and listeners that disconnect or die while they are
// being notified.
#include "game/animation/FloatTrLine.h"
#include "game/animation/FloatTransformerListener.h"
#include "game/animation/ProcessList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Tandry::AddProcess;
using Tandry::CountProcesses;
using Tandry::FreeAllProcesses;
using Tandry::UpdateProcesses;

// Shared log of finish notifications and line deletions; tests compare it with exact sequences, so
// the order of entries is what they check.
std::vector<std::string> gEvents;
int gLinesDeleted = 0;

// A FloatTrLine that logs and counts its own destruction, so a test can see when the process list
// deletes it relative to the finish notifications.
class CountedLine : public FloatTrLine {
public:
    using FloatTrLine::FloatTrLine;
    ~CountedLine() override
    {
        ++gLinesDeleted;
        gEvents.push_back("line deleted");
    }
};

class Recorder : public FloatTransformerListener {
public:
    explicit Recorder(std::string recorderName) : name(std::move(recorderName)) {}
    // The value and id are stored before the hook runs, so the notification that triggers a
    // disconnect or a deletion is still counted in values.
    void OnValueChanged(FloatTransformer* transformer, float value, int id) override
    {
        values.push_back(value);
        ids.push_back(id);
        if (onValue)
            onValue(transformer);
    }
    // The finish is logged before the hook runs, so a listener that deletes itself here still
    // appears in the log.
    void OnFinished(FloatTransformer* transformer, int id) override
    {
        gEvents.push_back(name + " finished " + std::to_string(id));
        if (onFinished)
            onFinished(transformer);
    }
    std::string name;
    std::vector<float> values;
    std::vector<int> ids;
    // Hooks let a test run code from inside a notification, such as disconnecting or deleting
    // something.
    std::function<void(FloatTransformer*)> onValue;
    std::function<void(FloatTransformer*)> onFinished;
};

// Notes whether the line is still there when it is ticked after it.
class Witness : public Process {
public:
    // Returning true keeps the witness listed, so it is ticked on every pass and outlives the
    // line.
    bool Tick(float, float) override
    {
        seenDeleted.push_back(gLinesDeleted);
        return true;
    }
    std::vector<int> seenDeleted;
};

class FloatTransformerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process list is global, so processes left by an earlier test are freed and the
        // counters reset before each test.
        FreeAllProcesses();
        gEvents.clear();
        gLinesDeleted = 0;
    }
    void TearDown() override { FreeAllProcesses(); }
};

// The values a line reports, worked out from its formula: speed (end -
// start) / duration, current += dt * speed, end once current passes it.
std::vector<float> LineModel(float start, float end, float duration, float dt)
{
    // Worked example: start 0, end 1, duration 0.5 and dt 0.01 give speed 2 and steps of 0.02; the
    // assertion in the first test shows that the 50th float sum falls just short of 1, so the 51st
    // crosses it.
    const float speed = (end - start) / duration;
    std::vector<float> values;
    float current = start;
    for (;;) {
        current += dt * speed;
        // The comparison follows the sign of end - start; when start equals end it uses <=, and it
        // is reached on the first step.
        const bool done = end - start > 0.0f ? current >= end : current <= end;
        // A finished step reports end itself rather than the overshoot, which is why the last
        // value can be compared exactly.
        values.push_back(done ? end : current);
        if (done)
            return values;
    }
}

TEST_F(FloatTransformerTest, ALineReportsItsValuesAndEndsOnTheFiftyFirstTick)
{
    Recorder listener("r");
    auto* line = new CountedLine(0.0f, 1.0f, 0.5f, 7);
    line->AddListener(&listener);
    AddProcess(line);
    // Added after the line, so in each pass it is ticked after the line has been ticked.
    auto* witness = new Witness;
    AddProcess(witness);

    // The loop stops at the first deletion; 60 passes is more than enough for the 51 the line
    // needs.
    for (int i = 0; i < 60 && gLinesDeleted == 0; ++i)
        UpdateProcesses(0.01f);

    const std::vector<float> expected = LineModel(0.0f, 1.0f, 0.5f, 0.01f);
    ASSERT_EQ(expected.size(), 51u);
    EXPECT_EQ(listener.values, expected);
    EXPECT_FLOAT_EQ(listener.values[0], 0.02f);
    EXPECT_FLOAT_EQ(listener.values[1], 0.04f);
    EXPECT_EQ(listener.values.back(), 1.0f);
    EXPECT_EQ(listener.ids, std::vector<int>(51, 7));
    EXPECT_EQ(gEvents, (std::vector<std::string>{"r finished 7", "line deleted"}));
    // The witness after the line was ticked in the last update before the deletion.
    ASSERT_EQ(witness->seenDeleted.size(), 51u);
    // A count of 0 on the last tick means that the finished line is deleted only after the whole
    // pass, not during its own tick.
    EXPECT_EQ(witness->seenDeleted.back(), 0);
    // After the deletion the listener no longer keeps an entry for the line.
    EXPECT_TRUE(listener.senders.empty());
    // Only the witness is left.
    EXPECT_EQ(CountProcesses(), 1);
}

TEST_F(FloatTransformerTest, ADescendingLineEndsOnExactlyItsEnd)
{
    Recorder listener("r");
    // Falling line: speed is -2, so the <= branch decides when it is done.
    auto* line = new CountedLine(1.0f, 0.0f, 0.5f, 3);
    line->AddListener(&listener);
    AddProcess(line);
    for (int i = 0; i < 60 && gLinesDeleted == 0; ++i)
        UpdateProcesses(0.01f);
    EXPECT_EQ(listener.values, LineModel(1.0f, 0.0f, 0.5f, 0.01f));
    EXPECT_EQ(listener.values.back(), 0.0f);
    EXPECT_EQ(gLinesDeleted, 1);
}

TEST_F(FloatTransformerTest, ADurationThatIsNoPositiveNumberEndsOnTheFirstTick)
{
    // Zero, negative, NaN and infinite durations are each tried with a rising and a flat range,
    // and with dt 0.01 and 0. Every case must report only end, finish, and be deleted in a single
    // pass, even when no time passes.
    const float durations[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity()};
    const std::pair<float, float> ranges[] = {{0.0f, 1.0f}, {2.0f, 2.0f}};
    for (float duration : durations) {
        for (const auto& [start, end] : ranges) {
            for (float dt : {0.01f, 0.0f}) {
                SCOPED_TRACE(testing::Message() << duration << " " << start << ".." << end << " dt " << dt);
                // SetUp runs once for the whole loop, so each case resets the globals itself.
                gEvents.clear();
                gLinesDeleted = 0;
                Recorder listener("r");
                auto* line = new CountedLine(start, end, duration, 1);
                line->AddListener(&listener);
                AddProcess(line);
                UpdateProcesses(dt);
                EXPECT_EQ(listener.values, std::vector<float>{end});
                EXPECT_EQ(gEvents, (std::vector<std::string>{"r finished 1", "line deleted"}));
            }
        }
    }
}

TEST_F(FloatTransformerTest, AnAnimatorWhoseOnlyListenerDiedStopsOnItsNextTick)
{
    // Held in a unique_ptr so it can be destroyed partway through the test.
    auto listener = std::make_unique<Recorder>("r");
    auto* line = new CountedLine(0.0f, 1.0f, 10.0f, 1);
    line->AddListener(listener.get());
    AddProcess(line);
    UpdateProcesses(0.01f);
    // Destroying the listener takes it out of both the line's listeners and its receivers, as the
    // next checks show.
    listener.reset();
    EXPECT_TRUE(line->listeners.empty());
    EXPECT_TRUE(line->receivers.empty());
    // The line has a duration of 10 s and has run only 0.01 s, yet with no listener left it ends
    // and is deleted on this tick.
    UpdateProcesses(0.01f);
    EXPECT_EQ(gLinesDeleted, 1);
}

TEST_F(FloatTransformerTest, AnAnimatorDeletedFirstLeavesNoEntryInItsListeners)
{
    Recorder first("a");
    Recorder second("b");
    auto* line = new CountedLine(0.0f, 1.0f, 10.0f, 1);
    line->AddListener(&first);
    line->AddListener(&second);
    AddProcess(line);
    // Deleting a listed line directly takes it off the process list and out of both listeners'
    // sender lists.
    delete line;
    EXPECT_TRUE(first.senders.empty());
    EXPECT_TRUE(second.senders.empty());
    EXPECT_EQ(CountProcesses(), 0);
}

TEST_F(FloatTransformerTest, AListenerLeavingWithDeferredOneDoesNotHideTheOthers)
{
    Recorder leaving("a");
    Recorder staying("b");
    auto* line = new CountedLine(0.0f, 1.0f, 10.0f, 1);
    // The listener leaves during its first value notification, with deferred flag 1. The second
    // listener must still be notified on both ticks, and after the second pass the list holds only
    // that listener and is no longer marked as having null entries.
    leaving.onValue = [&leaving](FloatTransformer* t) { leaving.Disconnect(1, t); };
    line->AddListener(&leaving);
    line->AddListener(&staying);
    AddProcess(line);
    UpdateProcesses(0.01f);
    UpdateProcesses(0.01f);
    EXPECT_EQ(leaving.values.size(), 1u);
    EXPECT_EQ(staying.values.size(), 2u);
    EXPECT_EQ(line->listeners, std::vector<FloatTransformerListener*>{&staying});
    EXPECT_FALSE(line->hasNullListeners);
}

TEST_F(FloatTransformerTest, AListenerDeletingItselfWhileNotifiedIsSafe)
{
    // Speed 100 with dt 0.01 reaches 1 on the first tick, so one pass delivers the value and then
    // the finish; the middle listener deletes itself in one of the two.
    for (bool inFinished : {false, true}) {
        SCOPED_TRACE(inFinished ? "in OnFinished" : "in OnValueChanged");
        gEvents.clear();
        auto* first = new Recorder("a");
        auto* suicidal = new Recorder("self");
        auto* last = new Recorder("c");
        auto* line = new CountedLine(0.0f, 1.0f, 0.01f, 1);
        const auto die = [suicidal](FloatTransformer*) { delete suicidal; };
        (inFinished ? suicidal->onFinished : suicidal->onValue) = die;
        for (Recorder* r : {first, suicidal, last})
            line->AddListener(r);
        AddProcess(line);
        UpdateProcesses(0.01f);
        // When deleted in OnValueChanged, the middle listener never gets its finish; when deleted
        // in OnFinished, its finish is logged first. In both cases the last listener still gets
        // its value and its finish.
        const std::vector<std::string> expected =
            inFinished ? std::vector<std::string>{"a finished 1", "self finished 1", "c finished 1", "line deleted"}
                       : std::vector<std::string>{"a finished 1", "c finished 1", "line deleted"};
        EXPECT_EQ(gEvents, expected);
        EXPECT_EQ(last->values.size(), 1u);
        // The middle listener has already deleted itself; the test owns and frees the other two.
        delete first;
        delete last;
    }
}

// An owner holds its animator and deletes it when it goes, as boards do.
struct Owner {
    // The owner's destruction deletes its line.
    ~Owner() { delete line; }
    FloatTrLine* line = nullptr;
};

TEST_F(FloatTransformerTest, AListenerDeletingTheAnimatorsOwnerStopsTheNotifications)
{
    auto* owner = new Owner;
    owner->line = new CountedLine(0.0f, 1.0f, 10.0f, 1);
    Recorder killer("killer");
    Recorder later("later");
    // The killer deletes the owner, and with it the line, inside the line's first value
    // notification.
    killer.onValue = [owner](FloatTransformer*) { delete owner; };
    owner->line->AddListener(&killer);
    owner->line->AddListener(&later);
    AddProcess(owner->line);
    auto* witness = new Witness;
    AddProcess(witness);
    // One pass: the line is deleted in the middle of notifying, so the later listener gets
    // nothing. The witness, ticked afterwards, already sees the deletion, and only it stays
    // listed.
    UpdateProcesses(0.01f);
    EXPECT_EQ(gLinesDeleted, 1);
    EXPECT_TRUE(later.values.empty());
    EXPECT_TRUE(killer.senders.empty());
    EXPECT_TRUE(later.senders.empty());
    EXPECT_EQ(witness->seenDeleted, std::vector<int>{1});
    EXPECT_EQ(CountProcesses(), 1);
}

TEST_F(FloatTransformerTest, ASpeedSourcesValuesBecomeTheSpeed)
{
    // The source rises 0.5 per second; the follower moves by what it reports.
    auto* source = new CountedLine(0.0f, 5.0f, 10.0f, 1);
    // Its own speed is 0.1; once it has a speed source, the source's values are used as its speed
    // instead.
    auto* follower = new FloatTrLine(0.0f, 100.0f, 1000.0f, 2);
    // The source needs a listener, or it stops on its next tick as an earlier test shows.
    Recorder keepSourceAlive("s");
    Recorder watcher("w");
    source->AddListener(&keepSourceAlive);
    follower->AddListener(&watcher);
    follower->SetSpeedSource(source);
    EXPECT_EQ(follower->GetStartValue(), 0.0f);
    AddProcess(source);
    AddProcess(follower);

    // The source is added first, so its new value is in place before the follower ticks in the
    // same pass. First pass: the source reports 0.5 × 0.5 = 0.25, which becomes the speed, and the
    // follower moves by 0.5 × 0.25. Second pass: the speed is 0.5, and the follower adds 0.25.
    UpdateProcesses(0.5f);
    EXPECT_EQ(follower->speed, 0.25f);
    EXPECT_EQ(follower->GetSpeed(), 0.25f);
    UpdateProcesses(0.5f);
    EXPECT_EQ(follower->speed, 0.5f);
    EXPECT_EQ(watcher.values, (std::vector<float>{0.5f * 0.25f, 0.5f * 0.25f + 0.5f * 0.5f}));

    // Deleting the source clears the follower's pointer to it; the follower then keeps the last
    // speed, 0.5.
    delete source;
    EXPECT_EQ(follower->speedSource, nullptr);
    UpdateProcesses(0.5f);
    EXPECT_EQ(follower->speed, 0.5f);
}

TEST_F(FloatTransformerTest, TheBaseStartValueIsATinyFirstStep)
{
    // A transformer without its own start value reports its first step's value.
    class Doubler : public FloatTransformer {
    public:
        Doubler() : FloatTransformer(0) { speed = 3.0f; }
        // The reported value is dt × speed + elapsed, so the result shows which dt and elapsed
        // were passed in.
        void Step(float dt, float elapsed, float currentSpeed, float* value, bool* finished) override
        {
            *value = dt * currentSpeed + elapsed;
            *finished = false;
        }
    };
    Doubler doubler;
    // With speed 3, 0.00003 is what Step gives for dt 0.00001 at elapsed 0.
    EXPECT_FLOAT_EQ(doubler.GetStartValue(), 0.00003f);
}

} // namespace
