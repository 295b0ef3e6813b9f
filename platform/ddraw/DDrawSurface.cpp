/*
 * Implements the DirectDraw surface: a pixel buffer whose rows carry pitch padding, plus lock
 * state, a source colour key, and an optional clipper, palette and back buffer. Most calls do
 * their checks and state changes inside the runtime's RunLogged, then copy pixels after it and
 * bump mChangeCount under the runtime mutex through NoteChange. A blit to a primary is presented
 * through the presenter: its whole written rectangle when a lock may have left pixels unshown or
 * the picture moved, otherwise only the parts RunBlitNotingChanges found changed.
 * ExpandedTexelsLocked caches a palette-expanded copy keyed on mChangeCount, so every pixel or
 * palette change must bump that counter.
 */
#include "platform/ddraw/DDrawSurface.h"

#include "platform/ddraw/DDrawBlitter.h"
#include "platform/ddraw/DDrawClipper.h"
#include "platform/ddraw/DDrawConstants.h"
#include "platform/ddraw/DDrawPalette.h"
#include "platform/ddraw/DDrawPixelFormat.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

namespace Platform {
namespace {

// Beyond this a surface is refused as if memory ran out.
constexpr uint64_t kMaxSurfaceBytes = uint64_t{1} << 30;

// Zero or negative width or height counts as empty, so inverted rectangles are empty too.
bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

bool Contains(const RECT& outer, const RECT& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Gives the zero rectangle when the overlap is empty, so callers can test it with IsEmpty:
// {0,0,10,10} and {10,0,20,10} give left 10 and right 10, hence {}.
RECT Intersect(const RECT& a, const RECT& b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (IsEmpty(r))
        return RECT{};
    return r;
}


} // namespace

// The pitch is computed in 64 bits so width times bytes per pixel plus padding cannot overflow:
// width 640 at 4 bytes with padding 16 gives pitch 2576, and 480 rows take 1,236,480 bytes. Too
// large a pitch or total, or a failed allocation, sets E_OUTOFMEMORY and returns null.
DDrawSurface* DDrawSurface::Create(const Shape& shape, uint8_t fill, uint32_t pitchPadding,
                                   std::shared_ptr<DDrawDisplayState> display, HRESULT& error)
{
    const uint64_t pitch = uint64_t{shape.width} * BytesPerPixel(shape.format) + pitchPadding;
    const uint64_t bytes = pitch * shape.height;
    // The pitch must fit the int32 lPitch and BlitJob pitch fields, and kMaxSurfaceBytes caps the
    // buffer at 1 GiB.
    if (pitch > INT32_MAX || bytes > kMaxSurfaceBytes) {
        error = E_OUTOFMEMORY;
        return nullptr;
    }
    std::vector<uint8_t> pixels;
    try {
        // Every byte, padding included, starts as fill, so pixels nobody wrote show that value.
        pixels.assign(static_cast<size_t>(bytes), fill);
    } catch (const std::bad_alloc&) {
        error = E_OUTOFMEMORY;
        return nullptr;
    }
    error = DD_OK;
    return new DDrawSurface(shape, static_cast<int32_t>(pitch), std::move(pixels), std::move(display));
}

DDrawSurface::DDrawSurface(const Shape& shape, int32_t pitch, std::vector<uint8_t> pixels,
                           std::shared_ptr<DDrawDisplayState> display)
    : DDrawRefCount(DDrawObjectKind::Surface),
      mShape(shape),
      mPitch(pitch),
      mPixels(std::move(pixels)),
      mDisplay(std::move(display))
{
}

// The display's primary pointer is cleared under the mutex, then the references this surface took
// on its clipper, palette and back buffer are dropped after the lock is let go: releasing the back
// buffer can run its destructor, which takes the same mutex.
DDrawSurface::~DDrawSurface()
{
    {
        std::lock_guard hold(DDrawRuntime::Get().Mutex());
        if (mDisplay->primary == this)
            mDisplay->primary = nullptr;
    }
    if (mClipper != nullptr)
        mClipper->Release();
    if (mPalette != nullptr)
        mPalette->Release();
    if (mBackBuffer != nullptr)
        mBackBuffer->Release();
}

RECT DDrawSurface::Bounds() const
{
    return RECT{0, 0, static_cast<int32_t>(mShape.width), static_cast<int32_t>(mShape.height)};
}

bool DDrawSurface::IsPrimary() const { return (mShape.caps & DDSCAPS_PRIMARYSURFACE) != 0; }

HRESULT DDrawSurface::QueryInterface(REFIID iid, void** out)
{
    return AnswerQuery(iid, out, mShape.caps,
                       {{IID_IDirectDrawSurface, AsSurface()}, {IID_IDirectDrawSurface7, AsSurface7()},
                        {IID_IUnknown, AsSurface()}});
}

// Serves both descriptor versions; only DDSURFACEDESC2 gets dwCaps2. A surface with a back buffer
// reports a count of 1 with DDSD_BACKBUFFERCOUNT, and the source key and lpSurface are flagged
// only while a key is set or the surface is locked.
template <class Desc>
void DDrawSurface::FillDesc(Desc& desc) const
{
    const bool flipPrimary = mBackBuffer != nullptr;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT |
                   (flipPrimary ? DDSD_BACKBUFFERCOUNT : 0u) | (mHasSourceKey ? DDSD_CKSRCBLT : 0u) |
                   (mLocked ? DDSD_LPSURFACE : 0u);
    desc.dwHeight = mShape.height;
    desc.dwWidth = mShape.width;
    desc.lPitch = mPitch;
    desc.dwBackBufferCount = flipPrimary ? 1 : 0;
    desc.dwRefreshRate = 0;
    desc.dwAlphaBitDepth = 0;
    desc.dwReserved = 0;
    // The pointer is handed out only to the holder of the lock.
    desc.lpSurface = mLocked ? const_cast<uint8_t*>(mPixels.data()) : nullptr;
    desc.ddckCKDestOverlay = DDCOLORKEY{};
    desc.ddckCKDestBlt = DDCOLORKEY{};
    desc.ddckCKSrcOverlay = DDCOLORKEY{};
    desc.ddckCKSrcBlt.dwColorSpaceLowValue = mHasSourceKey ? mSourceKey.dwColorSpaceLowValue : 0;
    desc.ddckCKSrcBlt.dwColorSpaceHighValue = mHasSourceKey ? mSourceKey.dwColorSpaceHighValue : 0;
    CopyPixelFormat(desc.ddpfPixelFormat, mShape.format);
    desc.ddsCaps.dwCaps = mShape.caps;
    if constexpr (std::is_same_v<Desc, DDSURFACEDESC2>)
        desc.ddsCaps.dwCaps2 = mShape.caps2;
}

// dwSize must equal the exact struct size, so a DDSURFACEDESC passed where a DDSURFACEDESC2 is
// expected is refused with DDERR_INVALIDPARAMS. Unlike Lock, this call is not logged.
template <class Desc>
HRESULT DDrawSurface::DescribeAs(Desc* desc)
{
    if (desc == nullptr || desc->dwSize != sizeof(Desc))
        return DDERR_INVALIDPARAMS;
    std::lock_guard hold(DDrawRuntime::Get().Mutex());
    FillDesc(*desc);
    return DD_OK;
}

HRESULT DDrawSurface::GetSurfaceDesc(DDSURFACEDESC* desc) { return DescribeAs(desc); }
HRESULT DDrawSurface::GetSurfaceDesc(DDSURFACEDESC2* desc) { return DescribeAs(desc); }

template <class Desc>
HRESULT DDrawSurface::LockAs(RECT* rect, Desc* desc, uint32_t flags)
{
    // The rectangle goes into the log record before the checks, so a refused partial lock still
    // shows what was asked.
    DDrawCall call = DDrawCall::Of(DDrawOp::Lock, mShape.caps, flags);
    if (rect != nullptr)
        call.destRect = *rect;
    return DDrawRuntime::Get().RunLogged(call, [&]() -> HRESULT {
        // Only whole surfaces are locked; read-only and write-only are recorded, not enforced.
        if (rect != nullptr || desc == nullptr || desc->dwSize != sizeof(Desc))
            return DDERR_INVALIDPARAMS;
        if (mLocked)
            return DDERR_SURFACEBUSY;
        mLocked = true;
        // Read-only locks count too: the flag is not enforced, so the holder may write.
        ++mChangeCount;
        // A lock on the primary marks it written but not shown, so the next blit presents its
        // whole written rectangle instead of only the parts it changed.
        mWrittenUnshown = mWrittenUnshown || IsPrimary();
        FillDesc(*desc);
        return DD_OK;
    });
}

HRESULT DDrawSurface::Lock(RECT* rect, DDSURFACEDESC* desc, uint32_t flags, void*)
{
    return LockAs(rect, desc, flags);
}

HRESULT DDrawSurface::Lock(RECT* rect, DDSURFACEDESC2* desc, uint32_t flags, void*)
{
    return LockAs(rect, desc, flags);
}

// Shared by both Unlock versions: the first-version argument is ignored and the version-7
// rectangle must be null. Unlocking presents nothing; what the lock wrote is shown by the next
// blit or flip.
HRESULT DDrawSurface::UnlockWhole(bool rectGiven)
{
    return DDrawRuntime::Get().RunLogged(DDrawCall::Of(DDrawOp::Unlock, mShape.caps), [&]() -> HRESULT {
        if (rectGiven)
            return DDERR_INVALIDPARAMS;
        if (!mLocked)
            return DDERR_NOTLOCKED;
        mLocked = false;
        return DD_OK;
    });
}

HRESULT DDrawSurface::Unlock(void*) { return UnlockWhole(false); }
HRESULT DDrawSurface::Unlock(RECT* rect) { return UnlockWhole(rect != nullptr); }

// Everything the copy needs is checked and captured into job, clipList and the show flags inside
// RunLogged; the pixel copy and presenting run after it returns.
HRESULT DDrawSurface::BltFrom(RECT* destRect, DDrawSurface* source, RECT* sourceRect, uint32_t flags,
                              DDBLTFX* effects)
{
    DDrawRuntime& runtime = DDrawRuntime::Get();
    DDrawCall call = DDrawCall::Of(DDrawOp::Blt, mShape.caps, flags);
    if (destRect != nullptr)
        call.destRect = *destRect;
    if (sourceRect != nullptr)
        call.sourceRect = *sourceRect;
    BlitJob job;
    bool showWhole = false;
    // The part of the primary the window shows, once it moved; empty before.
    RECT movedWindow{};
    std::vector<RECT> clipList;
    const HRESULT result = runtime.RunLogged(call, [&]() -> HRESULT {
        if ((flags & ~(DDBLT_WAIT | DDBLT_KEYSRC)) != 0)
            return DDERR_UNSUPPORTED;
        if (source == nullptr || (effects != nullptr && effects->dwSize != sizeof(DDBLTFX)))
            return DDERR_INVALIDPARAMS;
        // A surface locked on either side may be written by the lock holder at any time, so the
        // blit is refused while either lock is held.
        if (mLocked || source->mLocked)
            return DDERR_SURFACEBUSY;
        // There is no format conversion: both surfaces share one format, so one bytes-per-pixel
        // serves source and destination.
        if (!SamePixelFormat(mShape.format, source->mShape.format))
            return DDERR_UNSUPPORTED;
        const RECT dest = destRect != nullptr ? *destRect : Bounds();
        const RECT from = sourceRect != nullptr ? *sourceRect : source->Bounds();
        // The source rectangle must lie wholly inside the source surface; a zero-size or inverted
        // rectangle on either side is DDERR_INVALIDRECT.
        if (IsEmpty(dest) || IsEmpty(from) || !Contains(source->Bounds(), from))
            return DDERR_INVALIDRECT;
        const bool keyed = (flags & DDBLT_KEYSRC) != 0;
        if (keyed && !source->mHasSourceKey)
            return DDERR_NOCOLORKEY;
        RECT written = dest;
        bool windowMoved = false;
        // With a clipper the destination is cut to the window's client area on screen and to the
        // surface bounds; an unreadable client area counts as empty, so nothing is written. Dest
        // {0,0,800,600}, client {100,50,740,530} and bounds 800x600 give written {100,50,740,530}.
        if (mClipper != nullptr) {
            const HWND window = mClipper->WindowLocked();
            if (window == nullptr)
                return DDERR_NOCLIPLIST;
            RECT client;
            if (!runtime.GetPresenter()->GetClientRectOnScreen(window, client))
                client = RECT{};
            written = Intersect(Intersect(dest, client), Bounds());
            clipList = mClipper->ListLocked();
            // mLastClient holds the client area of the previous clipped blit, so a move or resize
            // of the window shows as a difference from it.
            windowMoved = !(client == mLastClient);
            // Before the first blit the window showed nothing of the primary.
            if (windowMoved && !IsEmpty(mLastClient))
                movedWindow = Intersect(client, Bounds());
            mLastClient = client;
        } else if (!Contains(Bounds(), dest)) {
            return DDERR_INVALIDRECT;
        }
        job.source = source->mPixels.data();
        job.sourcePitch = source->mPitch;
        job.dest = mPixels.data();
        job.destPitch = mPitch;
        job.bytesPerPixel = BytesPerPixel(mShape.format);
        job.sourceRect = from;
        job.destRect = dest;
        job.written = written;
        job.keyed = keyed;
        // The key values are copied even for an unkeyed blit; RunBlit reads them only when keyed
        // is set, and treats low above high as no key.
        job.keyLow = source->mSourceKey.dwColorSpaceLowValue;
        job.keyHigh = source->mSourceKey.dwColorSpaceHighValue;
        // Within a window that stayed as it was, every pixel of the primary
        // it shows was shown when it was written: a blit of any part of the
        // same picture to the same place needs to show only what differs.
        // The picture's place moves with the window.
        const std::pair<long, long> offset{dest.left - from.left, dest.top - from.top};
        // The offset is destination minus source: a blit from left 0, top 0 to left 10, top 20
        // gives (10, 20), and a later blit with another offset or in a moved window presents its
        // whole rectangle.
        const bool moved = windowMoved || offset != mLastOffset;
        mLastOffset = offset;
        showWhole = mWrittenUnshown || moved;
        // Cleared here because this blit presents its whole written rectangle whenever the flag
        // was set.
        mWrittenUnshown = false;
        return DD_OK;
    });
    if (result != DD_OK)
        return result;
    // The parts of the written rectangle the clip list lets through.
    std::vector<RECT> pieces;
    // An empty clip list lets the whole written rectangle through; otherwise each listed rectangle
    // is intersected with it and empty overlaps dropped, so pieces may end up empty and nothing is
    // written.
    if (clipList.empty()) {
        pieces.push_back(job.written);
    } else {
        for (const RECT& listed : clipList) {
            const RECT piece = Intersect(job.written, listed);
            if (!IsEmpty(piece))
                pieces.push_back(piece);
        }
    }
    BlitJob pieceJob = job;
    // A surface other than the primary needs no change tracking: each piece is blitted plainly and
    // nothing is presented.
    if (!IsPrimary()) {
        for (const RECT& piece : pieces) {
            pieceJob.written = piece;
            RunBlit(pieceJob);
        }
        NoteChange();
        return DD_OK;
    }
    // What a lock may have written was never shown, and a window that moved
    // shows another part of the primary: pixels the blit leaves as they are
    // may then differ from what the window shows there. The moved window
    // shows all it now lies over, what the blit did not write included (a
    // clip list lets it write only a few parts), so that it shows what the
    // primary holds again.
    std::vector<RECT> changed;
    std::vector<RECT> pieceChanged;
    // Each piece reports its own changed rectangles, gathered into one list; for a keyed or
    // stretched piece that is the whole piece.
    for (const RECT& piece : pieces) {
        pieceJob.written = piece;
        RunBlitNotingChanges(pieceJob, pieceChanged);
        changed.insert(changed.end(), pieceChanged.begin(), pieceChanged.end());
    }
    NoteChange();
    // A moved window comes first and presents all of the primary it now lies over; otherwise a
    // pending lock or a new offset presents job.written, and only then the changed parts, a list
    // that may be empty.
    if (!IsEmpty(movedWindow))
        Present(movedWindow);
    else if (showWhole)
        Present(job.written);
    else
        PresentParts(changed);
    return DD_OK;
}

HRESULT DDrawSurface::Blt(RECT* destRect, IDirectDrawSurface* source, RECT* sourceRect, uint32_t flags,
                          DDBLTFX* effects)
{
    return BltFrom(destRect, source != nullptr ? From(source) : nullptr, sourceRect, flags, effects);
}

HRESULT DDrawSurface::Blt(RECT* destRect, IDirectDrawSurface7* source, RECT* sourceRect, uint32_t flags,
                          DDBLTFX* effects)
{
    return BltFrom(destRect, source != nullptr ? From(source) : nullptr, sourceRect, flags, effects);
}

// Only a surface with a back buffer flips, and the target must be null or that back buffer. The
// checks run inside RunLogged; the copy and present follow after it, and the front always presents
// its whole bounds.
HRESULT DDrawSurface::FlipTo(DDrawSurface* target, uint32_t flags)
{
    const HRESULT result =
        DDrawRuntime::Get().RunLogged(DDrawCall::Of(DDrawOp::Flip, mShape.caps, flags), [&]() -> HRESULT {
            if (mBackBuffer == nullptr)
                return DDERR_NOTFLIPPABLE;
            if ((target != nullptr && target != mBackBuffer) || (flags & ~DDFLIP_WAIT) != 0)
                return DDERR_INVALIDPARAMS;
            if (mLocked || mBackBuffer->mLocked)
                return DDERR_SURFACEBUSY;
            return DD_OK;
        });
    if (result != DD_OK)
        return result;
    // A copy, not a swap: the game draws only what changed, so the back buffer
    // must still hold the frame just shown.
    std::memcpy(mPixels.data(), mBackBuffer->mPixels.data(), mPixels.size());
    NoteChange();
    Present(Bounds());
    return DD_OK;
}

HRESULT DDrawSurface::Flip(IDirectDrawSurface* target, uint32_t flags)
{
    return FlipTo(target != nullptr ? From(target) : nullptr, flags);
}

HRESULT DDrawSurface::Flip(IDirectDrawSurface7* target, uint32_t flags)
{
    return FlipTo(target != nullptr ? From(target) : nullptr, flags);
}

// *out is nulled before any check, so a refused call leaves no stale pointer. Only a back-buffer
// request on a surface that has one succeeds, and the caller then holds a new reference to it.
template <class CapsRecord, class Out>
HRESULT DDrawSurface::AttachedAs(CapsRecord* caps, Out** out)
{
    if (out != nullptr)
        *out = nullptr;
    const uint32_t wanted = caps != nullptr ? caps->dwCaps : 0;
    return DDrawRuntime::Get().RunLogged(
        DDrawCall::Of(DDrawOp::GetAttachedSurface, mShape.caps, wanted), [&]() -> HRESULT {
            if (caps == nullptr || out == nullptr)
                return DDERR_INVALIDPARAMS;
            if ((wanted & DDSCAPS_BACKBUFFER) == 0 || mBackBuffer == nullptr)
                return DDERR_NOTFOUND;
            mBackBuffer->AddRefCount();
            *out = mBackBuffer;
            return DD_OK;
        });
}

HRESULT DDrawSurface::GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** out) { return AttachedAs(caps, out); }

HRESULT DDrawSurface::GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** out) { return AttachedAs(caps, out); }

