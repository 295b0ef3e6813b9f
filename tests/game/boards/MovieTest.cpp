// The cut-scene board on the sample's game folder: its commands driven by a
// scripted movie control, its end, its request, and the sample's own movie
// files played by the game's movie-file control on the headless clock.
#include "game/boards/Movie.h"

#include "game/quest/scene/MovieRequest.h"
#include "game/app/BoardRegistry.h"
#include "game/app/RegisterBoards.h"
#include "game/app/SceneStarter.h"
#include "game/boards/BaseBoard.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/sound/AmbientSounds.h"
#include "platform/flash/FlashControlFactory.h"
#include "platform/flash/ScriptedFlashControl.h"
#include "resources/ini/LangTable.h"
#include "tests/game/support/SampleSceneFixture.h"
#include "util/StringUtils.h"
#include "widgets/FlashWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Tandry::Movie;
using Strings = std::vector<std::string>;

// Seconds passed to each board update; PlayToEnd advances the headless clock by 10 ms per update
// so that the widget and the board see the same time.
constexpr float kStep = 0.01f;

// Made by the recording makers; never shown.
class MadeBoard : public Tandry::BaseBoard {
public:
    MadeBoard() : BaseBoard(false) {}
};

// Each test builds its board through MakeBoard. SetUp points the registry's credits and main-menu
// makers and the scene starter at log, so the way a board ends shows as "credits", "menu" or
// "scene <name>" entries.
class MovieTest : public ShellTest::SampleSceneFixture {
protected:
    void SetUp() override
    {
        SampleSceneFixture::SetUp();
        // Starting from a reset registry keeps makers put there by an earlier test, such as by
        // RegisterBoards, from answering in place of the logging lambdas below.
        Tandry::ResetBoardRegistry();
        Tandry::BoardRegistry& registry = Tandry::GetBoardRegistry();
        // The game object takes the boards it switches to.
        registry.credits = [this]() -> Tandry::BaseBoard* {
            log.push_back("credits");
            return new MadeBoard();
        };
        registry.mainMenu = [this](bool) -> Tandry::BaseBoard* {
            log.push_back("menu");
            return new MadeBoard();
        };
        // The movie plays while the game has the focus.
        started.Game().mHasFocus = true;
        // A scene start is logged with its name, e.g. "scene lamphouse", and no scene is loaded.
        Tandry::SetSceneStarter([this](const std::string& name) { log.push_back("scene " + name); });
    }
    void TearDown() override
    {
        // The board goes first, so its destructor runs while the control factory, registry, scene
        // starter and sample fixture are still in place.
        board.reset();
        Platform::ResetFlashControlFactory();
        Tandry::ResetBoardRegistry();
        Tandry::ResetSceneStarter();
        SampleSceneFixture::TearDown();
    }

    // The scripted control for every movie: it plays and sends nothing by itself.
    std::shared_ptr<Platform::FlashScriptBook> UseScriptedControl()
    {
        // Each movie is registered under its file name with an end time of 1e9 seconds, so a
        // scripted movie never reaches its end during a test. Only commands sent through
        // OnFlashCommand drive the board.
        auto book = std::make_shared<Platform::FlashScriptBook>();
        for (const wchar_t* name : {L"intro.dat", L"mov_22.dat", L"final.dat"}) {
            Platform::FlashScript script;
            script.endTime = 1e9;
            book->Register(name, script);
        }
        // Every control the factory makes shares this book; tests read the calls the board sent to
        // the movie with Take.
        Platform::SetFlashControlFactory([book] { return std::make_unique<Platform::ScriptedFlashControl>(book); });
        return book;
    }

    // Replaces any earlier board. The 1024x768 size is set before Init because the movie widget
    // and the subtitle area are placed from it.
    Movie& MakeBoard(const std::string& name)
    {
        board = std::make_unique<Movie>(name);
        board->Resize(0, 0, 1024, 768);
        board->Init();
        return *board;
    }

