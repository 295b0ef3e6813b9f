// A hidden-object level played as data and rules: the panel's counting, the
// messages of a find, a win, hints and misses, the saved state in the
// profile, and the level controller.
#include "game/hog/GameControllerISpy.h"
#include "game/hog/HogMessageCodes.h"
#include "game/hog/MessageParam.h"
#include "game/hog/TLevel.h"
#include "game/hog/TPaintElement.h"
#include "game/hog/TStatistic.h"
#include "resources/ini/GameIni.h"
#include "resources/pak/FileUtils.h"
#include "tests/game/hog/HogPictureFixture.h"
#include "util/RandomGenerator.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Tandry::TLevel;
using Tandry::TPaintElement;
using Tandry::TPicture;

// Every message of the codes it is given, with the parameter's fields.
class Recorder : public Tandry::TMessenger {
public:
    // The code and value of one message, plus the object it was about.
    struct Message {
        int code;
        int value;
        const void* pointer;
    };
    explicit Recorder(std::initializer_list<int> codes)
    {
        for (const int code : codes)
            Subscribe(this, code);
    }
    // Takes the element if the parameter has one, else the picture, else the level. This lets a
    // test compare the pointer with whichever object the message was about.
    void OnMessage(int code, TMessenger*, Tandry::MessageParam* param) override
    {
        const void* pointer = param->element != nullptr  ? static_cast<const void*>(param->element)
                              : param->picture != nullptr ? static_cast<const void*>(param->picture)
                                                          : static_cast<const void*>(param->level);
        messages.push_back({code, param->value, pointer});
    }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const Message& message : messages)
            codes.push_back(message.code);
        return codes;
    }
    std::vector<Message> messages;
};

class TLevelPlayTest : public HogTest::HogPictureFixture {
protected:
    // The controller is the game's one list of levels: a board test before
    // this one may have left its level there.
    void SetUp() override
    {
        Tandry::ResetGameControllerISpy();
        HogPictureFixture::SetUp();
    }
    void TearDown() override
    {
        Tandry::ResetGameControllerISpy();
        HogPictureFixture::TearDown();
    }
    // The level "loft/2" on the loft picture, loaded and started with the
    // hog item "key".
    std::unique_ptr<TLevel> StartedLoft(const char* hogItem = "key")
    {
        MakeLoft();
        auto level = std::make_unique<TLevel>("loft/2");
        level->Load();
        Tandry::CrtSeed(11);
        level->SetHogItem(hogItem);
        return level;
    }
    // Assumes the level has at least one picture.
    static TPicture& Picture(TLevel& level) { return *level.GetPictures().front(); }
    // Finds one listed, active element as the board does, then sends 43.
    static void Find(TLevel& level, TPaintElement* element)
    {
        TPicture& picture = Picture(level);
        picture.TakeElement(element);
        if (picture.GetNotepad().CountDown(element->itemText))
            picture.CountItemUse(element->itemText);
        Tandry::MessageParam param(element);
        Tandry::BroadcastMessage(nullptr, Tandry::kHogItemFound, &param);
    }
    // The listed elements still to be found, i.e. those not inactive.
    static std::vector<TPaintElement*> Wanted(TLevel& level)
    {
        std::vector<TPaintElement*> wanted;
        for (TPaintElement* element : Picture(level).GetElements())
            if (!element->inactive)
                wanted.push_back(element);
        return wanted;
    }
};

// With ItemsInHog=4, the picture asks for 4 of its 5 findables.
TEST_F(TLevelPlayTest, LoadingUsesThePictureBeforeTheFirstSlashAndItemsInHog)
{
    Tandry::gGameIni.LoadText("[Game]\r\nItemsInHog=4\r\n");
    MakeLoft();
    TLevel level("loft/2");
    level.Load();
    ASSERT_EQ(level.GetPictures().size(), 1u);
    EXPECT_EQ(Picture(level).GetName(), "loft");
    EXPECT_EQ(Picture(level).GetFindables().size(), 5u);
    EXPECT_EQ(Picture(level).GetItemsToFindCount(), 4);
    // Read once per run.
    Tandry::gGameIni.LoadText("[Game]\r\nItemsInHog=9\r\n");
    EXPECT_EQ(Tandry::ItemsInHog(), 4);
    Tandry::ResetItemsInHog();
    EXPECT_EQ(Tandry::ItemsInHog(), 9);
}

