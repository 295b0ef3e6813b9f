// Starting a hidden-object level: the extra chosen items drawn over all
// pictures, the order of the start's last steps, the hog item hand-over and
// finding a picture by name.
#include "game/hog/TLevel.h"

#include "game/hog/MessageParam.h"
#include "game/hog/TMessenger.h"
#include "game/hog/TPaintElement.h"
#include "resources/ini/GameIni.h"
#include "util/RandomGenerator.h"

#include "tests/game/hog/ClassicRand.h"
#include "tests/game/hog/HogPictureFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using HogTest::ClassicRand;
using Tandry::TLevel;
using Tandry::TPaintElement;
using Tandry::TPicture;

// Records the order of the start's last steps.
class RecordingLevel : public TLevel {
public:
    // Replaces LoadState with a log entry that records whether the level counts as started at that
    // moment.
    explicit RecordingLevel(std::vector<std::string>& log) : TLevel("lvl"), mLog(log) {}
    void LoadState() override { mLog.push_back(std::string("LoadState, started ") + (IsStarted() ? "1" : "0")); }

private:
    std::vector<std::string>& mLog;
};

class PreparedListener : public Tandry::TMessenger {
public:
    // Listens for code 57 and keeps the level and sender it carries.
    explicit PreparedListener(std::vector<std::string>& log) : mLog(log) { Subscribe(this, 57); }
    void OnMessage(int, TMessenger* from, Tandry::MessageParam* param) override
    {
        mLog.push_back("57");
        level = param->level;
        sender = from;
    }
    TLevel* level = nullptr;
    TMessenger* sender = nullptr;

private:
    std::vector<std::string>& mLog;
};

class TLevelTest : public HogTest::HogPictureFixture {
protected:
    // The fixture pictures "tena" and "tenb", ten findable elements each,
    // every one with an item text of its own.
    static void AddTwoPictures(TLevel& level)
    {
        for (const char* name : {"tena", "tenb"}) {
            CopyPicture(name);
            for (int i = 0; i < 10; ++i)
                SetItemText(name + std::to_string(i), Tandry::WidenString(name + std::to_string(i)));
            level.AddPicture(std::make_unique<TPicture>(name, &level));
        }
    }

    // Sorts by address so chosen items compare as sets, whatever order they come in.
    static std::vector<TPaintElement*> Sorted(std::vector<TPaintElement*> items)
    {
        std::sort(items.begin(), items.end());
        return items;
    }
};

// Without PlaceAllSpheres, or with 0 or 2, three items are chosen. With 1, even with a lower-case
// section and key, all 20 are chosen.
TEST_F(TLevelTest, ChoosesThreeItemsOverAllPicturesOrAllWithPlaceAllSpheres)
{
    const struct {
        const char* gameIni;
        uint32_t seed;
        size_t chosen;
    } cases[] = {
        {"", 1, 3},
        {"[Game]\r\nPlaceAllSpheres=0\r\n", 7, 3},
        {"[Game]\r\nPlaceAllSpheres=2\r\n", 12345, 3},
        {"[Game]\r\nPlaceAllSpheres=1\r\n", 99, 20},
        {"[game]\r\nplaceallspheres=1\r\n", 5, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gameIni);
        ResetSettings();
        Tandry::ResetGameIni();
        Tandry::gGameIni.LoadText(c.gameIni);
        TLevel level("lvl");
        AddTwoPictures(level);

        // The model: each picture draws its ten texts (all used 0 times,
        // their group in text order) at rand % remaining; the elements join
        // the items to find in that order. Then the level's picks: index =
        // rand % remaining pairs, pairs in picture order, each pick removed.
        ClassicRand model(c.seed);
        std::vector<std::pair<size_t, TPaintElement*>> pairs;
        for (size_t p = 0; p < 2; ++p) {
            TPicture& picture = *level.GetPictures()[p];
            std::vector<std::string> group;
            for (int i = 0; i < 10; ++i)
                group.push_back(picture.GetName() + std::to_string(i));
            while (!group.empty()) {
                // For example, a draw of 13 with 10 texts left takes index 3.
                const size_t index = static_cast<size_t>(model.Next()) % group.size();
                for (const auto& element : picture.GetFindables())
                    if (element->name == "trash/" + group[index])
                        pairs.emplace_back(p, element.get());
                group.erase(group.begin() + static_cast<std::ptrdiff_t>(index));
            }
        }
        ASSERT_EQ(pairs.size(), 20u);
        std::array<std::vector<TPaintElement*>, 2> expected;
        // Each pick removes its pair, so no element is chosen twice.
        for (size_t n = 0; n < c.chosen; ++n) {
            const size_t index = static_cast<size_t>(model.Next()) % pairs.size();
            expected[pairs[index].first].push_back(pairs[index].second);
            pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(index));
        }

        Tandry::CrtSeed(c.seed);
        level.Start();
        for (size_t p = 0; p < 2; ++p) {
            EXPECT_EQ(Sorted(level.GetPictures()[p]->GetChosenItems()), Sorted(expected[p])) << "picture " << p;
            const auto& chosen = level.GetPictures()[p]->GetChosenItems();
            // Each picture keeps its chosen items in depth order.
            EXPECT_TRUE(std::is_sorted(chosen.begin(), chosen.end(), [](const TPaintElement* a, const TPaintElement* b) {
                return a->depth < b->depth;
            }));
        }
        EXPECT_EQ(level.GetPictures()[0]->GetChosenItems().size() + level.GetPictures()[1]->GetChosenItems().size(),
                  c.chosen);
    }
}

