// The study played with scripted input on the scene host, through the
// application's own loop, from a profile standing in the study: the note,
// the desk's code, the safe's combination from the card, the hairpin from
// the bar on the cellar door, the lock picked quarter by quarter, and the
// open cellar door playing "mov_22". Then the desk and the lock won by their
// skip buttons on a copy whose skip time is 1 s.
#include "game/app/BoardRegistry.h"
#include "game/controls/DarkBack.h"
#include "game/minigames/QstFieldBuro.h"
#include "game/minigames/QstFieldDoorLock.h"
#include "game/minigames/QstFieldSeif.h"
#include "game/quest/QstFieldLayer.h"
#include "game/quest/QstItem.h"
#include "game/quest/QstItemState.h"
#include "game/quest/QstLayer.h"
#include "game/quest/QstLayerData.h"
#include "game/quest/QstPoolData.h"
#include "game/quest/QstPoolPlace.h"
#include "game/quest/QstTextLayer.h"
#include "game/quest/QstTutorDialog.h"
#include "resources/ini/GameIni.h"
#include "resources/ini/LangTable.h"
#include "tests/game/minigames/MinigameFixture.h"
#include "tests/game/quest/PoolTestSupport.h"
#include "tests/game/support/ScriptedInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

using ShellTest::ScriptedInput;

constexpr int kStudyUpdateLimit = 6000;