// With two notepad lines configured, only one record ends up shown. CountDown refuses a record
// that is not shown and a name that is unknown.
TEST_F(TLevelPlayTest, CountDownActsOnlyOnAShownRecordAndNeverBelowZero)
{
    Tandry::gGameIni.LoadText("[Game]\r\nNotepadLines=2\r\n");
    Tandry::TNotepad notepad;
    notepad.AddRecord(L"A", 1);
    notepad.AddRecord(L"B", 2);
    notepad.ShowFirstRecords();
    EXPECT_EQ(notepad.GetShownCount(), 1);
    EXPECT_FALSE(notepad.CountDown(L"B"));
    EXPECT_EQ(notepad.GetRecords().back().count, 2);
    EXPECT_FALSE(notepad.CountDown(L"Z"));
    EXPECT_TRUE(notepad.CountDown(L"A"));
    // A count of 1 counted down twice still returns true, but the count stays at 0.
    EXPECT_TRUE(notepad.CountDown(L"A"));
    EXPECT_EQ(notepad.GetRecords().front().count, 0);
    EXPECT_EQ(notepad.CountOpen(), 1);
    EXPECT_FALSE(notepad.AllDone());
}

// Each find but the last only changes the score. The last one also completes the picture and then
// the level, in that order.
TEST_F(TLevelPlayTest, FindingTheLastElementScoresThenCompletesThePictureThenTheLevel)
{
    auto level = StartedLoft();
    ASSERT_TRUE(level->IsStarted());
    Recorder recorder({Tandry::kHogScoreChanged, Tandry::kHogPictureComplete, Tandry::kHogLevelComplete});
    const std::vector<TPaintElement*> wanted = Wanted(*level);
    ASSERT_GE(wanted.size(), 2u);
    for (size_t i = 0; i + 1 < wanted.size(); ++i)
        Find(*level, wanted[i]);
    EXPECT_EQ(recorder.Codes(), std::vector<int>(wanted.size() - 1, Tandry::kHogScoreChanged));
    recorder.messages.clear();
    Find(*level, wanted.back());
    ASSERT_EQ(recorder.Codes(), (std::vector<int>{42, 48, 47}));
    // 50 points per element found; for example, five wanted elements give 250.
    EXPECT_EQ(recorder.messages[0].value, 50 * static_cast<int>(wanted.size()));
    EXPECT_EQ(recorder.messages[1].pointer, &Picture(*level));
    EXPECT_EQ(recorder.messages[2].pointer, level.get());
    EXPECT_EQ(level->GetScore(), 50 * static_cast<int>(wanted.size()));

    // 48 once per picture.
    recorder.messages.clear();
    // A repeated find after completion scores and reports the level again, but never reports the
    // picture a second time.
    Tandry::MessageParam again(wanted.back());
    Tandry::BroadcastMessage(nullptr, Tandry::kHogItemFound, &again);
    EXPECT_EQ(recorder.Codes(), (std::vector<int>{42, 47}));
    // Each record's item was counted as used once.
    for (const auto& record : Picture(*level).GetNotepad().GetRecords())
        EXPECT_EQ(Store().GetString("ispy_loft_used", Tandry::WideStringToHex(record.itemText)), "1");
}

