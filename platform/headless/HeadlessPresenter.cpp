/*
 * Each present copies the visible part of the primary into mPicture in the primary's own pixel
 * format and widens mPending. Conversion to ARGB words waits until a reader calls GetLastFrame or
 * GetWindowPixel, which go through ConvertPending and MakeWords. A size change resets the state to
 * a blank frame. A format change first converts what is still pending under the old format, then
 * replaces the readback. Present and the public readers take mLock, and the private helpers are
 * only called with it held.
 */
#include "platform/headless/HeadlessPresenter.h"

#include "platform/ddraw/DDrawPixelFormat.h"
#include "platform/ddraw/DDrawRuntime.h"

#include <algorithm>
#include <cstring>

namespace Platform {
namespace {

// Zero or negative extents count as empty, and Union treats an empty rectangle as nothing to add.
bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Union(const RECT& a, const RECT& b)
{
    // Only a is tested, because in Present b comes from a visible part already checked non-empty;
    // Union({0,0,10,10},{5,5,20,20}) gives {0,0,20,20}.
    if (IsEmpty(a))
        return b;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// The same bytes on screen mean the same words: the bit count and the three colour masks.
bool SameLayout(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b)
{
    return a.dwRGBBitCount == b.dwRGBBitCount && a.dwRBitMask == b.dwRBitMask && a.dwGBitMask == b.dwGBitMask &&
           a.dwBBitMask == b.dwBBitMask;
}

} // namespace

uint32_t HeadlessPresenter::GetMonitorFrequency(HWND) { return DDrawRuntime::Get().GetSettings().monitorFrequency; }

void HeadlessPresenter::Present(HWND window, bool fullScreen, const PresentedSurface& primary, const RECT& changed)
{
    RECT shown;
    // When no shown rectangle is found, the present does not count and changes nothing.
    if (!GetShownRect(window, fullScreen, primary, shown))
        return;
    Windows().SetClientPresented(window, true);
    std::lock_guard hold(mLock);
    // The count and any size reset happen before the format check, so a present in an unreadable
    // format still counts and leaves a black frame of the new size.
    ++mPresents;
    const auto width = static_cast<uint32_t>(shown.Width());
    const auto height = static_cast<uint32_t>(shown.Height());
    if (mFrame.width != width || mFrame.height != height) {
        // A new size starts black: parts beyond the primary show nothing.
        // The words are made when first read.
        mFrame.width = width;
        mFrame.height = height;
        mFrame.pixels.clear();
        mWordsMade = false;
        mPicture.reset();
        mPending = RECT{};
        mPictureWhole = false;
        mFrameBlank = true;
    }
    if (!ArgbReadback::CanRead(primary.format))
        return;
    const RECT visible = VisiblePart(shown, changed, primary);
    if (IsEmpty(visible))
        return;
    if (!mReadback || !SameLayout(mPictureFormat, primary.format)) {
        // What the old format still shows becomes words before its bytes go;
        // without a whole picture the words are current already.
        if (mPictureWhole)
            ConvertPending();
        mPicture.reset();
        mPictureFormat = primary.format;
        mPictureBytes = BytesPerPixel(primary.format);
        mReadback = std::make_unique<ArgbReadback>(primary.format);
        mPictureWhole = false;
    }
    // The visible part moves from primary coordinates into window coordinates: shown
    // {100,50,740,530} with visible {100,50,200,150} gives {0,0,100,100}, which does not cover a
    // 640-wide window.
    const RECT inWindow{visible.left - shown.left, visible.top - shown.top, visible.right - shown.left,
                        visible.bottom - shown.top};
    const bool coversWindow = inWindow.left == 0 && inWindow.top == 0 &&
                              static_cast<uint32_t>(inWindow.right) == width &&
                              static_cast<uint32_t>(inWindow.bottom) == height;
    // A new whole picture can start only when nothing older needs keeping: either the frame is
    // blank or this present overwrites every pixel.
    if (!mPictureWhole && (mFrameBlank || coversWindow)) {
        // Zero bytes read back as black in every format, as a blank frame is;
        // a present over the whole window writes every byte itself.
        const size_t bytes = size_t{width} * height * mPictureBytes;
        // The uninitialised buffer is used only when the copy below fills every byte; otherwise
        // zeroed bytes stand for the black of a blank frame.
        mPicture = coversWindow ? std::make_unique_for_overwrite<uint8_t[]>(bytes) : std::make_unique<uint8_t[]>(bytes);
        mPictureWhole = true;
    }
    mFrameBlank = false;
    // A partial present after a format change converts straight into the words at its offset in
    // the window, leaving nothing pending.
    if (!mPictureWhole) {
        MakeWords();
        uint32_t* to = mFrame.pixels.data() + int64_t{inWindow.top} * width + inWindow.left;
        mReadback->ConvertRect(primary, visible, to, width);
        return;
    }
    const size_t rowBytes = size_t(visible.right - visible.left) * mPictureBytes;
    const size_t pitch = size_t{width} * mPictureBytes;
    // Destination rows are packed at width × bytes per pixel and indexed from the window's top,
    // while source rows use the primary's own pitch and absolute rows.
    for (int32_t y = visible.top; y < visible.bottom; ++y)
        std::memcpy(mPicture.get() + size_t(y - shown.top) * pitch + size_t(inWindow.left) * mPictureBytes,
                    primary.pixels + int64_t{y} * primary.pitch + int64_t{visible.left} * mPictureBytes, rowBytes);
    // Pending grows to the bounding box of all presents since the last read, so a read converts at
    // most that one rectangle.
    mPending = Union(mPending, inWindow);
}

void HeadlessPresenter::MakeWords() const
{
    if (mWordsMade)
        return;
    // Every word starts as opaque black, alpha 255 with zero colour.
    mFrame.pixels.assign(size_t{mFrame.width} * mFrame.height, 0xFF000000u);
    mWordsMade = true;
    // Words made fresh are all black, so with a whole picture the entire window has to be
    // converted from it.
    if (mPictureWhole)
        mPending = RECT{0, 0, static_cast<int32_t>(mFrame.width), static_cast<int32_t>(mFrame.height)};
}

void HeadlessPresenter::ConvertPending() const
{
    MakeWords();
    // Without a whole picture, Present has already written the words, so there is nothing to
    // convert.
    if (IsEmpty(mPending) || !mPictureWhole)
        return;
    PresentedSurface picture;
    picture.pixels = mPicture.get();
    // The picture's rows are packed, so its pitch is the width times the bytes per pixel.
    picture.pitch = static_cast<int32_t>(mFrame.width * mPictureBytes);
    picture.width = mFrame.width;
    picture.height = mFrame.height;
    picture.format = mPictureFormat;
    uint32_t* to = mFrame.pixels.data() + int64_t{mPending.top} * mFrame.width + mPending.left;
    mReadback->ConvertRect(picture, mPending, to, mFrame.width);
    mPending = RECT{};
}

size_t HeadlessPresenter::HeldBytes() const
{
    std::lock_guard hold(mLock);
    // The picture counts only while it exists, and the words only once MakeWords has sized them.
    const size_t picture = mPicture ? size_t{mFrame.width} * mFrame.height * mPictureBytes : 0;
    return picture + mFrame.pixels.size() * sizeof(uint32_t);
}

uint32_t HeadlessPresenter::GetPresentCount() const
{
    std::lock_guard hold(mLock);
    return mPresents;
}

HeadlessPresenter::Frame HeadlessPresenter::GetLastFrame() const
{
    std::lock_guard hold(mLock);
    ConvertPending();
    return mFrame;
}

uint32_t HeadlessPresenter::GetWindowPixel(int32_t x, int32_t y) const
{
    std::lock_guard hold(mLock);
    // The bounds are checked first, so a read outside the client area never triggers a conversion.
    if (x < 0 || y < 0 || static_cast<uint32_t>(x) >= mFrame.width || static_cast<uint32_t>(y) >= mFrame.height)
        return 0;
    ConvertPending();
    return mFrame.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
}

} // namespace Platform
