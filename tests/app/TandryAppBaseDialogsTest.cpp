/*
 * Checks the application's dialog bookkeeping and its message boxes on the headless platform.
 * DialogApp makes each dialog opened through OpenDialog a LoggedDialog, so that opening, closing
 * and deleting show in the log. A dialog is kept in the application's map and list and in the
 * widget manager. Closing it queues it in mDeferredDeletes, and only ProcessDeferredDeletes
 * deletes it. The box tests read what the headless dialog service recorded. In screensaver mode
 * the same calls instead append lines to ScrError.txt in the current folder, read back with
 * ReadLog.
 */
#include "app/TandryAppBase.h"

#include "AppTestSupport.h"
#include "app/ScreensaverLog.h"
#include "platform/dialog/DialogService.h"
#include "platform/fs/FileOps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

using namespace AppTest;

class DialogApp : public TestApp {
public:
    // The texts and the last number are dropped; only the id and the modality reach the
    // LoggedDialog.
    Tandry::Dialog* MakeDialog(int id, bool modal, const std::wstring&, const std::wstring&, const std::wstring&,
                               int) override
    {
        return new LoggedDialog(id, modal);
    }
};

class AppDialogs : public AppFixture {
protected:
    bool Queued(const DialogApp& app, const Tandry::Widget* widget)
    {
        // A dialog counts as queued when any deferred entry's widget pointer is that dialog. The
        // first member of each entry is not checked.
        return std::any_of(app.mDeferredDeletes.begin(), app.mDeferredDeletes.end(),
                           [widget](const auto& entry) { return entry.second == widget; });
    }
};

TEST_F(AppDialogs, DialogOfWidthZeroIsCentredAtAFifthOfTheHeight)
{
    DialogApp app;
    // A width of zero asks for half the 1024-wide screen, 512, centred at x = (1024 - 512) / 2 =
    // 256. The dialog is placed at y = 768 / 5 = 153 with the fraction dropped, and its height of
    // 200 is kept.
    auto* dialog = new LoggedDialog(4, false, 200);
    app.AddDialog(dialog);
    EXPECT_EQ(dialog->askedWidth, 512);
    EXPECT_EQ(dialog->x, 256);
    EXPECT_EQ(dialog->y, 153);
    EXPECT_EQ(dialog->width, 512);
    EXPECT_EQ(dialog->height, 200);
    EXPECT_EQ(app.FindDialog(4), dialog);
    EXPECT_TRUE(app.mWidgetManager->HasWidget(dialog));
    EXPECT_EQ(app.mDialogList, std::list<Tandry::Dialog*>{dialog});
}

TEST_F(AppDialogs, DialogWithAWidthKeepsItsPlace)
{
    DialogApp app;
    auto* dialog = new LoggedDialog(4, false);
    dialog->Resize(10, 20, 300, 40);
    app.AddDialog(dialog);
    // A dialog already given a width is never asked for one, so askedWidth keeps -1 and the dialog
    // stays where it was resized.
    EXPECT_EQ(dialog->askedWidth, -1);
    EXPECT_EQ(dialog->x, 10);
    EXPECT_EQ(dialog->width, 300);
}

TEST_F(AppDialogs, OpeningAnIdAgainReplacesTheDialog)
{
    DialogApp app;
    Tandry::Dialog* first = app.OpenDialog(2, false, L"h", L"l", L"f", 1);
    // Reopening id 2 takes the first dialog out of the widget manager and queues it. It is deleted
    // only in ProcessDeferredDeletes, which is why no delete entry is logged before that call.
    Tandry::Dialog* second = app.OpenDialog(2, false, L"h", L"l", L"f", 1);
    EXPECT_EQ(app.GetDialogCount(), 1);
    EXPECT_EQ(app.FindDialog(2), second);
    EXPECT_TRUE(Queued(app, first));
    EXPECT_FALSE(app.mWidgetManager->HasWidget(first));
    EXPECT_TRUE(app.mWidgetManager->HasWidget(second));
    EXPECT_EQ(IndexOf("delete dialog 2"), -1);
    app.ProcessDeferredDeletes();
    EXPECT_EQ(LogEntriesStartingWith("delete dialog 2").size(), 1u);
}