    static std::wstring MovieText(const std::string& key)
    {
        const auto found = Tandry::GetLangTable().FindKey(L"Movie", Tandry::WidenString(key));
        // A key not found in the "Movie" section becomes "<missing>", so tests compare against
        // that text instead of an empty value.
        return found == Tandry::WideIniDocument::NotFound() ? L"<missing>" : found.GetValue();
    }
    // The sample's reading time, from its [Game] values.
    static float SampleReadingTime(const std::wstring& text) { return 1.5f + 0.06f * static_cast<float>(text.size()); }

    static Platform::HeadlessPlatform& Headless()
    {
        // A reference dynamic_cast throws std::bad_cast if the platform is not the headless one.
        return dynamic_cast<Platform::HeadlessPlatform&>(Platform::GetPlatform());
    }
    static bool Has(const Strings& calls, const std::string& call)
    {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    std::unique_ptr<Movie> board;
    Strings log;
};

TEST_F(MovieTest, ASubtitleShowsForItsReadingTimeThenTheMovieMayGoOn)
{
    // The same subtitle runs at both paces, each time on a fresh board and control.
    for (bool mouseHeld : {false, true}) {
        SCOPED_TRACE(mouseHeld ? "mouse held" : "normal pace");
        auto book = UseScriptedControl();
        Movie& movie = MakeBoard("intro");
        if (mouseHeld)
            movie.MouseDown(500, 300, 0, 1);
        // Drops the calls made by Init and MouseDown, so the loop below sees only calls caused by
        // the subtitle's updates.
        book->Take();
        movie.OnFlashCommand(0, "next", "3");
        const std::wstring text = MovieText("intro.text3");
        ASSERT_NE(text, L"<missing>");
        EXPECT_EQ(movie.subtitleText, text);
        EXPECT_EQ(movie.subtitleNumber, 3);
        const float seconds = SampleReadingTime(text) / (mouseHeld ? 4.0f : 1.0f);
        int updates = 0;
        // The 100000 cap ends the loop if "myPlay=1" never comes, so the test fails on the next
        // check instead of hanging.
        while (!Has(book->Take(), "SetVariable myPlay=1") && updates < 100000) {
            movie.UpdateBoard(kStep);
            ++updates;
        }
        // A 4.5-second line ends after about 450 updates at normal pace and about 112 with the
        // mouse held, with two updates of slack.
        EXPECT_NEAR(updates * kStep, seconds, 2 * kStep);
        EXPECT_EQ(movie.subtitleTimeLeft, 0.0f);
        movie.UpdateBoard(kStep);
        EXPECT_FALSE(Has(book->Take(), "SetVariable myPlay=1")) << "once per subtitle";
    }
}

TEST_F(MovieTest, TheMouseAndTheFastButtonSetThePace)
{
    auto book = UseScriptedControl();
    Movie& movie = MakeBoard("intro");
    book->Take();
    // Mouse down and up, then the fast button's down and click, each switch the speed variable.
    // After the click the board is back at normal pace.
    movie.MouseDown(1, 1, 1, 1);
    movie.MouseUp(1, 1, 1, 1);
    movie.OnButtonDown(Movie::kFastId, 0);
    movie.OnButtonClick(Movie::kFastId, 0);
    EXPECT_EQ(book->Take(), (Strings{"SetVariable _root.speed=fast", "SetVariable _root.speed=normal",
                                     "SetVariable _root.speed=fast", "SetVariable _root.speed=normal"}));
    EXPECT_FALSE(movie.fast);
}

TEST_F(MovieTest, TheFastPicturePulsesWhileFastModeLasts)
{
    UseScriptedControl();
    Movie& movie = MakeBoard("intro");
    ASSERT_NE(movie.fastImage, nullptr) << "\"data\\images\\fast\" of the sample";
    movie.MouseDown(1, 1, 0, 1);
    // After 0.125 s the level is at 0.5 and the phase at 0.25. After 0.5 s in all, both stand at
    // 1.
    movie.UpdateBoard(0.125f);
    EXPECT_EQ(movie.fastLevel, 0.5f);
    EXPECT_EQ(movie.fastPhase, 0.25f);
    movie.UpdateBoard(0.125f);
    movie.UpdateBoard(0.25f);
    EXPECT_EQ(movie.fastLevel, 1.0f);
    EXPECT_EQ(movie.fastPhase, 1.0f);
    movie.MouseUp(1, 1, 0, 1);
    // Thirty updates of 10 ms, 0.3 s after release, must be enough for both to fall back to zero.
    for (int i = 0; i < 30; ++i)
        movie.UpdateBoard(kStep);
    EXPECT_EQ(movie.fastLevel, 0.0f);
    EXPECT_EQ(movie.fastPhase, 0.0f);
}

TEST_F(MovieTest, TheBoardStandsTheMovieInTheMiddleWithItsButtonsOnTheHud)
{
    UseScriptedControl();
    Movie& movie = MakeBoard("intro");
    ASSERT_NE(movie.flashWidget, nullptr);
    // (1024 - 1025) / 2 truncates toward zero in integer division and gives 0. The 576-high movie
    // sits 96 pixels down.
    EXPECT_EQ(movie.flashWidget->x, (1024 - 1025) / 2);
    EXPECT_EQ(movie.flashWidget->y, (768 - 576) / 2);
    EXPECT_EQ(movie.flashWidget->width, 1025);
    EXPECT_EQ(movie.flashWidget->height, 576);
    EXPECT_FALSE(movie.flashWidget->mouseVisible);
    EXPECT_EQ(movie.hudWidgets.size(), 2u);
    EXPECT_EQ(movie.GetName(), "Movie");
    // The 800-wide subtitle area is centred, because (1024 - 800) / 2 = 112.
    EXPECT_EQ(movie.subtitleRect, Tandry::Rect(112, 640, 800, 100));
}

TEST_F(MovieTest, TheEndActsOnceWhateverEndsIt)
{
    struct Case {
        const char* what;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"two end commands", {"end", "end"}},
        {"skip, then Escape", {"skip", "escape"}},
        {"Escape, then a late command", {"escape", "end", "next"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseScriptedControl();
        Movie& movie = MakeBoard("final");
        // Cleared after MakeBoard, so only this board's end is counted and not entries from the
        // previous case.
        log.clear();
        for (const std::string& step : c.steps) {
            // The steps stand for the skip button, the Escape key (code 27), or a movie command of
            // that name with the argument "1".
            if (step == "skip")
                movie.OnButtonClick(Movie::kSkipId, 0);
            else if (step == "escape")
                movie.KeyDown(27);
            else
                movie.OnFlashCommand(0, step, "1");
        }
        // The final movie has no request, so its single end goes to the main menu however many end
        // triggers follow.
        EXPECT_EQ(log, Strings{"menu"});
        EXPECT_TRUE(movie.subtitleText.empty()) << "a command after the end does nothing";
    }
}

TEST_F(MovieTest, TheEndGoesWhereTheMovieAndItsRequestSay)
{
    struct Case {
        const char* movie;
        std::string request;
        Strings expected;
        bool gameComplete;
    };
    const Case cases[] = {
        {"mov_22", "millrace,,millrace", {"credits"}, true},
        {"final", "", {"menu"}, false},
        {"intro", "lamphouse,,", {"scene lamphouse"}, false},
        // A resumed movie whose profile lost its request.
        {"intro", "", {"menu"}, false},
        {"intro", ",StartAction_00_OnDone,lamphouse", {"menu"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.movie) + " [" + c.request + "]");
        UseScriptedControl();
        // Cleared for each case, so only the case that ends mov_22 can leave it true.
        Tandry::GetGameControllerCommon().GetPlayerInfo().gameComplete = false;
        Movie& movie = MakeBoard(c.movie);
        movie.request = Tandry::MovieRequest::FromString(c.request);
        log.clear();
        movie.End();
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(Tandry::GetGameControllerCommon().GetPlayerInfo().gameComplete, c.gameComplete);
    }
}

TEST_F(MovieTest, TwoAmbientSetsCrossFadeAndTheThirdReleasesTheFirst)
{
    UseScriptedControl();
    Movie& movie = MakeBoard("intro");
    movie.OnShown();
    // A set no longer listed among the entries counts as released.
    auto released = [](Tandry::AmbientSet* set) {
        for (const auto& entry : Tandry::AmbientSounds::Entries())
            if (entry.set.get() == set)
                return entry.released;
        return true;
    };
    // The first set goes into slot B. The second goes into slot A while the first stays in B, and
    // a third command takes B again and releases what was there.
    movie.OnFlashCommand(0, "ambient", "moor");
    Tandry::AmbientSet* first = movie.CurrentAmbientSet();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, movie.ambientB);
    movie.OnFlashCommand(0, "ambient", "glen");
    Tandry::AmbientSet* second = movie.CurrentAmbientSet();
    EXPECT_EQ(second, movie.ambientA);
    EXPECT_NE(second, first);
    EXPECT_EQ(movie.ambientB, first) << "the first fades out in its slot";
    EXPECT_FALSE(released(first));
    movie.OnFlashCommand(0, "ambient", "moor");
    EXPECT_TRUE(released(first));
    EXPECT_FALSE(released(second));
    EXPECT_EQ(movie.CurrentAmbientSet(), movie.ambientB);
    // Destroying the board must release the set still playing in slot A.
    board.reset();
    EXPECT_TRUE(released(second)) << "the board releases both slots";
}

TEST_F(MovieTest, StartingTheIntroKeepsItsRequestAndPlaysTheMusicOfItsNextScene)
{
    UseScriptedControl();
    Movie& movie = MakeBoard("intro");
    const Tandry::MovieRequest request = Tandry::MovieRequest::FromString("lamphouse,StartAction_00_OnDone,lamphouse");
    // Starting the request stores it on the board and records the movie and the request's text in
    // the profile's LastScene. This is what lets a resumed movie find its request again.
    request.Start(movie);
    EXPECT_EQ(movie.request, request);
    EXPECT_EQ(Profile("Main", "LastScene"), "movie:intro,lamphouse,StartAction_00_OnDone,lamphouse");
    EXPECT_EQ(movie.GetMusicKey(), "moor");
}

TEST_F(MovieTest, TheMovieMakerStartsTheRequestItIsGiven)
{
    // Fills the registry with the game's real makers, which replace the fixture's logging makers
    // for this test.
    Tandry::RegisterBoards();
    std::unique_ptr<Tandry::BaseBoard> intro(Tandry::GetBoardRegistry().MakeMovie("intro", "lamphouse,,"));
    auto* movie = dynamic_cast<Movie*>(intro.get());
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->MovieName(), "intro");
    EXPECT_EQ(movie->request.nextScene, "lamphouse");
    EXPECT_EQ(movie->GetMusicKey(), "moor");
    // A board made by the registry takes the game's own size, not the 1024x768 that MakeBoard
    // uses.
    EXPECT_EQ(movie->width, started.Game().mWidth);
    EXPECT_EQ(movie->height, started.Game().mHeight);
    EXPECT_EQ(Profile("Main", "LastScene"), "movie:intro,lamphouse,,");