// The new clipper is referenced before the old one is released, so setting the same clipper again
// cannot free it in between; the release runs after RunLogged returns. A null clipper detaches the
// current one.
HRESULT DDrawSurface::SetClipper(IDirectDrawClipper* clipper)
{
    DDrawClipper* previous = nullptr;
    const HRESULT result =
        DDrawRuntime::Get().RunLogged(DDrawCall::Of(DDrawOp::SetClipper, mShape.caps), [&]() -> HRESULT {
            if (clipper != nullptr)
                clipper->AddRef();
            previous = mClipper;
            mClipper = static_cast<DDrawClipper*>(clipper);
            return DD_OK;
        });
    if (previous != nullptr)
        previous->Release();
    return result;
}

// Only DDCKEY_SRCBLT is accepted. The values are stored as given, so a low above high leaves a key
// set that RunBlit treats as matching nothing.
HRESULT DDrawSurface::SetColorKey(uint32_t flags, DDCOLORKEY* key)
{
    return DDrawRuntime::Get().RunLogged(DDrawCall::Of(DDrawOp::SetColorKey, mShape.caps, flags), [&]() -> HRESULT {
        if (flags != DDCKEY_SRCBLT || key == nullptr)
            return DDERR_INVALIDPARAMS;
        mHasSourceKey = true;
        mSourceKey.dwColorSpaceLowValue = key->dwColorSpaceLowValue;
        mSourceKey.dwColorSpaceHighValue = key->dwColorSpaceHighValue;
        return DD_OK;
    });
}

