/*
 * Runs the application base's lifetime and its host callbacks. The constructor registers the
 * object as gApplication and as image and widget host. It also reads the program's version and
 * folder, fills the add table and default strings, and gets the widget manager, resource manager
 * and demo seam from the factories. The destructor tears down in dependency order: threads and
 * dialogs, managers, overlays, shared images, display, audio and windows, then it unregisters
 * itself and detaches the images that remain. The other methods are small accessors that fall back
 * to defaults while no display exists.
 */
#include "app/TandryAppBase.h"

#include "app/AppFactories.h"
#include "app/AppPaths.h"
#include "app/DebugOverlays.h"
#include "app/DemoSeam.h"
#include "audio/MusicInterface.h"
#include "audio/SoundBank.h"
#include "audio/SoundManager.h"
#include "graphics/display/D3DTester.h"
#include "graphics/display/DDInterface.h"
#include "graphics/image/Image.h"
#include "graphics/image/MemoryImage.h"
#include "platform/Platform.h"
#include "platform/window/WindowMessages.h"
#include "resources/manager/ResourceManager.h"
#include "util/CritSectLock.h"
#include "util/StringUtils.h"
#include "widgets/Dialog.h"
#include "widgets/WidgetManager.h"

#include <cstdlib>

namespace Tandry {

// Set by the constructor and cleared by the destructor only while it still points at that object.
TandryAppBase* gApplication = nullptr;

namespace {

// The default texts, in the order the constructor enters them.
const std::pair<const char*, const wchar_t*> kDefaultStrings[] = {
    {"DIALOG_BUTTON_OK", L"OK"},
    {"DIALOG_BUTTON_CANCEL", L"CANCEL"},
    {"UPDATE_CHECK_TITLE", L"Update Check"},
    {"UPDATE_CHECK_BODY", L"Checking if there are any updates available for this product ..."},
    {"UP_TO_DATE_TITLE", L"Up to Date"},
    {"UP_TO_DATE_BODY", L"There are no updates available for this product at this time."},
    {"NEW_VERSION_TITLE", L"New Version"},
    {"NEW_VERSION_BODY",
     L"There is an update available for this product.  Would you like to visit the web site to download it?"},
};

// Takes the handle by reference and nulls it, so a second call for the same member does nothing.
void DestroyWindowOf(Platform::WindowHandle& window)
{
    if (window == nullptr)
        return;
    Platform::WindowSystem& windows = Platform::GetPlatform().GetWindows();
    // The window procedure must no longer find the object while the window goes.
    windows.SetWindowUserData(window, nullptr);
    windows.DestroyWindow(window);
    window = nullptr;
}

} // namespace

TandryAppBase::TandryAppBase()
{
    gApplication = this;

    Platform::ServiceBundle& platform = Platform::GetPlatform();
    Platform::Clock& clock = platform.GetClock();

    const std::string programPath = platform.GetProcess().GetModuleFileName();
    mProductVersion = ReadProductVersion(programPath);
    mChangeDir = GetPathDirectory(programPath);

    mTimeLoaded = clock.GetTickCount();
    mLastRedrawTick = clock.TimeGetTime();
    mNextDrawTick = mLastRedrawTick;

    // Entry i holds i capped at 255: index 200 gives 200, and 300 gives 255.
    for (int i = 0; i < kAddTableSize; ++i)
        mAddTable[static_cast<size_t>(i)] = static_cast<uint8_t>(i < 256 ? i : 255);

    // Entered through SetString, so a later SetString with the same id replaces the default.
    for (const auto& [id, text] : kDefaultStrings)
        SetString(id, text);

    mDemoFilePrefix = "tandryapp";
    mDemoFileName = mDemoFilePrefix + ".dmo";

    AppFactories& factories = GetAppFactories();
    mWidgetManager = factories.widgetManager(this);
    mResourceManager = factories.resourceManager(this);
    mDemoSeam = factories.demoSeam(this);

    // The format GetDisplayFormat reports while no display exists.
    mNoDisplayFormat = NativeDisplay::Argb8888();

    mTabletPc = platform.GetWindows().GetSystemMetrics(Platform::SM_TABLETPC) != 0;
    // A tablet PC is never treated as a desktop PC; otherwise mDesktopPc keeps its value.
    if (mTabletPc)
        mDesktopPc = false;

    SetImageHost(this);
    SetWidgetHost(this);
}

TandryAppBase::~TandryAppBase()
{
    Shutdown();
    // Whatever was changed since the last save, with or without loaded settings.
    Platform::GetPlatform().GetRegistry().Flush();
    // A shutdown asked from another thread has not stopped the cursor thread yet.
    mShutdown = true;
    JoinCursorThread();
    // Asked before the display is deleted below, because the questions read its 3D state and its
    // tester.
    AskHardwareAccelerationQuestions();

    // Each dialog leaves the widget manager while that manager still exists. The map owns the
    // dialogs, and the list is cleared without deleting anything again.
    for (auto& [id, dialog] : mDialogMap) {
        if (mWidgetManager != nullptr)
            mWidgetManager->RemoveWidget(dialog);
        delete dialog;
    }
    mDialogMap.clear();
    mDialogList.clear();
    // Widgets still waiting for their deferred deletion would otherwise be lost;
    // they go while the widget manager they may refer to still exists.
    mUpdateDepth = 0;
    ProcessDeferredDeletes();

    DestroyWindowOf(mInvisWindow);

    // The managers go only after the dialogs and the deferred widgets that use them.
    delete mWidgetManager;
    mWidgetManager = nullptr;
    delete mResourceManager;
    mResourceManager = nullptr;

    // The overlay images go while their display still exists.
    DeleteDebugOverlays();

    {
        // The display's lock is held only when a display exists; otherwise the images are freed
        // without a lock.
        std::unique_ptr<CritSectLock> lock;
        if (mDDInterface != nullptr)
            lock = std::make_unique<CritSectLock>(mDDInterface->mCritSect);
        for (auto it = mSharedImages.begin(); it != mSharedImages.end();) {
            delete it->second.image;
            // erase returns the next iterator, so each entry is deleted once and the loop never
            // touches an erased one.
            it = mSharedImages.erase(it);
        }
    }

    // Deleted only after the overlay images and the shared images that depend on it.
    delete mDDInterface;
    mDDInterface = nullptr;
    delete mMusicInterface;
    mMusicInterface = nullptr;
    // The UI sound bank lets go only when it holds this manager, so it keeps no pointer to the
    // manager deleted next.
    if (GetUiSoundBank().GetSoundManager() == mSoundManager)
        GetUiSoundBank().SetSoundManager(nullptr);
    delete mSoundManager;
    mSoundManager = nullptr;

    DestroyWindowOf(mMainWindow);

    WaitForLoadingThread();

    Platform::ServiceBundle& platform = Platform::GetPlatform();
    if (mHandCursor != nullptr)
        platform.GetCursors().DestroyCursor(mHandCursor);
    if (mDragCursor != nullptr)
        platform.GetCursors().DestroyCursor(mDragCursor);
    mHandCursor = nullptr;
    mDragCursor = nullptr;

    if (gApplication == this)
        gApplication = nullptr;
    if (GetImageHost() == this)
        SetImageHost(nullptr);
    if (GetWidgetHost() == this)
        SetWidgetHost(nullptr);
    // Images that outlive the application must not call back into it.
    for (MemoryImage* image : mMemoryImages)
        image->DetachHost();
    mMemoryImages.clear();

    if (mRecordingDemo)
        WriteDemoFile();

    // 0 means no single-instance mutex was taken.
    if (mMutex != 0)
        platform.GetSingleInstance().CloseMutex(mMutex);
    mMutex = 0;
}

void TandryAppBase::AskHardwareAccelerationQuestions()
{
    // Read once, before the question below can change mIs3D.
    const bool displayIs3D = mDDInterface != nullptr && mDDInterface->mIs3D;
    if (m3DChangedThisSession) {
        bool stored = false;
        const bool testPassedWithoutWarning = mDDInterface != nullptr && mDDInterface->mD3DTester != nullptr &&
                                              mDDInterface->mD3DTester->PassedWithoutWarning();
        // After a switch this session, the current state is stored without asking when a value was
        // already stored or the tester passed without warning. Only a switch to 3D with neither
        // asks the user. A "no" turns the display's 3D off and stores nothing, and the return
        // skips the second question.
        if (ReadRegistryBool("Is3D", &stored) || testPassedWithoutWarning) {
            WriteRegistryBool("Is3D", displayIs3D);
        } else if (displayIs3D) {
            const bool keep = AskHardwareAccelerationQuestion(
                "HARDWARE_ACCEL_SWITCHED_ON",
                L"Hardware Acceleration was switched on during this session.\r\n"
                L"If this resulted in slower performance, it should be switched off.\r\n"
                L"Would you like to keep Hardware Acceleration switched on?");
            if (mDDInterface != nullptr)
                mDDInterface->mIs3D = keep;
            if (keep)
                WriteRegistryBool("Is3D", true);
            return;
        }
    }

    // Can follow a store by the first block; a "yes" here leaves the registry as it is.
    if (gD3DSceneFailed && !mScreensaverMode) {
        const bool keep = AskHardwareAccelerationQuestion(
            "HARDWARE_ACCEL_NOT_WORKING",
            L"Hardware Acceleration may not have been working correctly during this session.\r\n"
            L"If you noticed graphics problems, you may want to turn off Hardware Acceleration.\r\n"
            L"Would you like to keep Hardware Acceleration switched on?");
        if (!keep)
            WriteRegistryBool("Is3D", false);
    }
}

bool TandryAppBase::AskHardwareAccelerationQuestion(const std::string& textId, const std::wstring& defaultText)
{
    // The caption is the caption prefix, a space and the looked-up title; a prefix of "Game" gives
    // "Game Hardware Acceleration Confirmation".
    const std::wstring caption = WidenString(mCaptionPrefix) + L" " +
                                 LookupString("HARDWARE_ACCEL_CONFIRMATION", L"Hardware Acceleration Confirmation");
    const int answer = Platform::GetPlatform().GetDialogs().MessageBoxW(
        nullptr, LookupString(textId, defaultText), caption, Platform::MB_YESNO | Platform::MB_ICONQUESTION);
    // Any answer but Yes counts as "no".
    return answer == Platform::IDYES;
}

void TandryAppBase::SetString(const std::string& id, const std::wstring& text)
{
    mStringTable[id] = text;
}

std::wstring TandryAppBase::LookupString(const std::string& id, const std::wstring& defaultText) const
{
    auto it = mStringTable.find(id);
    // An unknown id yields the caller's default, not an empty string.
    return it == mStringTable.end() ? defaultText : it->second;
}

std::string TandryAppBase::ReadProductVersion(const std::string& path)
{
    return Platform::GetPlatform().GetProcess().ReadProductVersion(path);
}

void TandryAppBase::DoExit(int code)
{
    Platform::GetPlatform().GetProcess().Exit(code);
    // Every back end's Exit ends the process or throws.
    std::abort();
}

void TandryAppBase::OnDialogButtonDown(int dialogId, int buttonId)
{
    // Only Yes and No are passed on, as the dialog id plus a fixed offset; any other button is
    // ignored.
    if (buttonId == Dialog::kYesButtonId)
        OnButtonDown(dialogId + kDialogYesOffset);
    else if (buttonId == Dialog::kNoButtonId)
        OnButtonDown(dialogId + kDialogNoOffset);
}

void TandryAppBase::OnDialogButtonClick(int dialogId, int buttonId)
{
    if (buttonId == Dialog::kYesButtonId)
        OnButtonClick(dialogId + kDialogYesOffset);
    else if (buttonId == Dialog::kNoButtonId)
        OnButtonClick(dialogId + kDialogNoOffset);
}

void TandryAppBase::SharedImageReleased()
{
    // Only marks the set; nothing is freed here.
    mSharedImagesDirty = true;
}

CriticalSection& TandryAppBase::GetDisplayLock()
{
    // Without a display, callers lock mNoDisplayLock, so the lock they get changes once a display
    // exists.
    return mDDInterface != nullptr ? mDDInterface->mCritSect : mNoDisplayLock;
}

void TandryAppBase::AddMemoryImage(MemoryImage* image)
{
    // A set, so adding the same image twice keeps one entry.
    mMemoryImages.insert(image);
}

void TandryAppBase::RemoveMemoryImage(MemoryImage* image)
{
    mMemoryImages.erase(image);
}

const uint8_t* TandryAppBase::GetAddTable() const
{
    return mAddTable.data();
}

const NativeDisplay& TandryAppBase::GetDisplayFormat() const
{
    // When present, the display itself serves as the format description.
    return mDDInterface != nullptr ? static_cast<const NativeDisplay&>(*mDDInterface) : mNoDisplayFormat;
}

bool TandryAppBase::IsDisplay3D() const
{
    return mDDInterface != nullptr && mDDInterface->mIs3D;
}

void TandryAppBase::FreeImageTextures(MemoryImage* image)
{
    // Without a display (or while it is being deleted) no image keeps
    // textures: the display's clean-up dropped them.
    if (mDDInterface != nullptr && mDDInterface->mD3DInterface != nullptr)
        mDDInterface->mD3DInterface->RemoveImage(image);
    else
        image->mTextureData = nullptr;
}

DisplaySettings TandryAppBase::GetDisplaySettings()
{
    // A copy taken now; later changes to the application do not reach it.
    DisplaySettings settings;
    settings.width = mWidth;
    settings.height = mHeight;
    settings.aspectRatio = mAspectRatio;
    settings.fullScreenBits = mFullScreenBits;
    settings.desktopPc = mDesktopPc;
    settings.systemPopupShowing = mSystemPopupShowing;
    settings.minVidMemoryMB = mMinVidMemoryMB;
    settings.recVidMemoryMB = mRecVidMemoryMB;
    settings.test3D = mTest3D;
    settings.autoEnable3D = mAutoEnable3D;
    settings.registryKey = mRegistryKey;
    settings.playingDemo = mPlayingDemo;
    return settings;
}

void TandryAppBase::SetVSyncBroken()
{
    mVSyncBroken = true;
}

void TandryAppBase::SetScreenBounds(const Rect& bounds)
{
    mScreenBounds = bounds;
}

DDInterface* TandryAppBase::GetDDInterface()
{
    return mDDInterface;
}

bool TandryAppBase::IsSizeMinimized()
{
    return mSizeMinimized;
}

void TandryAppBase::WriteRegistryText(const std::string& name, const std::string& value)
{
    WriteRegistryString(name, value);
}

WidgetManager* TandryAppBase::GetWidgetManager()
{
    return mWidgetManager;
}

void TandryAppBase::SetCursorKind(int kind)
{
    mCursorKind = kind;
}

bool TandryAppBase::HasAppFocus()
{
    return mHasFocus;
}

void TandryAppBase::SetOverrideCursor(Platform::CursorHandle cursor)
{
    mCursorHandle = cursor;
}

DialogListener* TandryAppBase::GetDialogListener()
{
    return this;
}

bool TandryAppBase::ReadImageTextures(const MemoryImage* image, uint32_t* bits)
{
    // False with no display or no 3D interface, and then bits are left as they were.
    return mDDInterface != nullptr && mDDInterface->mD3DInterface != nullptr
           && mDDInterface->mD3DInterface->ReadTexturesBack(image, bits);
}

} // namespace Tandry