    std::unique_ptr<Tandry::BaseBoard> bare(Tandry::GetBoardRegistry().MakeMovie("final", ""));
    auto* final = dynamic_cast<Movie*>(bare.get());
    ASSERT_NE(final, nullptr);
    EXPECT_EQ(final->request, Tandry::MovieRequest{});
    EXPECT_EQ(final->GetMusicKey(), "");
    // A movie made with an empty request leaves the LastScene written by the intro unchanged.
    EXPECT_EQ(Profile("Main", "LastScene"), "movie:intro,lamphouse,,") << "a bare movie is not resumed";
}

// One subtitle as the board showed it: its number, and the seconds from its
// "next" to the board's "myPlay".
struct Shown {
    int number;
    float seconds;
};

// These tests register no scripted control, so the movies are the sample's own files played on the
// game's control.
class SampleMovieTest : public MovieTest {
protected:
    // Called before each update with the update's number.
    using EachUpdate = std::function<void(Movie&, int)>;

    // Plays the sample's movie on the game's own control, 10 ms per update,
    // until its end is handled or two minutes have passed; endedAt is the
    // update that handled the end.
    std::vector<Shown> PlayToEnd(const std::string& name, bool mouseHeld, const EachUpdate& each = {})
    {
        Movie& movie = MakeBoard(name);
        movie.request = Tandry::MovieRequest::FromString("lamphouse,,");
        if (mouseHeld)
            movie.MouseDown(1, 1, 0, 1);
        log.clear();
        // endedAt stays -1 when the movie has not ended within the cap.
        endedAt = -1;
        std::vector<Shown> shown;
        // A subtitle may come from the movie's own timing or, when its wait
        // is answered, from inside the board's update.
        int lastNumber = 0;
        // Records a subtitle once, when its number changes. It runs after the widget's update and
        // again after the board's update, because either one may bring the next line.
        auto noteNew = [&] {
            if (movie.subtitleNumber != lastNumber) {
                shown.push_back({movie.subtitleNumber, 0.0f});
                lastNumber = movie.subtitleNumber;
            }
        };
        noteNew();
        // 12000 updates of 10 ms make the two-minute cap; the loop also stops at the first logged
        // end.
        for (int update = 0; update < 12000 && log.empty(); ++update) {
            if (each)
                each(movie, update);
            Headless().Clock().Advance(10);
            movie.flashWidget->Update();
            noteNew();
            // Only updates while the board waits on a line are added, so seconds covers the span
            // from the line's "next" to its "myPlay".
            if (movie.subtitleWaiting && !shown.empty())
                shown.back().seconds += kStep;
            movie.UpdateBoard(kStep);
            noteNew();
            // Set on the update that logged the end, which is also the last update the loop runs.
            if (!log.empty())
                endedAt = update;
        }
        return shown;
    }