TEST_F(TLevelTest, PlaceAllSpheresIsReadOnce)
{
    // The first reading stays until ResetPlaceAllSpheres.
    Tandry::gGameIni.LoadText("[Game]\r\nPlaceAllSpheres=1\r\n");
    EXPECT_TRUE(Tandry::PlaceAllSpheres());
    Tandry::gGameIni.LoadText("[Game]\r\nPlaceAllSpheres=0\r\n");
    EXPECT_TRUE(Tandry::PlaceAllSpheres());
    Tandry::ResetPlaceAllSpheres();
    EXPECT_FALSE(Tandry::PlaceAllSpheres());
}

TEST_F(TLevelTest, StartTellsTheBusThenRestoresTheStateThenIsStarted)
{
    std::vector<std::string> log;
    RecordingLevel level(log);
    AddTwoPictures(level);
    PreparedListener listener(log);
    EXPECT_FALSE(level.IsStarted());
    level.Start();
    // Start announces 57 before it restores state, and the restore sees the level as not yet
    // started.
    EXPECT_EQ(log, (std::vector<std::string>{"57", "LoadState, started 0"}));
    EXPECT_EQ(listener.level, &level);
    EXPECT_EQ(listener.sender, static_cast<Tandry::TMessenger*>(&level));
    EXPECT_TRUE(level.IsStarted());
    // A fresh start has 5 hints and is not paused.
    EXPECT_EQ(level.GetHintsStay(), 5);
    EXPECT_FALSE(level.IsPaused());
}

TEST_F(TLevelTest, ANewHogItemReachesEveryPictureAndStartsTheLevelOnlyWhenItDiffers)
{
    std::vector<std::string> log;
    RecordingLevel level(log);
    AddTwoPictures(level);
    // The level's first hog item is empty: handing it over starts nothing.
    level.SetHogItem("");
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(level.IsStarted());
    level.SetHogItem("key");
    EXPECT_EQ(log.size(), 1u);
    for (const auto& picture : level.GetPictures())
        EXPECT_EQ(picture->GetHogItem(), "key");
    // The same item again starts nothing.
    level.SetHogItem("key");
    EXPECT_EQ(log.size(), 1u);
    // A different item starts the level again and reaches the pictures.
    level.SetHogItem("coin");
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(level.GetPictures()[1]->GetHogItem(), "coin");
}

// The name must match exactly, case included, and the first of two equal names wins.
TEST_F(TLevelTest, FindPictureGivesTheFirstOfThatExactName)
{
    TLevel level("lvl");
    for (const char* name : {"attic", "cellar", "attic"})
        level.AddPicture(std::make_unique<TPicture>(name, &level));
    const struct {
        const char* name;
        TPicture* found;
    } cases[] = {
        {"attic", level.GetPictures()[0].get()},
        {"cellar", level.GetPictures()[1].get()},
        {"Attic", nullptr},
        {"att", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(level.FindPicture(c.name), c.found) << c.name;
    EXPECT_EQ(level.GetPictures()[1]->GetLevel(), &level);
}

} // namespace

namespace {

// Two cups make one open record: a single count-down leaves it open, and only the second closes
// it.
TEST_F(TLevelTest, OpenRecordsAreCountedOverEveryPictureRecordsNotObjects)
{
    TLevel level("lvl");
    EXPECT_EQ(level.CountOpenRecords(), 0);
    for (const char* name : {"attic", "cellar"})
        level.AddPicture(std::make_unique<TPicture>(name, &level));
    Tandry::TNotepad& attic = level.GetPictures()[0]->GetNotepad();
    Tandry::TNotepad& cellar = level.GetPictures()[1]->GetNotepad();
    attic.AddRecord(L"cup", 2);
    attic.AddRecord(L"coin", 0);
    cellar.AddRecord(L"bell", 1);
    attic.ShowFirstRecords();
    // Two cups are one record until both are found.
    EXPECT_EQ(level.CountOpenRecords(), 2);
    attic.CountDown(L"cup");
    EXPECT_EQ(level.CountOpenRecords(), 2);
    attic.CountDown(L"cup");
    EXPECT_EQ(level.CountOpenRecords(), 1);
}

} // namespace
