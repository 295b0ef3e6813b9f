/*
 * Tests the application's services: muting and volumes passed to a sound manager and music
 * interface, one-shot sounds, the choice of music back end, clipboard text and bools routed
 * through a demo seam while recording or playing, demo hooks that run only in their mode, and
 * widget deletes deferred by update depth. The recording doubles and ChainedWidget write to the
 * shared Log, whose entries the tests compare. Attach puts doubles straight into the app without
 * Init, so a test can read back what was sent to each output.
 */
#include "app/TandryAppBase.h"

#include "AppTestSupport.h"
#include "app/AppFactories.h"
#include "app/DemoStreamSeam.h"
#include "app/UserDataDir.h"
#include "audio/BassMusicInterface.h"
#include "audio/DSoundManager.h"

#include <gtest/gtest.h>

namespace {

using namespace AppTest;

class AppServices : public AppFixture {
protected:
    // The application with a sound manager and music, as Init leaves it.
    struct Outputs {
        RecordingSoundManager* sound;
        RecordingMusic* music;
    };

    // Returns the same objects the app now points at, so a test can inspect the volumes and calls
    // each one received.
    Outputs Attach(TestApp& app)
    {
        auto* sound = new RecordingSoundManager(nullptr, false);
        auto* music = new RecordingMusic("test");
        app.mSoundManager = sound;
        app.mMusicInterface = music;
        return {sound, music};
    }
};

TEST_F(AppServices, MuteIsCounted)
{
    struct Step {
        const char* name;
        void (*act)(TestApp&);
        bool muted;
        double sentMusic;
        double sentSfx;
    };
    // Mute and Unmute are counted: after two mutes, one unmute still leaves the app muted, and a
    // volume set while muted is stored but 0 is sent. The second unmute sends the stored 0.6 and
    // 0.5. A further unmute leaves both counters at zero rather than below it.
    const Step steps[] = {
        {"volumes set", [](TestApp& a) { a.SetMusicVolume(0.6); a.SetSfxVolume(0.7); }, false, 0.6, 0.7},
        {"mute", [](TestApp& a) { a.Mute(false); }, true, 0.0, 0.0},
        {"mute again", [](TestApp& a) { a.Mute(true); }, true, 0.0, 0.0},
        {"unmute once", [](TestApp& a) { a.Unmute(true); }, true, 0.0, 0.0},
        {"sfx while muted", [](TestApp& a) { a.SetSfxVolume(0.5); }, true, 0.0, 0.0},
        {"unmute again", [](TestApp& a) { a.Unmute(false); }, false, 0.6, 0.5},
        {"unmute at zero", [](TestApp& a) { a.Unmute(false); }, false, 0.6, 0.5},
    };
    TestApp app;
    const Outputs outputs = Attach(app);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act(app);
        EXPECT_EQ(app.IsMuted(), step.muted);
        // The last value sent to each output, which can differ from the stored volume while muted.
        EXPECT_EQ(outputs.music->volumes.back(), step.sentMusic);
        EXPECT_EQ(outputs.sound->volumes.back(), step.sentSfx);
    }
    EXPECT_EQ(app.GetSfxVolume(), 0.5);
    EXPECT_EQ(app.GetMusicVolume(), 0.6);
    EXPECT_EQ(app.mMuteCount, 0);
    EXPECT_EQ(app.mAutoMuteCount, 0);
}

// With no outputs attached, setters only store their values and the system volume reads 0; the
// last call must return without a sound manager to pass it to.
TEST_F(AppServices, VolumesWithoutOutputsAreOnlyStored)
{
    TestApp app;
    app.SetMusicVolume(0.3);
    app.Mute(false);
    app.SetSfxVolume(0.2);
    EXPECT_EQ(app.GetMusicVolume(), 0.3);
    EXPECT_EQ(app.GetSfxVolume(), 0.2);
    EXPECT_EQ(app.GetSystemVolume(), 0.0);
    app.SetSystemVolume(0.9);
}

TEST_F(AppServices, SystemVolumeIsTheSoundManagers)
{
    TestApp app;
    const Outputs outputs = Attach(app);
    app.SetSystemVolume(0.75);
    EXPECT_EQ(outputs.sound->systemVolume, 0.75);
    EXPECT_EQ(app.GetSystemVolume(), 0.75);
}

TEST_F(AppServices, OneShotSounds)
{
    TestApp app;
    const Outputs outputs = Attach(app);
    // The manager is asked for instance 4 but returns none, so nothing is played for it; once it
    // gives instances, each one-shot is played non-looping and auto-released, and a panned one is
    // panned before it plays.
    app.PlaySoundOnce(4);
    outputs.sound->giveInstances = true;
    app.PlaySoundOnce(5);
    app.PlaySoundPanned(6, -300);
    // Seven entries in all; the first is the one the music double logged when Attach created it.
    const std::vector<std::string> expected = {"music test",
                                               "new instance 4",
                                               "new instance 5",
                                               "play looping=0 autoRelease=1",
                                               "new instance 6",
                                               "pan -300",
                                               "play looping=0 autoRelease=1"};
    EXPECT_EQ(std::vector<std::string>(Log().end() - 7, Log().end()), expected);
}