TEST_F(AppDialogs, CloseGivesAnUnclickedDialogResultZero)
{
    struct Case {
        int result;
        int afterClose;
    };
    // An unclicked dialog, still at kNoResult, comes out of CloseDialog with result 0. Any other
    // result is left as set.
    const Case cases[] = {{Tandry::Dialog::kNoResult, 0}, {1000, 1000}, {1001, 1001}};
    for (const Case& c : cases) {
        DialogApp app;
        Tandry::Dialog* dialog = app.OpenDialog(1, false, L"", L"", L"", 2);
        EXPECT_EQ(dialog->result, Tandry::Dialog::kNoResult);
        dialog->result = c.result;
        EXPECT_TRUE(app.CloseDialog(dialog));
        EXPECT_EQ(dialog->result, c.afterClose);
        EXPECT_EQ(app.GetDialogCount(), 0);
        EXPECT_TRUE(app.mDialogList.empty());
    }
}

// A dialog is closed by itself: one replaced under its id leaves the
// newcomer up, and one added under another id than its own is found there.
TEST_F(AppDialogs, ClosingADialogClosesThatDialogAndNoNamesake)
{
    DialogApp app;
    Tandry::Dialog* first = app.OpenDialog(2, true, L"", L"", L"", 1);
    Tandry::Dialog* second = app.OpenDialog(2, true, L"", L"", L"", 1);
    Log().clear();
    // Closing the replaced first dialog returns false and touches nothing, because the id now
    // belongs to second. The modal layer still points at second and no log entry is made.
    EXPECT_FALSE(app.CloseDialog(first));
    EXPECT_EQ(app.FindDialog(2), second);
    EXPECT_TRUE(app.mWidgetManager->HasWidget(second));
    EXPECT_EQ(app.mWidgetManager->baseModalWidget, second);
    EXPECT_FALSE(Queued(app, second));
    EXPECT_TRUE(Log().empty());

    auto* elsewhere = new LoggedDialog(4, false);
    // Added under id 9, the dialog is closed by pointer and was found under 9, not under its own
    // id 4. A null pointer is refused.
    app.AddDialog(9, elsewhere);
    EXPECT_TRUE(app.CloseDialog(elsewhere));
    EXPECT_EQ(app.FindDialog(9), nullptr);
    EXPECT_TRUE(Queued(app, elsewhere));
    EXPECT_FALSE(app.CloseDialog(static_cast<Tandry::Dialog*>(nullptr)));
    EXPECT_EQ(app.FindDialog(2), second);
    // Drains the queue so that the queued dialogs are deleted before the app goes.
    app.ProcessDeferredDeletes();
}

TEST_F(AppDialogs, ClosingAnUnknownIdChangesNothing)
{
    DialogApp app;
    app.OpenDialog(1, true, L"", L"", L"", 1);
    Log().clear();
    EXPECT_FALSE(app.CloseDialog(5));
    EXPECT_EQ(app.GetDialogCount(), 1);
    EXPECT_TRUE(app.mDeferredDeletes.empty());
    EXPECT_TRUE(Log().empty());
}

TEST_F(AppDialogs, ClosingWithoutRemovingLeavesTheWidget)
{
    DialogApp app;
    Tandry::Dialog* dialog = app.OpenDialog(1, false, L"", L"", L"", 1);
    // With both flags false the dialog leaves the registry but stays in the widget manager and is
    // not queued. The test therefore removes and deletes it itself.
    EXPECT_TRUE(app.CloseDialog(1, false, false));
    EXPECT_TRUE(app.mWidgetManager->HasWidget(dialog));
    EXPECT_TRUE(app.mDeferredDeletes.empty());
    app.mWidgetManager->RemoveWidget(dialog);
    delete dialog;
}