// Starting the picture reports value 0, showing a hint reports value 0, and of two too-many-misses
// messages only the first is answered.
TEST_F(TLevelPlayTest, StartedPictureHintShownAndTooManyMissesAreAnswered)
{
    auto level = StartedLoft();
    Recorder recorder({Tandry::kHogPictureStarted, Tandry::kHogHintUsed, Tandry::kHogFirstTooManyMisses});
    Picture(*level).Start();
    Tandry::BroadcastCode(nullptr, Tandry::kHogHintShowing);
    Tandry::MessageParam twenty(20);
    Tandry::BroadcastMessage(nullptr, Tandry::kHogTooManyMisses, &twenty);
    Tandry::BroadcastMessage(nullptr, Tandry::kHogTooManyMisses, &twenty);
    ASSERT_EQ(recorder.Codes(), (std::vector<int>{41, 76, 64}));
    EXPECT_EQ(recorder.messages[0].value, 0);
    EXPECT_EQ(recorder.messages[1].value, 0);
    EXPECT_TRUE(level->TooManyMissesReported());

    // A complete level reports nothing.
    auto complete = std::make_unique<TLevel>("empty");
    recorder.messages.clear();
    Tandry::BroadcastMessage(nullptr, Tandry::kHogTooManyMisses, &twenty);
    EXPECT_FALSE(complete->TooManyMissesReported());
}

// Tick subscribers are called in the order they subscribed: statistics first because it was made
// first, then the level, then its elements.
TEST_F(TLevelPlayTest, TheTickReachesStatisticsThenTheLevelThenTheElementsInCreationOrder)
{
    Tandry::TStatistic statistics;
    auto level = StartedLoft();
    const auto& subscribers = Tandry::TMessenger::SubscribersOf(Tandry::kHogTick);
    std::vector<Tandry::TMessenger*> expected = {&statistics, level.get()};
    TPicture& picture = Picture(*level);
    // Scenery and findables in file order of their first key.
    for (const char* name : {"bg", "shelf", "clock", "trash/coin", "trash/key", "trash/cup", "trash/cup2",
                             "trash/dust_fx", "fire"}) {
        for (const auto* list : {&picture.GetScenery(), &picture.GetFindables()})
            for (const auto& element : *list)
                if (element->name == name)
                    expected.push_back(element.get());
    }
    EXPECT_EQ(subscribers, expected);
    // The animated clock (period 0.5, two frames) moves on with the tick.
    const TPaintElement* clock = picture.GetScenery()[2].get();
    Tandry::MessageParam tick(0.3f);
    Tandry::BroadcastMessage(nullptr, Tandry::kHogTick, &tick);
    EXPECT_EQ(clock->current, clock->frames[1].sprite.get());
}

TEST_F(TLevelPlayTest, TheSavedStateRestoresTheSameListsAndIsUsedOnce)
{
    auto level = StartedLoft();
    TPicture& picture = Picture(*level);
    std::vector<TPaintElement*> wanted = Wanted(*level);
    Find(*level, wanted.front());
    level->SaveState();
    // CurrList lists every element's name, comma-separated, with "|" and the item text in hex when
    // the element has one.
    const std::string list = Store().GetString("loft/2_loft", "CurrList");
    std::string expected;
    for (const TPaintElement* element : picture.GetElements()) {
        expected += (expected.empty() ? "" : ",") + element->name;
        if (!element->itemText.empty())
            expected += "|" + Tandry::WideStringToHex(element->itemText);
    }
    EXPECT_EQ(list, expected);
    // Scenery such as bg is saved as well.
    EXPECT_NE(list.find("bg,"), std::string::npos);
    EXPECT_EQ(Store().GetString("loft/2", "HintsStay"), std::to_string(level->GetHintsStay()));
    // Written to the profile file too.
    Tandry::ShutdownProfileManager();
    EXPECT_NE(TestSupport::ReadFile(data.Path() / "profiles" / "profile0.prf").find("CurrList="), std::string::npos);
    ASSERT_TRUE(Store().LoadCurrentProfile());

    struct Seen {
        std::string name;
        std::wstring text;
        bool inactive;
        bool operator==(const Seen&) const = default;
    };
    // Compares only the trash/ elements by name, item text and whether they are inactive.
    const auto seen = [](TPicture& shown) {
        std::vector<Seen> all;
        for (const TPaintElement* element : shown.GetElements())
            if (element->name.starts_with("trash/"))
                all.push_back({element->name, element->itemText, element->inactive});
        return all;
    };
    const auto records = [](TPicture& shown) {
        std::vector<std::pair<std::wstring, int>> all;
        for (const auto& record : shown.GetNotepad().GetRecords())
            all.emplace_back(record.itemText, record.count);
        return all;
    };
    // HintsStay is changed and a different seed is used, so equal lists can only come from the
    // saved state, not from repeating the same random draws.
    Store().SetValue("loft/2", "HintsStay", "3");
    TLevel restored("loft/2");
    restored.Load();
    Tandry::CrtSeed(999);
    restored.SetHogItem("key");
    EXPECT_EQ(seen(Picture(restored)), seen(picture));
    EXPECT_EQ(records(Picture(restored)), records(picture));
    EXPECT_EQ(restored.GetHintsStay(), 3);
    // The saved list is removed once restored, so it is used only once.
    EXPECT_FALSE(Store().HasKey("loft/2_loft", "CurrList"));
}