TEST_F(AppServices, MusicBackEndFollowsTheSoundChoices)
{
    struct Case {
        bool noSound;
        bool useFmod;
        const char* made;
    };
    // noSound takes precedence over useFmod; without either, the music back end is made with the
    // invisible window.
    const Case cases[] = {
        {true, true, "music silent"},
        {false, true, "music fmod"},
        {false, false, "music bass InvisWindow"},
    };
    TestApp app;
    app.Init();
    for (const Case& c : cases) {
        app.mNoSound = c.noSound;
        app.mUseFmod = c.useFmod;
        Log().clear();
        delete app.NewMusicInterface(app.mInvisWindow);
        // Index 1 skips the entry logged before the back end is made.
        EXPECT_EQ(Log()[1], c.made);
    }
}

TEST_F(AppServices, TheFmodBackEndIsGivenTheUserDataFolderNarrowed)
{
    std::string given = "none";
    // The override captures the folder handed to the fmod factory instead of building a real back
    // end.
    Tandry::GetAppFactories().fmodMusic = [&](const std::string& folder) {
        given = folder;
        return new RecordingMusic("fmod");
    };
    TestApp app;
    app.Init();
    app.mUseFmod = true;
    Tandry::SetUserDataDir(L"/data/caf\u00e9");
    delete app.NewMusicInterface(app.mInvisWindow);
    // The wide path arrives one byte per character, so the accented letter becomes the single byte
    // 0xE9, and a backslash is appended.
    EXPECT_EQ(given, "/data/caf\xe9\\");
}

TEST_F(AppServices, TheDefaultServicesAreSilentUntilTheyAreBuilt)
{
    // The default factories make Init build the real DSoundManager and BassMusicInterface.
    Tandry::ResetAppFactories();
    TestApp app;
    app.Init();
    ASSERT_NE(dynamic_cast<Tandry::DSoundManager*>(app.mSoundManager), nullptr);
    EXPECT_NE(dynamic_cast<Tandry::BassMusicInterface*>(app.mMusicInterface), nullptr);
    // No sound device here: the manager runs silent, with instances that do not play.
    Tandry::SoundInstance* silent = app.mSoundManager->NewSoundInstance(1);
    ASSERT_NE(silent, nullptr);
    EXPECT_FALSE(silent->Play(false, false));
    app.PlaySoundOnce(1);
    app.PlaySoundPanned(1, 100);
    app.SetSfxVolume(0.4);
    // The volume still reaches the manager's master volume even though nothing can be heard.
    EXPECT_EQ(static_cast<Tandry::DSoundManager*>(app.mSoundManager)->masterVolume, 0.4);
    EXPECT_NE(dynamic_cast<Tandry::DemoStreamSeam*>(&app.GetDemoSeam()), nullptr);
}

TEST_F(AppServices, CustomCursorsAreStoredAndApplied)
{
    TestApp app;
    app.SetCustomCursorsEnabled(true);
    EXPECT_TRUE(app.mCustomCursorsEnabled);
    EXPECT_EQ(Log().back(), "ApplyCursor");
}

TEST_F(AppServices, ClipboardOutsideADemo)
{
    TestApp app;
    // A non-ASCII byte passes through the clipboard unchanged in both directions.
    app.SetClipboardText("copied \x80");
    EXPECT_EQ(mPlatform->Clipboard().GetText(), std::optional<std::string>("copied \x80"));
    EXPECT_EQ(app.GetClipboardText(), "copied \x80");
    EXPECT_TRUE(LogEntriesStartingWith("demo").empty());

    // Text longer than a demo string passes whole when no demo runs.
    const std::string longText(40000, 'x');
    mPlatform->Clipboard().SetText(longText);
    EXPECT_EQ(app.GetClipboardText(), longText);
}

TEST_F(AppServices, ClipboardWhileRecordingGoesIntoTheDemo)
{
    TestApp app;
    app.mRecordingDemo = true;
    mPlatform->Clipboard().SetText("pasted");
    EXPECT_EQ(app.GetClipboardText(), "pasted");
    // While recording, the text read from the clipboard is written to the demo as one block, which
    // Buffer::GetString decodes back.
    ASSERT_EQ(app.Seam().recordedBlocks.size(), 1u);
    Tandry::Buffer block;
    block.PutBytes(app.Seam().recordedBlocks[0].data(), static_cast<int>(app.Seam().recordedBlocks[0].size()));
    EXPECT_EQ(block.GetString(), "pasted");
}