// A palette goes only on an 8-bit indexed surface, and null detaches. mChangeCount is bumped
// because another palette changes what ExpandedTexelsLocked produces from the same indices.
HRESULT DDrawSurface::SetPalette(IDirectDrawPalette* palette)
{
    DDrawPalette* previous = nullptr;
    const HRESULT result =
        DDrawRuntime::Get().RunLogged(DDrawCall::Of(DDrawOp::SetPalette, mShape.caps), [&]() -> HRESULT {
            if (palette != nullptr && (mShape.format.dwFlags & DDPF_PALETTEINDEXED8) == 0)
                return DDERR_INVALIDPIXELFORMAT;
            if (palette != nullptr)
                palette->AddRef();
            previous = mPalette;
            mPalette = static_cast<DDrawPalette*>(palette);
            ++mChangeCount;
            return DD_OK;
        });
    if (previous != nullptr)
        previous->Release();
    return result;
}

void DDrawSurface::NoteChange()
{
    // After the copy, which runs outside the mutex: a draw that read the
    // pixels meanwhile keeps nothing past this.
    std::lock_guard hold(DDrawRuntime::Get().Mutex());
    ++mChangeCount;
}

// Packs each entry as ARGB: red 0x12, green 0x34, blue 0x56 without alpha give 0xFF123456; with
// alpha, peFlags becomes the top byte. mPalette must be set.
std::array<uint32_t, 256> DDrawSurface::PaletteWordsLocked(bool withAlpha) const
{
    std::array<uint32_t, 256> words;
    for (size_t i = 0; i < words.size(); ++i) {
        const PALETTEENTRY& entry = mPalette->Entries()[i];
        const uint32_t alpha = withAlpha ? entry.peFlags : 0xFFu;
        words[i] = (alpha << 24) | (uint32_t{entry.peRed} << 16) | (uint32_t{entry.peGreen} << 8) | entry.peBlue;
    }
    return words;
}