TEST_F(AppDialogs, ARegisteredDialogIsNeverAddedTwice)
{
    DialogApp app;
    Tandry::Dialog* dialog = app.OpenDialog(6, true, L"", L"", L"", 1);
    Log().clear();
    // Adding a registered dialog again, by itself, under its id or under another id, is ignored:
    // id 8 stays empty and nothing is queued or logged.
    app.AddDialog(dialog);
    app.AddDialog(6, dialog);
    app.AddDialog(8, dialog);
    EXPECT_EQ(app.GetDialogCount(), 1);
    EXPECT_EQ(app.FindDialog(6), dialog);
    EXPECT_EQ(app.FindDialog(8), nullptr);
    EXPECT_EQ(app.mDialogList.size(), 1u);
    // The dialog once, and its two buttons beside it.
    EXPECT_EQ(std::count(app.mWidgetManager->children.begin(), app.mWidgetManager->children.end(), dialog), 1);
    EXPECT_EQ(app.mWidgetManager->children.size(), 3u);
    EXPECT_EQ(app.mWidgetManager->baseModalStack.size(), 1u);
    EXPECT_TRUE(app.mDeferredDeletes.empty());
    EXPECT_TRUE(Log().empty());
    app.ProcessDeferredDeletes();
    EXPECT_EQ(app.FindDialog(6), dialog);
}

TEST_F(AppDialogs, ModalDialogOpensAndClosesItsLayer)
{
    DialogApp app;
    Tandry::Dialog* dialog = app.OpenDialog(3, true, L"", L"", L"", 1);
    EXPECT_EQ(app.mWidgetManager->baseModalWidget, dialog);
    // Opening a modal dialog pushes a modal layer with this flag change for the widgets below it.
    // Closing pops the layer, and both hooks log that the layer was set.
    EXPECT_EQ(app.mWidgetManager->belowModalFlagChange, (Tandry::FlagChange{0, 0x30}));
    app.CloseDialog(3);
    EXPECT_EQ(app.mWidgetManager->baseModalWidget, nullptr);
    const std::vector<std::string> expected = {"OnModalDialogOpened (modal layer set)",
                                               "OnModalDialogClosed (modal layer set)"};
    EXPECT_EQ(Log(), expected);
}

TEST_F(AppDialogs, NonModalDialogLeavesTheLayersAlone)
{
    DialogApp app;
    app.OpenDialog(3, false, L"", L"", L"", 1);
    app.CloseDialog(3);
    EXPECT_TRUE(app.mWidgetManager->baseModalStack.empty());
    EXPECT_TRUE(Log().empty());
}

class AppBoxes : public AppFixture {
protected:
    // A display in full screen on a main window, as Init leaves it.
    void GoFullScreen(TestApp& app)
    {
        // ScreenMode 1 in the stored settings makes Init choose full screen. The log is then
        // cleared so that tests see only their own entries.
        StoreDword("ScreenMode", 1);
        app.makeDisplay = true;
        app.Init();
        ASSERT_FALSE(app.mIsWindowed);
        ASSERT_TRUE(app.mDDInterface->HasDirectDraw());
        Log().clear();
    }

    std::string ReadLog()
    {
        // Returns the whole screensaver log, or "(no file)" so that a missing file shows in the
        // failure message.
        FILE* file = Platform::OpenFile("ScrError.txt", "r");
        if (file == nullptr)
            return "(no file)";
        std::string text;
        char buffer[256];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, got);
        std::fclose(file);
        return text;
    }
};