TEST_F(AppServices, ClipboardWhilePlayingComesFromTheDemo)
{
    TestApp app;
    app.mPlayingDemo = true;
    mPlatform->Clipboard().SetText("live");
    Tandry::Buffer recorded;
    recorded.PutString("recorded");
    // While playing, the text comes from the replayed block and the system clipboard, set to
    // "live", is not read; setting the clipboard leaves it unchanged.
    app.Seam().replayedBlocks.emplace_back(recorded.GetData(), recorded.GetData() + recorded.GetByteSize());
    EXPECT_EQ(app.GetClipboardText(), "recorded");

    app.SetClipboardText("ignored");
    EXPECT_EQ(mPlatform->Clipboard().GetText(), std::optional<std::string>("live"));

    // Once the demo has finished the stream is left alone.
    app.mDemoFinished = true;
    EXPECT_EQ(app.GetClipboardText(), "");
    // Only the block read before the demo finished was consumed.
    EXPECT_EQ(LogEntriesStartingWith("demo replay block").size(), 1u);
}

TEST_F(AppServices, BoolsPassThroughTheDemo)
{
    TestApp app;
    bool value = true;
    app.SyncBoolWithDemo(value);
    EXPECT_TRUE(value);
    EXPECT_TRUE(LogEntriesStartingWith("demo").empty());

    app.mPlayingDemo = true;
    Tandry::Buffer recorded;
    recorded.PutBool(false);
    app.Seam().replayedBlocks.emplace_back(recorded.GetData(), recorded.GetData() + recorded.GetByteSize());
    // In play the replayed false overwrites the live true; outside a demo the value was left as it
    // was.
    app.SyncBoolWithDemo(value);
    EXPECT_FALSE(value);
}

TEST_F(AppServices, DemoHooksRunOnlyInTheirMode)
{
    TestApp app;
    app.makeDisplay = true;
    app.Init();
    app.mDDInterface->mRefreshRate = 75;
    Log().clear();
    // With neither recording nor playing set, all three hooks log nothing.
    app.ReplayDemoInput();
    app.RecordDisplayState();
    app.WriteDemoFile();
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(app.mRefreshRate, 75);

    app.mRecordingDemo = true;
    app.RecordDisplayState();
    app.WriteDemoFile();
    app.mRecordingDemo = false;
    app.mPlayingDemo = true;
    app.ReplayDemoInput();
    // With shutdown set, replay logs nothing, so only one replay entry appears.
    app.mShutdown = true;
    app.ReplayDemoInput();
    const std::vector<std::string> expected = {"demo record display state", "demo write file", "demo replay input"};
    EXPECT_EQ(Log(), expected);
}

class ChainedWidget : public Tandry::Widget {
public:
    ChainedWidget(Tandry::TandryAppBase& app, std::string widgetName, Tandry::Widget* next = nullptr)
        : mApp(app), mName(std::move(widgetName)), mNext(next)
    {
    }
    // Deleting this widget defers the next one, so one pass of deferred deletes can add more
    // entries while it runs.
    ~ChainedWidget() override
    {
        Note("delete " + mName);
        if (mNext != nullptr)
            mApp.DeferWidgetDelete(mNext);
    }

private:
    Tandry::TandryAppBase& mApp;
    std::string mName;
    Tandry::Widget* mNext;
};

// The null entry is dropped. At depth 1 both entries queued at depths 2 and 1 are deleted in queue
// order, and "handed on", deferred by inner's destructor, goes in the same pass. An entry queued
// at depth 3 survives a pass at depth 4 and is deleted at depth 0, so an entry goes only once the
// current depth is no deeper than the one it was queued at.
TEST_F(AppServices, DeferredDeletesWaitForTheirUpdateStep)
{
    TestApp app;
    app.mUpdateDepth = 2;
    app.DeferWidgetDelete(new ChainedWidget(app, "inner", new ChainedWidget(app, "handed on")));
    app.mUpdateDepth = 1;
    app.DeferWidgetDelete(new ChainedWidget(app, "outer"));
    app.DeferWidgetDelete(nullptr);
    Log().clear();

    app.ProcessDeferredDeletes();
    const std::vector<std::string> atDepthOne = {"delete inner", "delete outer", "delete handed on"};
    EXPECT_EQ(Log(), atDepthOne);
    EXPECT_TRUE(app.mDeferredDeletes.empty());

    app.mUpdateDepth = 3;
    app.DeferWidgetDelete(new ChainedWidget(app, "kept"));
    app.mUpdateDepth = 4;
    app.ProcessDeferredDeletes();
    EXPECT_EQ(app.mDeferredDeletes.size(), 1u);
    app.mUpdateDepth = 0;
    app.ProcessDeferredDeletes();
    EXPECT_EQ(Log().back(), "delete kept");
}

} // namespace