// A state marked with another language is neither applied nor removed, and the picture keeps its
// own records.
TEST_F(TLevelPlayTest, AStateOfAnotherLanguageIsNotRestoredAndStays)
{
    auto level = StartedLoft();
    level->SaveState();
    Store().SetValue("loft/2_loft", "lang", "de");
    Store().SetValue("loft/2_loft", "CurrList", "trash/coin|0041");
    TLevel other("loft/2");
    other.Load();
    other.SetHogItem("key");
    EXPECT_EQ(Store().GetString("loft/2_loft", "CurrList"), "trash/coin|0041");
    EXPECT_EQ(Picture(other).GetNotepad().GetRecords().front().itemText, L"Key");
}

TEST_F(TLevelPlayTest, HandEditedStatesPutNoElementInTheListTwice)
{
    auto level = StartedLoft();
    Store().SetValue("loft/2_loft", "lang", "");
    // The list has a duplicate name, an unknown name, an empty entry and a bare "|"; the notepad
    // has the largest int count and a repeated text.
    Store().SetValue("loft/2_loft", "CurrList", "trash/coin|0041,trash/coin|0042,bg,nothing|00,trash/key,,|");
    Store().SetValue("loft/2_loft", "Notepad", "0041/1,0041/2147483647,0041/5");
    level->LoadState();
    std::vector<std::string> names;
    for (const TPaintElement* element : Picture(*level).GetElements())
        names.push_back(element->name);
    std::sort(names.begin(), names.end());
    // After sorting, equal names would sit next to each other, so finding no adjacent pair means
    // no duplicate.
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    EXPECT_EQ(std::count(names.begin(), names.end(), "trash/coin"), 1);
    const auto& records = Picture(*level).GetNotepad().GetRecords();
    // The coin is listed once: its record counts one, and more is dropped.
    ASSERT_EQ(records.size(), 1u);
    // The coin is listed once, so its record counts 1 whatever the notepad said.
    EXPECT_EQ(records.front().count, 1);
    EXPECT_EQ(Picture(*level).GetFindables()[1]->itemText, L"A");
}

// A level that was loaded but never started writes neither its list nor HintsStay.
TEST_F(TLevelPlayTest, ANotStartedLevelSavesNothingAndItemUsesCountUp)
{
    MakeLoft();
    TLevel level("loft/2");
    level.Load();
    level.SaveState();
    std::vector<std::string> keys;
    EXPECT_FALSE(Store().GetKeyNames("loft/2_loft", keys) && !keys.empty());
    EXPECT_FALSE(Store().HasKey("loft/2", "HintsStay"));

    Picture(level).CountItemUse(L"Key");
    // "004b00650079" is the hex key for L"Key". Each use adds one to it.
    EXPECT_EQ(Store().GetString("ispy_loft_used", "004b00650079"), "1");
    Picture(level).CountItemUse(L"Key");
    EXPECT_EQ(Store().GetString("ispy_loft_used", "004b00650079"), "2");
    Store().SetValue("ispy_loft_used", "004b00650079", "2147483647");
    // The count stops at the largest int instead of wrapping.
    Picture(level).CountItemUse(L"Key");
    EXPECT_EQ(Store().GetString("ispy_loft_used", "004b00650079"), "2147483647");
}