TEST_F(AppBoxes, ErrorPopupsAreFatalErrorsOverTheMainWindow)
{
    TestApp app;
    app.Init();
    app.ShowErrorPopupW(L"W \x20AC");
    app.ShowErrorPopupA("A \x80 caf\xE9");
    const auto boxes = mPlatform->Dialogs().GetBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, L"W \x20AC");
    // Narrow text is Windows-1252: 0x80 is the euro sign.
    EXPECT_EQ(boxes[1].text, L"A \x20AC caf\xE9");
    for (const auto& box : boxes) {
        EXPECT_EQ(box.caption, L"FATAL ERROR");
        EXPECT_EQ(box.flags, Platform::MB_ICONERROR);
        // Every fatal popup uses the error icon and is owned by the main window that Init created.
        EXPECT_EQ(box.owner, app.mMainWindow);
    }
}

TEST_F(AppBoxes, ErrorPopupsAreSilentOnceShuttingDown)
{
    TestApp app;
    app.mShutdown = true;
    app.ShowErrorPopupW(L"late");
    app.ShowErrorPopupA("late");
    EXPECT_TRUE(mPlatform->Dialogs().GetBoxes().empty());
}

TEST_F(AppBoxes, MessageBoxesPassTextCaptionAndFlags)
{
    TestApp app;
    // Only the first box gets the scripted IDYES; the second, unscripted box answers IDOK. The
    // narrow 0x85 comes out as the ellipsis U+2026.
    mPlatform->Dialogs().ScriptBox(Platform::IDYES);
    EXPECT_EQ(app.ShowMessageBoxA("Save\x85", "Moorglen", Platform::MB_YESNO), Platform::IDYES);
    EXPECT_EQ(app.ShowMessageBoxW(L"Done", L"Moorglen", Platform::MB_OK), Platform::IDOK);
    const auto boxes = mPlatform->Dialogs().GetBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, L"Save\x2026");
    EXPECT_EQ(boxes[0].flags, Platform::MB_YESNO);
    EXPECT_EQ(boxes[1].caption, L"Moorglen");
}

TEST_F(AppBoxes, FullScreenPopupsFlipAndRecoverAfterwards)
{
    TestApp app;
    GoFullScreen(app);
    app.EnterSystemPopup();
    EXPECT_TRUE(app.mSystemPopupShowing);

    // Key 17, both modifiers, a held button and 55 ms of accumulated update time are set to show
    // that leaving the popup clears all of them.
    app.mWidgetManager->keyDown[17] = true;
    app.mCtrlDown = true;
    app.mAltDown = true;
    app.mWidgetManager->downButtons = 1;
    app.mUpdateAccumMs = 55;
    mPlatform->Clock().Advance(250);
    // Leaving resets the accumulator and sets the timing tick to the clock's current count. The
    // 250 ms that passed while the popup was up is therefore not counted toward updates.
    app.LeaveSystemPopup();
    EXPECT_FALSE(app.mSystemPopupShowing);
    EXPECT_FALSE(app.mWidgetManager->keyDown[17]);
    EXPECT_FALSE(app.mCtrlDown);
    EXPECT_FALSE(app.mAltDown);
    EXPECT_EQ(app.mWidgetManager->downButtons, 0);
    // The capture is released once because a button was held.
    EXPECT_EQ(mPlatform->Windows().releaseCaptureCalls, 1);
    EXPECT_EQ(app.mUpdateAccumMs, 0);
    EXPECT_EQ(app.mLastTimingTick, mPlatform->Clock().GetTickCount());

    // Nothing held: the capture is left alone.
    app.LeaveSystemPopup();
    EXPECT_EQ(mPlatform->Windows().releaseCaptureCalls, 1);
}

TEST_F(AppBoxes, WindowedPopupsDoNotMarkThePopup)
{
    TestApp app;
    app.makeDisplay = true;
    app.Init();
    app.EnterSystemPopup();
    // In a window, entering does not mark the popup and leaving does not clear a mark set by hand,
    // so the mark and its reset happen only in full screen.
    EXPECT_FALSE(app.mSystemPopupShowing);
    app.mSystemPopupShowing = true;
    app.LeaveSystemPopup();
    EXPECT_TRUE(app.mSystemPopupShowing);
}