// The cached expansion is returned while mChangeCount and the alpha choice match those it was
// built from, so any lock, blit, flip or palette change makes it rebuild. Rows are packed at width
// words each, with no pitch padding. Null is returned when four bytes per pixel would overflow an
// int32 pitch or the allocation fails.
const uint32_t* DDrawSurface::ExpandedTexelsLocked(bool withAlpha)
{
    if (mHasExpanded && mExpandedAt == mChangeCount && mExpandedWithAlpha == withAlpha)
        return mExpanded.data();
    // Cleared first, so a failed resize leaves no cache that a later call would trust.
    mHasExpanded = false;
    const size_t width = mShape.width;
    const size_t height = mShape.height;
    if (uint64_t{4} * width > INT32_MAX) // rows of words beyond a pitch
        return nullptr;
    try {
        mExpanded.resize(width * height);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    const std::array<uint32_t, 256> words = PaletteWordsLocked(withAlpha);
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* indices = mPixels.data() + y * static_cast<size_t>(mPitch);
        uint32_t* row = mExpanded.data() + y * width;
        for (size_t x = 0; x < width; ++x)
            row[x] = words[indices[x]];
    }
    mHasExpanded = true;
    mExpandedAt = mChangeCount;
    mExpandedWithAlpha = withAlpha;
    return mExpanded.data();
}