    int endedAt = -1;
};

TEST_F(SampleMovieTest, TheIntroShowsItsThreeSubtitlesInTurnEachForItsReadingTime)
{
    for (bool mouseHeld : {false, true}) {
        SCOPED_TRACE(mouseHeld ? "mouse held" : "normal pace");
        const std::vector<Shown> shown = PlayToEnd("intro", mouseHeld);
        EXPECT_EQ(log, Strings{"scene lamphouse"}) << "the file's end line ends the board once";
        ASSERT_EQ(shown.size(), 3u);
        for (size_t i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(shown[i].number, static_cast<int>(i) + 1);
            const float want = SampleReadingTime(MovieText("intro.text" + std::to_string(i + 1))) /
                               (mouseHeld ? 4.0f : 1.0f);
            EXPECT_NEAR(shown[i].seconds, want, 3 * kStep);
        }
    }
}

// The focus lost for ten seconds as the application loses it: the flag the
// widget reads, and the board's pause. The line on screen stays there with
// the reading time it had left, the movie goes on from it once the focus is
// back, and it ends ten seconds later than unpaused.
TEST_F(SampleMovieTest, AMovieThatLosesTheFocusHoldsItsLineAndEndsAsMuchLater)
{
    // 1000 updates of 10 ms make the ten seconds without focus.
    constexpr int kPauseUpdates = 1000;
    PlayToEnd("intro", false);
    // The update count of an unpaused run, against which every paused run is measured.
    const int unpausedEnd = endedAt;
    ASSERT_GT(unpausedEnd, 0);

    struct Case {
        const char* what;
        // When the focus goes.
        std::function<bool(const Movie&)> due;
        // False: the focus went while another board was current, and only
        // the widget sees it.
        bool boardTold = true;
    };
    const Case cases[] = {
        {"two seconds into the first line", [](const Movie& m) { return m.subtitleNumber == 1 && m.subtitleTimeLeft < 4.0f; }},
        {"near the end of the first line", [](const Movie& m) { return m.subtitleNumber == 1 && m.subtitleTimeLeft < 0.2f; }},
        {"in the last line", [](const Movie& m) { return m.subtitleNumber == 3 && m.subtitleTimeLeft < 3.0f; }},
        {"after the last line, before the end", [](const Movie& m) {
             return m.subtitleNumber == 3 && !m.subtitleWaiting && m.subtitleTimeLeft == 0.0f;
         }},
        {"in the second line, during a switch", [](const Movie& m) { return m.subtitleNumber == 2 && m.subtitleTimeLeft < 3.0f; },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int pausedAt = -1;
        int number = 0;
        float timeLeft = 0.0f;
        std::vector<std::string> heldWrong;
        PlayToEnd("intro", false, [&](Movie& movie, int update) {
            // The focus goes once, at the first update where the case's condition holds. The line
            // number and time left at that moment are what the pause must keep.
            if (pausedAt < 0 && c.due(movie)) {
                pausedAt = update;
                number = movie.subtitleNumber;
                timeLeft = movie.subtitleTimeLeft;
                started.Game().mHasFocus = false;
                if (c.boardTold)
                    movie.Pause();
            } else if (pausedAt >= 0 && update < pausedAt + kPauseUpdates) {
                // Each update inside the pause that shows a different line or time left is noted
                // by its offset from the pause's start.
                if (movie.subtitleNumber != number || movie.subtitleTimeLeft != timeLeft)
                    heldWrong.push_back(std::to_string(update - pausedAt));
            } else if (pausedAt >= 0 && update == pausedAt + kPauseUpdates) {
                EXPECT_EQ(movie.subtitleNumber, number);
                EXPECT_EQ(movie.subtitleTimeLeft, timeLeft);
                started.Game().mHasFocus = true;
                if (c.boardTold)
                    movie.Resume();
            }
        });
        ASSERT_GE(pausedAt, 0);
        EXPECT_TRUE(heldWrong.empty()) << "the line or its time left changed in " << heldWrong.size()
                                       << " updates of the pause, from update "
                                       << (heldWrong.empty() ? std::string() : heldWrong.front());
        EXPECT_EQ(log, Strings{"scene lamphouse"});
        // The end may land one update either side of exactly 1000 updates later.
        EXPECT_NEAR(endedAt - unpausedEnd, kPauseUpdates, 1);
    }
}

TEST_F(SampleMovieTest, TheSampleMoviesNameOnlyTextsTheLanguageFileHolds)
{
    // Kept so the test can check that playing the movies leaves the language file unchanged.
    const std::string before = TestSupport::ReadFile("res/lang.ini");
    for (const char* name : {"intro", "mov_22", "final"}) {
        SCOPED_TRACE(name);
        const std::vector<Shown> shown = PlayToEnd(name, false);
        // Each movie must end exactly once within the two minutes.
        EXPECT_EQ(log.size(), 1u);
        EXPECT_FALSE(shown.empty());
        for (const Shown& subtitle : shown)
            EXPECT_NE(MovieText(std::string(name) + ".text" + std::to_string(subtitle.number)), L"<missing>");
    }
    EXPECT_EQ(TestSupport::ReadFile("res/lang.ini"), before);
}

TEST_F(SampleMovieTest, AMissingMovieLeavesTheBoardBlackWithItsButtonsUntilEscape)
{
    // The assertion fails the test if the movie file was not there to remove.
    ASSERT_TRUE(std::filesystem::remove("res/movies/intro.dat"));
    Movie& movie = MakeBoard("intro");
    movie.request = Tandry::MovieRequest::FromString("lamphouse,,");
    log.clear();
    // Ten seconds of updates without a movie must bring no end and no subtitle.
    for (int update = 0; update < 1000; ++update) {
        Headless().Clock().Advance(10);
        movie.flashWidget->Update();
        movie.UpdateBoard(kStep);
    }
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(movie.subtitleNumber, 0);
    EXPECT_EQ(movie.subtitleTimeLeft, 0.0f);
    EXPECT_EQ(movie.hudWidgets.size(), 2u);
    // Escape still ends the board, and it goes to the scene its request names.
    movie.KeyDown(27);
    EXPECT_EQ(log, Strings{"scene lamphouse"});
}

} // namespace