TEST_F(TLevelPlayTest, AHintNamesTheFirstListedElementOfTheFirstShownOpenRecord)
{
    Tandry::gGameIni.LoadText("[Game]\r\nHintNoRandomRecord=1\r\n");
    auto level = StartedLoft();
    TPicture& picture = Picture(*level);
    Recorder recorder({Tandry::kHogHintShowing, Tandry::kHogShowHintOn});
    // Not started: nothing.
    Tandry::BroadcastCode(nullptr, Tandry::kHogHintRequested);
    EXPECT_TRUE(recorder.messages.empty());

    picture.Start();
    Tandry::BroadcastCode(nullptr, Tandry::kHogHintRequested);
    // A hint shows first and then turns on. The second message carries the first element whose
    // text matches the first record.
    ASSERT_EQ(recorder.Codes(), (std::vector<int>{38, 39}));
    const std::wstring first = picture.GetNotepad().GetRecords().front().itemText;
    const TPaintElement* target = nullptr;
    for (const TPaintElement* element : picture.GetElements())
        if (target == nullptr && element->itemText == first)
            target = element;
    EXPECT_EQ(recorder.messages[1].pointer, target);

    // Every shown record found: nothing more.
    for (TPaintElement* element : Wanted(*level))
        Find(*level, element);
    recorder.messages.clear();
    Tandry::BroadcastCode(nullptr, Tandry::kHogHintRequested);
    EXPECT_TRUE(recorder.messages.empty());
}

// Handing over the same hog item keeps the list and what was taken. A different item restarts the
// level, which clears what was taken and fills the notepad anew.
TEST_F(TLevelPlayTest, TheSameHogItemKeepsTheLevelAndAnotherRestartsIt)
{
    auto level = StartedLoft();
    TPicture& picture = Picture(*level);
    Find(*level, Wanted(*level).front());
    const size_t listed = picture.GetElements().size();
    level->SetHogItem("key");
    EXPECT_EQ(picture.GetElements().size(), listed);
    EXPECT_EQ(picture.GetTaken().size(), 1u);
    level->SetHogItem("coin");
    EXPECT_TRUE(picture.GetTaken().empty());
    EXPECT_EQ(picture.GetNotepad().GetRecords().front().itemText, L"Coin");
}

// The first request loads the level and later requests return the same one, so only one level
// exists.
TEST_F(TLevelPlayTest, TheControllerLoadsALevelOnceWithItsPicture)
{
    MakeLoft();
    Tandry::GameControllerISpy& controller = Tandry::GetGameControllerISpy();
    controller.SetCurrentName("loft/2");
    TLevel* level = controller.GetCurrentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->FindPicture("loft"), level->GetPictures().front().get());
    EXPECT_EQ(controller.GetCurrentLevel(), level);
    EXPECT_EQ(controller.GetOrLoadLevel("loft/2"), level);
    EXPECT_EQ(controller.Levels().size(), 1u);

    const std::string before = TestSupport::ReadFile(PictureFolder("loft") / "pic.ini");
    // Names such as "..", an empty name and one with a backslash still give a level with one empty
    // picture. No path is used and the loft's pic.ini is left as it was.
    for (const char* name : {"..", "", "a\\b"}) {
        SCOPED_TRACE(name);
        host.paths.clear();
        TLevel* other = controller.GetOrLoadLevel(name);
        ASSERT_EQ(other->GetPictures().size(), 1u);
        EXPECT_TRUE(other->GetPictures().front()->GetFindables().empty());
        EXPECT_TRUE(host.paths.empty());
    }
    EXPECT_EQ(TestSupport::ReadFile(PictureFolder("loft") / "pic.ini"), before);
}

} // namespace
