// In-game dialogs by id, system message boxes, fatal-error popups, the crash
// text and the screen-saver log.
#include "app/TandryAppBase.h"

#include "app/ScreensaverLog.h"
#include "graphics/display/DDInterface.h"
#include "platform/Platform.h"
#include "platform/fs/FileOps.h"
#include "resources/manager/ResourceManager.h"
#include "util/Format.h"
#include "util/StringUtils.h"
#include "widgets/Dialog.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>

namespace Tandry {

namespace {

// Keeps the application's dialogs in an id map and an ordered list alongside the widget manager,
// and sends system message boxes and fatal errors through the platform, or into a log file while
// in screen-saver mode. OpenDialog and AddDialog first close whatever holds the id, then register
// the dialog with the widget manager and, if it is modal, as a base modal. Closing undoes those
// steps and queues the dialog for deferred deletion. Message boxes sit between EnterSystemPopup
// and LeaveSystemPopup. The flag below makes the first log write of a run, or the first after
// ResetScreensaverLog, truncate the file.
std::atomic<bool> gScreensaverLogFirstWrite{true};

// The map is keyed by id, so finding a dialog by pointer is a linear search; the result is end
// when the dialog is not registered.
std::map<int, Dialog*>::iterator EntryOf(std::map<int, Dialog*>& dialogs, const Dialog* dialog)
{
    return std::find_if(dialogs.begin(), dialogs.end(), [dialog](const auto& entry) { return entry.second == dialog; });
}

} // namespace

void ResetScreensaverLog()
{
    gScreensaverLogFirstWrite = true;
}

// OpenDialog builds through this virtual factory, so an override decides which Dialog is made.
Dialog* TandryAppBase::MakeDialog(int id, bool modal, const std::wstring& header, const std::wstring& lines,
                                  const std::wstring& footer, int buttonMode)
{
    return new Dialog(id, modal, header, lines, footer, buttonMode);
}

Dialog* TandryAppBase::OpenDialog(int id, bool modal, const std::wstring& header, const std::wstring& lines,
                                  const std::wstring& footer, int buttonMode)
{
    // Any dialog already under the id is removed and queued for deletion before the new one is
    // made.
    CloseDialog(id);
    Dialog* dialog = MakeDialog(id, modal, header, lines, footer, buttonMode);
    AddDialog(id, dialog);
    return dialog;
}

Dialog* TandryAppBase::FindDialog(int id)
{
    auto it = mDialogMap.find(id);
    return it == mDialogMap.end() ? nullptr : it->second;
}

void TandryAppBase::AddDialog(Dialog* dialog)
{
    AddDialog(dialog->id, dialog);
}

void TandryAppBase::AddDialog(int id, Dialog* dialog)
{
    // A dialog is registered once. Re-adding it would close it first, which
    // queues it for deletion while it is entered again, and it would be
    // deleted under the feet of the map and the widget tree.
    if (dialog == nullptr || EntryOf(mDialogMap, dialog) != mDialogMap.end())
        return;

    CloseDialog(id);

    // A dialog without a width gets half the screen width, centred, with its top at a fifth of the
    // height. With 640x480 it is 320 wide at x 160 and y 96, and as tall as it prefers at that
    // width.
    if (dialog->width == 0) {
        const int width = mWidth / 2;
        const int height = dialog->GetPreferredHeight(width);
        dialog->Resize((mWidth - width) / 2, mHeight / 5, width, height);
    }

    mDialogMap[id] = dialog;
    mDialogList.push_back(dialog);
    mWidgetManager->AddWidget(dialog);

    // CloseDialog reverses this in the other order: OnModalDialogClosed first, then
    // RemoveBaseModal.
    if (dialog->IsModal()) {
        mWidgetManager->AddBaseModal(dialog, mWidgetManager->defaultBelowModalFlagChange);
        OnModalDialogOpened();
    }
}

bool TandryAppBase::CloseDialog(Dialog* dialog)
{
    // Found by itself, under whatever id it was added: a dialog replaced
    // under its id may live on until the outermost step deletes it, and by
    // its id it would close the one that replaced it.
    const auto it = EntryOf(mDialogMap, dialog);
    if (dialog == nullptr || it == mDialogMap.end())
        return false;
    return CloseDialog(it->first);
}

bool TandryAppBase::CloseDialog(int id)
{
    return CloseDialog(id, true, true);
}

// Returns false when the id holds nothing. deleteWidget alone still removes the widget from the
// manager before the dialog is queued for deletion.
bool TandryAppBase::CloseDialog(int id, bool removeWidget, bool deleteWidget)
{
    auto it = mDialogMap.find(id);
    if (it == mDialogMap.end())
        return false;
    Dialog* dialog = it->second;

    // A dialog closed without an answer reports 0.
    if (dialog->result == Dialog::kNoResult)
        dialog->result = 0;

    mDialogList.remove(dialog);
    mDialogMap.erase(it);

    if (removeWidget || deleteWidget)
        mWidgetManager->RemoveWidget(dialog);

    if (dialog->IsModal()) {
        OnModalDialogClosed();
        mWidgetManager->RemoveBaseModal(dialog);
    }

    if (deleteWidget)
        DeferWidgetDelete(dialog);
    return true;
}

int TandryAppBase::GetDialogCount()
{
    return static_cast<int>(mDialogMap.size());
}

void TandryAppBase::OnModalDialogOpened() {}
void TandryAppBase::OnModalDialogClosed() {}

void TandryAppBase::EnterSystemPopup()
{
    // Only in full screen with DirectDraw present: the GDI surface is flipped to the front for the
    // system box, and mSystemPopupShowing records this.
    if (!mIsWindowed && mDDInterface != nullptr && mDDInterface->HasDirectDraw()) {
        mDDInterface->FlipToGDISurface();
        mSystemPopupShowing = true;
    }
}

void TandryAppBase::LeaveSystemPopup()
{
    if (!mIsWindowed)
        mSystemPopupShowing = false;
    // After the box returns, update timing and key states are reset. If the widget manager still
    // counts held buttons, both its capture and the window's mouse capture are released.
    ResetUpdateTiming();
    ClearKeyStates();
    if (mWidgetManager != nullptr && mWidgetManager->downButtons != 0) {
        mWidgetManager->ReleaseCapture();
        Platform::GetPlatform().GetWindows().ReleaseCapture();
    }
}

int TandryAppBase::ShowMessageBoxW(const std::wstring& text, const std::wstring& caption, uint32_t flags)
{
    // In screen-saver mode no box appears: the text goes to the log and 1 is returned as the box's
    // result.
    if (mScreensaverMode) {
        AppendScreensaverLog(WideToNarrow(text));
        return 1;
    }
    EnterSystemPopup();
    const int result = Platform::GetPlatform().GetDialogs().MessageBoxW(mMainWindow, text, caption, flags);
    LeaveSystemPopup();
    return result;
}

int TandryAppBase::ShowMessageBoxA(const std::string& text, const std::string& caption, uint32_t flags)
{
    if (mScreensaverMode) {
        AppendScreensaverLog(text);
        return 1;
    }
    EnterSystemPopup();
    const int result = Platform::GetPlatform().GetDialogs().MessageBoxA(mMainWindow, text, caption, flags);
    LeaveSystemPopup();
    return result;
}

void TandryAppBase::ShowErrorPopupW(const std::wstring& text)
{
    if (mScreensaverMode) {
        AppendScreensaverLog(WideToNarrow(text));
        return;
    }
    EnterSystemPopup();
    // During shutdown the box itself is skipped, but the popup is still entered and left.
    if (!mShutdown) {
        Platform::GetPlatform().GetDialogs().MessageBoxW(mMainWindow, text, LookupString("FATAL_ERROR", L"FATAL ERROR"),
                                                         Platform::MB_ICONERROR);
    }
    LeaveSystemPopup();
}

void TandryAppBase::ShowErrorPopupA(const std::string& text)
{
    if (mScreensaverMode) {
        AppendScreensaverLog(text);
        return;
    }
    EnterSystemPopup();
    if (!mShutdown) {
        Platform::GetPlatform().GetDialogs().MessageBoxA(
            mMainWindow, text, WideToNarrow(LookupString("FATAL_ERROR", L"FATAL ERROR")), Platform::MB_ICONERROR);
    }
    LeaveSystemPopup();
}

void TandryAppBase::FailWithResourceError()
{
    ShowErrorPopupA(mResourceManager->GetErrorText());
    // The game cannot run without its resources: whoever started it (a
    // script, a launcher) must see a failure, not a clean exit.
    DoExit(1);
}

std::string TandryAppBase::BuildCrashReportText()
{
    // Whole seconds since loading, formatted as hours, minutes and seconds; 3725 seconds prints
    // 01:02:05.
    const uint32_t seconds = (Platform::GetPlatform().GetClock().GetTickCount() - mTimeLoaded) / 1000;
    std::string text;
    text += "Product: " + mProductName + "\r\n";
    text += "Version: " + mProductVersion + "\r\n";
    text += FormatString("Time Loaded: %02u:%02u:%02u\r\n", seconds / 3600, seconds / 60 % 60, seconds % 60);
    text += std::string("Fullscreen: ") + (mWindowed ? "No" : "Yes") + "\r\n";
    text += FormatString("Primary ThreadId: %X\r\n", mPrimaryThreadId);
    return text;
}

std::string TandryAppBase::GetExtraCrashText()
{
    return std::string();
}

void TandryAppBase::AppendScreensaverLog(const std::string& text)
{
    // The exchange lets only one caller see true, so exactly one write truncates with "w" and
    // later ones append. If the open fails, the text is dropped.
    const bool first = gScreensaverLogFirstWrite.exchange(false);
    FILE* file = Platform::OpenFile("ScrError.txt", first ? "w" : "a+");
    if (file == nullptr)
        return;
    Platform::Clock& clock = Platform::GetPlatform().GetClock();
    // The text is data, never a format: a '%' in it is written as it stands.
    const std::string line =
        text + " " + Platform::FormatTimeOfDay(clock.GetLocalTime()) + " " + std::to_string(clock.GetTickCount()) + "\n";
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
}

} // namespace Tandry