class StudyPlaythroughTest : public MinigameTest::MinigameFixture {
protected:
    void SetUp() override
    {
        MinigameFixture::SetUp();
        if (HasFatalFailure())
            return;
        Tandry::GetBoardRegistry().questScene = [this](const std::string& sceneName) -> Tandry::BaseBoard* {
            gameBoards.push_back(sceneName);
            return nullptr;
        };
        Tandry::GetBoardRegistry().movie = [this](const std::string& movieName,
                                                  const std::string&) -> Tandry::BaseBoard* {
            movies.push_back(movieName);
            return nullptr;
        };
        Tandry::ResetQstPoolUpdateCount();
    }
    void TearDown() override
    {
        script.reset();
        Tandry::GetBoardRegistry().questScene = {};
        Tandry::GetBoardRegistry().movie = {};
        MinigameFixture::TearDown();
    }
    static Platform::HeadlessPlatform& platform()
    {
        return dynamic_cast<Platform::HeadlessPlatform&>(Platform::GetPlatform());
    }
    void Start()
    {
        OpenHost("study");
        script = std::make_unique<ScriptedInput>(started.Game(), platform().Windows(), 40000);
    }
    void Play()
    {
        int updates = 0;
        while (!script->Done() && updates < kStudyUpdateLimit && started.Game().RunUntilUpdated())
            ++updates;
        for (int settle = 0; settle < 5; ++settle)
            started.Game().RunUntilUpdated();
        EXPECT_TRUE(script->Done()) << script->Pending() << " steps left";
        EXPECT_TRUE(script->Misses().empty()) << script->Misses().front();
    }
    std::function<Tandry::QstScene*()> TheScene()
    {
        return [this] { return host != nullptr ? host->scene : nullptr; };
    }
    std::function<Tandry::QstPoolData*()> ThePool()
    {
        return [this] { return host != nullptr ? host->pool : nullptr; };
    }
    std::string StateOf(const std::string& itemName)
    {
        Tandry::QstItem* item = host->scene->FindItem(itemName);
        return item != nullptr && item->currentState != nullptr ? item->currentState->name : "";
    }
    bool TopFieldIs(const std::string& fieldName)
    {
        Tandry::QstField* top = host->scene->GetTopField();
        return top != nullptr && top->name == fieldName && top->fade == 1.0f;
    }
    Tandry::QstTutorDialog* Dialog()
    {
        for (Tandry::Widget* child : host->scene->children)
            if (auto* dialog = dynamic_cast<Tandry::QstTutorDialog*>(child))
                return dialog;
        return nullptr;
    }
    // The tutor dialog of the field just opened, read and closed by a click
    // on its backdrop once both have faded in.
    ScriptedInput& CloseTutorDialog(const std::string& key)
    {
        return script->When([this] { return Dialog() != nullptr && Dialog()->alpha == 1.0f; })
            .Run([this, key] {
                dialogTexts.push_back(Dialog()->text);
                dialogKeys.push_back(Dialog()->textId);
            })
            .When([this] { return Dialog()->backdrop != nullptr && Dialog()->backdrop->level >= 1.0f; })
            .ClickAt(4, 4)
            .When([this] { return Dialog() == nullptr; });
    }
    // The middle of a picture a game took over, on the screen.
    static ScriptedInput::PointFinder GameImage(std::function<Tandry::MinigameImage*()> record, const std::string& name)
    {
        return {name, [record = std::move(record)](int& x, int& y) {
                    const Tandry::MinigameImage* found = record();
                    if (found == nullptr || found->image == nullptr)
                        return false;
                    x = static_cast<int>(found->x) + found->HalfWidth();
                    y = static_cast<int>(found->y) + found->HalfHeight();
                    return true;
                }};
    }
    template <typename Game>
    std::function<Game*()> TheGame(const std::string& fieldName)
    {
        return [this, fieldName] { return dynamic_cast<Game*>(host->scene->FindField(fieldName)); };
    }
    // A point 150 pixels from the hairpin's centre in the middle of the
    // quarter of pin positions[step].
    static ScriptedInput::PointFinder LockAim(std::function<Tandry::QstFieldDoorLock*()> lock)
    {
        return {"lock aim", [lock = std::move(lock)](int& x, int& y) {
                    Tandry::QstFieldDoorLock* found = lock();
                    if (found == nullptr || found->step >= Tandry::QstFieldDoorLock::kPins)
                        return false;
                    const int quarter = found->pinPositions[static_cast<size_t>(found->step)];
                    const double aim = -std::numbers::pi / 2.0 + (quarter + 0.5) * std::numbers::pi / 4.0;
                    const double centreX = found->hairpin->x + found->hairpin->HalfWidth();
                    const double centreY = found->hairpin->y + found->hairpin->HalfHeight();
                    x = static_cast<int>(centreX + 150.0 * std::sin(aim));
                    y = static_cast<int>(centreY - 150.0 * std::cos(aim));
                    return true;
                }};
    }
    void PressDeskCode()
    {
        for (const char number : std::string(Tandry::QstFieldBuro::kCode)) {
            const auto desk = TheGame<Tandry::QstFieldBuro>("desk");
            script->ClickAt(GameImage([desk, number] { return desk()->codeButtons[number - '1'].litImage; },
                                      std::string("desk button ") + number))
                .AtUpdate(0);
        }
    }
    void PressSafeDigits(const std::string& digits)
    {
        for (const char digit : digits) {
            const auto safe = TheGame<Tandry::QstFieldSeif>("safe");
            script->ClickAt(GameImage([safe, digit] { return safe()->digitButtons[digit - '0'].image; },
                                      std::string("safe digit ") + digit))
                .AtUpdate(0);
        }
    }
    // The hairpin from the bar dropped on the cellar door.
    void UseHairpinOnDoor()
    {
        script->MoveTo(host->pool->GetOriginX() + 350, host->pool->GetOriginY() + 105)
            .When([this] { return host->pool->GetHidePhase() == 0.0f; })
            .ClickAt(ScriptedInput::PoolSlot(ThePool(), 0))
            .When([this] { return host->pool->GetDraggedItem() == host->scene->FindItem("hairpin"); })
            .MoveTo(ScriptedInput::SceneLayer(TheScene(), "main/cellar_shut"))
            .ClickAt(ScriptedInput::SceneLayer(TheScene(), "main/cellar_shut"))
            .When([this] { return TopFieldIs("lock"); });
    }

    std::unique_ptr<ScriptedInput> script;
    std::vector<std::string> gameBoards;
    std::vector<std::string> movies;
    std::vector<std::wstring> dialogTexts;
    std::vector<std::string> dialogKeys;
};