void DDrawSurface::Present(const RECT& changed)
{
    ShowThrough([&changed](DisplayPresenter& presenter, HWND window, bool fullScreen, const PresentedSurface& view) {
        presenter.Present(window, fullScreen, view, changed);
    });
}

void DDrawSurface::PresentParts(const std::vector<RECT>& parts)
{
    ShowThrough([&parts](DisplayPresenter& presenter, HWND window, bool fullScreen, const PresentedSurface& view) {
        presenter.PresentParts(window, fullScreen, view, parts);
    });
}

// The display's window and exclusive flag are read under the mutex; the presenter is then called
// without it, with a view pointing at this surface's pixels and format.
template <class Show>
void DDrawSurface::ShowThrough(const Show& show)
{
    DDrawRuntime& runtime = DDrawRuntime::Get();
    HWND window;
    bool fullScreen;
    {
        std::lock_guard hold(runtime.Mutex());
        window = mDisplay->window;
        fullScreen = mDisplay->exclusive;
    }
    PresentedSurface view;
    view.pixels = mPixels.data();
    view.pitch = mPitch;
    view.width = mShape.width;
    view.height = mShape.height;
    CopyPixelFormat(view.format, mShape.format);
    show(*runtime.GetPresenter(), window, fullScreen, view);
}

} // namespace Platform