TEST_F(AppBoxes, ScreensaverLogsInsteadOfShowingBoxes)
{
    // Local time is 09:05:07. The tick count reads 1000 here, as the first line shows, and moves
    // to 1020 after the 20 ms advance.
    mPlatform->Clock().SetLocalTime({2024, 5, 6, 9, 5, 7, 1});
    TestApp app;
    app.mScreensaverMode = true;
    EXPECT_EQ(app.ShowMessageBoxW(L"first", L"caption", Platform::MB_OK), 1);
    mPlatform->Clock().Advance(20);
    // The text is written as given, with no format expansion, and each line ends with the time and
    // the tick. Both box calls return 1.
    EXPECT_EQ(app.ShowMessageBoxA("load 100%s %d", "caption", Platform::MB_OK), 1);
    app.ShowErrorPopupA("fatal");
    app.ShowErrorPopupW(L"wide");
    EXPECT_TRUE(mPlatform->Dialogs().GetBoxes().empty());
    EXPECT_EQ(ReadLog(), "first 09:05:07 1000\n"
                         "load 100%s %d 09:05:07 1020\n"
                         "fatal 09:05:07 1020\n"
                         "wide 09:05:07 1020\n");

    // A new run starts the file anew.
    Tandry::ResetScreensaverLog();
    // After ResetScreensaverLog the next append truncates the file, so only "again" is left.
    app.AppendScreensaverLog("again");
    EXPECT_EQ(ReadLog(), "again 09:05:07 1020\n");
}

TEST_F(AppBoxes, ALogThatCannotBeOpenedIsNotTruncatedLater)
{
    // A folder in place of the log makes the first open fail. The later append must add to the
    // file made by hand, not truncate it, so "kept" stays first.
    Platform::MakeFolder("ScrError.txt");
    TestApp app;
    app.AppendScreensaverLog("lost");
    Platform::RemoveFolder("ScrError.txt");
    FILE* file = Platform::OpenFile("ScrError.txt", "w");
    ASSERT_NE(file, nullptr);
    std::fputs("kept\n", file);
    std::fclose(file);
    app.AppendScreensaverLog("next");
    EXPECT_EQ(ReadLog().rfind("kept\nnext ", 0), 0u);
}

TEST_F(AppBoxes, CrashTextHasItsFiveLines)
{
    TestApp app;
    app.mProductVersion = "1.2";
    app.mPrimaryThreadId = 0xBEEF;
    // 3725 s is 1 h 2 min 5 s, shown as 01:02:05, and the extra 999 ms are dropped. The thread id
    // is printed in uppercase hex, and each line ends in CR LF.
    mPlatform->Clock().Advance(3725 * 1000 + 999);
    EXPECT_EQ(app.BuildCrashReportText(), "Product: Moorglen\r\n"
                                          "Version: 1.2\r\n"
                                          "Time Loaded: 01:02:05\r\n"
                                          "Fullscreen: No\r\n"
                                          "Primary ThreadId: BEEF\r\n");
    // Clearing mWindowed flips the Fullscreen line. The extra crash text defaults to empty.
    app.mWindowed = false;
    EXPECT_NE(app.BuildCrashReportText().find("Fullscreen: Yes\r\n"), std::string::npos);
    EXPECT_EQ(app.GetExtraCrashText(), "");
}

TEST_F(AppBoxes, AResourceFailureShowsItsTextAndExitsWithAnError)
{
    TestApp app;
    // The resource manager's error text becomes the fatal box text, and the process exits with
    // code 1.
    static_cast<RecordingResourceManager*>(app.mResourceManager)->SetError("Failed to load group Game");
    EXPECT_EQ(ExitCodeOf([&] { app.FailWithResourceError(); }), 1);
    const auto boxes = mPlatform->Dialogs().GetBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Failed to load group Game");
    EXPECT_EQ(boxes[0].caption, L"FATAL ERROR");
}

} // namespace