TEST_F(StudyPlaythroughTest, TheDeskSafeAndLockAreWonByPlayAndTheCellarDoorEndsTheGame)
{
    Start();
    ASSERT_NE(host->scene, nullptr);
    ASSERT_EQ(host->scene->name, "study");
    EXPECT_TRUE(Boxes().empty());
    // The slate names the desk's order.
    EXPECT_EQ(Tandry::GetLangString("study_note", Tandry::GetLangTable(), L"TextLayers"),
              L"The desk: three, one, four, two.");
    EXPECT_EQ(StateOf("note"), "normal");
    EXPECT_EQ(StateOf("card"), "off");

    // 1. The desk.
    script->MoveTo(ScriptedInput::SceneLayer(TheScene(), "main/note_text"))
        .AtUpdate(0)
        .ClickAt(ScriptedInput::SceneLayer(TheScene(), "main/desk"))
        .When([this] { return TopFieldIs("desk"); });
    CloseTutorDialog("buro");
    PressDeskCode();
    script->When([this] { return StateOf("desk") == "open" && TopFieldIs("main"); });
    Play();
    EXPECT_EQ(StateOf("card"), "shown");
    EXPECT_EQ(Tandry::GetLangString("study_card", Tandry::GetLangTable(), L"TextLayers"), L"2 7 1 9");

    // 2. The safe, with the card's digits; the hairpin flies into the bar.
    Tandry::QstItem* hairpin = host->scene->FindItem("hairpin");
    ASSERT_NE(hairpin, nullptr);
    script->ClickAt(ScriptedInput::SceneLayer(TheScene(), "main/safe"))
        .When([this] { return TopFieldIs("safe"); });
    CloseTutorDialog("safe");
    PressSafeDigits("2719");
    script->When([this] { return StateOf("safe") == "open" && TopFieldIs("main"); })
        .When([this, hairpin] {
            return host->pool->HasItem(hairpin) && host->pool->FindSlot(hairpin)->place != nullptr &&
                   host->pool->FindSlot(hairpin)->place->visible;
        });
    Play();
    EXPECT_EQ(StateOf("hairpin"), "pool");

    // 3. The hairpin on the cellar door opens the lock; each pin's quarter
    // is read from the lock and aimed at.
    UseHairpinOnDoor();
    CloseTutorDialog("door_lock");
    const auto lock = TheGame<Tandry::QstFieldDoorLock>("lock");
    for (int pin = 0; pin < Tandry::QstFieldDoorLock::kPins; ++pin) {
        script->MoveTo(LockAim(lock))
            .When([lock] { return lock()->hairpinAngle == lock()->aimAngle; })
            .ClickAt(LockAim(lock))
            .When([lock, pin] { return !lock()->turning && lock()->step == pin + 1; });
    }
    script->When([this] { return StateOf("cellar_door") == "open" && TopFieldIs("main"); });
    Play();
    EXPECT_FALSE(host->pool->HasItem(hairpin)) << "the hairpin is spent";
    EXPECT_EQ(dialogKeys, (std::vector<std::string>{"buro", "safe", "door_lock"}));
    for (size_t i = 0; i < dialogTexts.size(); ++i)
        EXPECT_EQ(dialogTexts[i], Tandry::GetLangString(dialogKeys[i], Tandry::GetLangTable(), L"Tutor"));

    // 4. The open cellar door plays the ending.
    Tandry::QstLayer* open = nullptr;
    for (Tandry::QstFieldLayer* layer : host->scene->FindField("main")->layers)
        if (layer->layer->data->GetName() == "main/cellar_open")
            open = layer->layer;
    ASSERT_NE(open, nullptr);
    script->When([open] { return open->alpha == 1.0f; })
        .MoveTo(ScriptedInput::SceneLayer(TheScene(), "main/note_text"))
        .AtUpdate(0)
        .MoveTo(ScriptedInput::SceneLayer(TheScene(), "main/cellar_open"))
        .AtUpdate(0)
        .ClickAt(ScriptedInput::SceneLayer(TheScene(), "main/cellar_open"))
        .When([this] { return !movies.empty(); });
    Play();
    EXPECT_EQ(movies, std::vector<std::string>{"mov_22"});

    host->scene->SaveState();
    const std::string saved = Profile("Scenes", "study");
    for (const char* part : {"state=\"open\" name=\"desk\"", "state=\"shown\" name=\"card\"",
                             "state=\"open\" name=\"safe\"", "state=\"open\" name=\"cellar_door\""})
        EXPECT_NE(saved.find(part), std::string::npos) << part << " in\n" << saved;
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(StudyPlaythroughTest, WithAOneSecondSkipTimeTheDeskAndTheLockAreSkipped)
{
    // The game's settings with the skip time lowered, as a copy beside them.
    std::string settings = TestSupport::ReadFile(folder.Path() / "res" / "game.ini");
    const std::string written = "MinigameSkipTime=120";
    ASSERT_NE(settings.find(written), std::string::npos);
    settings.replace(settings.find(written), written.size(), "MinigameSkipTime=1");
    TestSupport::WriteFile(folder.Path() / "res" / "game_skip.ini", settings);
    Tandry::gGameIni.Load("res\\game_skip.ini");
    ASSERT_EQ(Tandry::gGameIni.GetFloat("MinigameSkipTime", "Game", 0.0f), 1.0f);
    Start();
    ASSERT_NE(host->scene, nullptr);
    const auto desk = TheGame<Tandry::QstFieldBuro>("desk");
    const auto skipOf = [this](const std::string& fieldName) -> ScriptedInput::PointFinder {
        return {fieldName + " skip", [this, fieldName](int& x, int& y) {
                    Tandry::QstField* field = host->scene->FindField(fieldName);
                    const Tandry::Point point = SkipPoint(*field);
                    x = field->x + point.x;
                    y = field->y + point.y;
                    return point.x >= 0;
                }};
    };
    script->ClickAt(ScriptedInput::SceneLayer(TheScene(), "main/desk"))
        .When([this] { return TopFieldIs("desk"); });
    CloseTutorDialog("buro");
    script->When([desk] { return desk()->buttons[1]->charge == 1.0f; })
        .MoveTo(skipOf("desk"))
        .AtUpdate(0)
        .ClickAt(skipOf("desk"))
        .When([this] { return StateOf("card") == "shown" && TopFieldIs("main"); });
    Play();
    EXPECT_EQ(StateOf("desk"), "open");

    // The safe has no skip button: its combination.
    script->ClickAt(ScriptedInput::SceneLayer(TheScene(), "main/safe"))
        .When([this] { return TopFieldIs("safe"); });
    CloseTutorDialog("safe");
    PressSafeDigits("2719");
    Tandry::QstItem* hairpin = host->scene->FindItem("hairpin");
    script->When([this, hairpin] { return host->pool->HasItem(hairpin) && TopFieldIs("main"); })
        .When([this, hairpin] { return host->pool->FindSlot(hairpin)->place->visible; });
    Play();

    UseHairpinOnDoor();
    CloseTutorDialog("door_lock");
    const auto lock = TheGame<Tandry::QstFieldDoorLock>("lock");
    script->When([lock] { return lock()->buttons[1]->charge == 1.0f; })
        .MoveTo(skipOf("lock"))
        .AtUpdate(0)
        .ClickAt(skipOf("lock"))
        .When([this] { return StateOf("cellar_door") == "open" && TopFieldIs("main"); });
    Play();
    EXPECT_EQ(lock()->step, 0) << "won by the skip, not by play";
    EXPECT_FALSE(host->pool->HasItem(hairpin));
}

// The road: the millrace's open gate leads into the study, and the study's
// way out leads back.
TEST_F(StudyPlaythroughTest, TheOpenGateLeadsIntoTheStudyAndItsExitBack)
{
    OpenHost("millrace");
    script = std::make_unique<ScriptedInput>(started.Game(), platform().Windows(), 40000);
    ASSERT_NE(host->scene, nullptr);
    Tandry::QstLayer* gate = nullptr;
    for (Tandry::QstFieldLayer* layer : host->scene->FindField("main")->layers)
        if (layer->layer->data->GetName() == "main/gate_open")
            gate = layer->layer;
    ASSERT_NE(gate, nullptr);
    script->ClickAt(ScriptedInput::SceneLayer(TheScene(), "main/lantern_dark"))
        .When([this, gate] { return StateOf("gate") == "open" && gate->alpha == 1.0f; })
        .MoveTo(ScriptedInput::SceneLayer(TheScene(), "main/sign_text"))
        .AtUpdate(0)
        .ClickAt(ScriptedInput::SceneLayer(TheScene(), "main/gate_open"))
        .When([this] { return !gameBoards.empty(); });
    Play();
    EXPECT_EQ(gameBoards, std::vector<std::string>{"study"});

    script.reset();
    Start();
    script->MoveTo(ScriptedInput::SceneLayer(TheScene(), "main/note_text"))
        .AtUpdate(0)
        .MoveTo(ScriptedInput::SceneLayer(TheScene(), "main/millrace_exit"))
        .AtUpdate(0)
        .ClickAt(ScriptedInput::SceneLayer(TheScene(), "main/millrace_exit"))
        .When([this] { return gameBoards.size() == 2; });
    Play();
    EXPECT_EQ(gameBoards, (std::vector<std::string>{"study", "millrace"}));
}

} // namespace
