// A surface of the DirectDraw stand-in: plain memory in one pixel format, with
// a pitch padded past the row's bytes. It answers the first-version and the
// version-7 surface calls: descriptions, whole-surface locks, blits (copy,
// nearest-pixel stretch, source colour key, clipping to a window), flipping,
// and the clipper, palette and back buffer it holds references on. Blits into
// a primary and flips are shown through the presenter; a blit tells it only
// the part whose pixels changed.
#pragma once

#include "platform/ddraw/DDrawDisplayState.h"
#include "platform/ddraw/DDrawInterfaces.h"
#include "platform/ddraw/DDrawRefCount.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

class DDrawClipper;
class DDrawPalette;

class DDrawSurface final : public IDirectDrawSurface, public IDirectDrawSurface7, private DDrawRefCount {
public:
    struct Shape {
        uint32_t width = 0;
        uint32_t height = 0;
        DDPIXELFORMAT format;
        uint32_t caps = 0;
        uint32_t caps2 = 0;
    };

    // A surface over new memory with every byte `fill`, or null with the reason
    // in `error` (E_OUTOFMEMORY when the size cannot be had). The format must be creatable.
    static DDrawSurface* Create(const Shape& shape, uint8_t fill, uint32_t pitchPadding,
                                std::shared_ptr<DDrawDisplayState> display, HRESULT& error);

    static DDrawSurface* From(IDirectDrawSurface* surface) { return static_cast<DDrawSurface*>(surface); }
    static DDrawSurface* From(IDirectDrawSurface7* surface) { return static_cast<DDrawSurface*>(surface); }
    IDirectDrawSurface* AsSurface() { return this; }
    IDirectDrawSurface7* AsSurface7() { return this; }

    HRESULT QueryInterface(REFIID iid, void** out) override;
    uint32_t AddRef() override { return AddRefCount(); }
    uint32_t Release() override { return ReleaseCount(); }

    HRESULT Blt(RECT* destRect, IDirectDrawSurface* source, RECT* sourceRect, uint32_t flags,
                DDBLTFX* effects) override;
    HRESULT Flip(IDirectDrawSurface* target, uint32_t flags) override;
    HRESULT GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** out) override;
    HRESULT GetSurfaceDesc(DDSURFACEDESC* desc) override;
    HRESULT Lock(RECT* rect, DDSURFACEDESC* desc, uint32_t flags, void* event) override;
    HRESULT Unlock(void* surfaceData) override;

    HRESULT Blt(RECT* destRect, IDirectDrawSurface7* source, RECT* sourceRect, uint32_t flags,
                DDBLTFX* effects) override;
    HRESULT Flip(IDirectDrawSurface7* target, uint32_t flags) override;
    HRESULT GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** out) override;
    HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc) override;
    HRESULT Lock(RECT* rect, DDSURFACEDESC2* desc, uint32_t flags, void* event) override;
    HRESULT Unlock(RECT* rect) override;

    HRESULT SetClipper(IDirectDrawClipper* clipper) override;
    HRESULT SetColorKey(uint32_t flags, DDCOLORKEY* key) override;
    HRESULT SetPalette(IDirectDrawPalette* palette) override;

    uint32_t Caps() const { return mShape.caps; }

    // For the Direct3D device, which draws into the memory while it holds the
    // stand-in's mutex.
    const Shape& GetShape() const { return mShape; }
    int32_t Pitch() const { return mPitch; }
    uint8_t* PixelsLocked() { return mPixels.data(); }
    bool IsLockedLocked() const { return mLocked; }
    DDrawPalette* PaletteLocked() const { return mPalette; }
    // The palette's 256 entries as 0xAARRGGBB words: alpha from each entry's
    // flags byte when `withAlpha`, else 255. Needs a palette.
    std::array<uint32_t, 256> PaletteWordsLocked(bool withAlpha) const;
    // The texels of this 8-bit surface through PaletteWordsLocked(withAlpha),
    // one word per texel, rows `width` words apart. Kept from one call to the
    // next until the pixels or the palette may have changed (a lock, a blit
    // into the surface, a flip, a new palette): a texture drawn every frame
    // is looked up once. Null when the memory for them cannot be had. Needs
    // a palette.
    const uint32_t* ExpandedTexelsLocked(bool withAlpha);
    // Tells the presenter that `changed` of this primary has new pixels; nothing for another surface.
    void PresentIfPrimary(const RECT& changed)
    {
        if (IsPrimary())
            Present(changed);
    }
    // The flip primary keeps the creation reference of its back buffer.
    void AttachBackBuffer(DDrawSurface* backBuffer) { mBackBuffer = backBuffer; }

private:
    DDrawSurface(const Shape& shape, int32_t pitch, std::vector<uint8_t> pixels,
                 std::shared_ptr<DDrawDisplayState> display);
    ~DDrawSurface() override;

    RECT Bounds() const;
    bool IsPrimary() const;
    template <class Desc>
    void FillDesc(Desc& desc) const;
    template <class Desc>
    HRESULT DescribeAs(Desc* desc);
    template <class Desc>
    HRESULT LockAs(RECT* rect, Desc* desc, uint32_t flags);
    HRESULT UnlockWhole(bool rectGiven);
    HRESULT BltFrom(RECT* destRect, DDrawSurface* source, RECT* sourceRect, uint32_t flags, DDBLTFX* effects);
    HRESULT FlipTo(DDrawSurface* target, uint32_t flags);
    template <class CapsRecord, class Out>
    HRESULT AttachedAs(CapsRecord* caps, Out** out);
    // Tells the presenter that `changed` of this primary has new pixels.
    void Present(const RECT& changed);
    // Tells the presenter that only `parts` of this primary have new pixels.
    void PresentParts(const std::vector<RECT>& parts);
    // Runs show(presenter, window, full screen, view of the pixels).
    template <class Show>
    void ShowThrough(const Show& show);
    // Counts a change of the pixels made outside the mutex.
    void NoteChange();

    const Shape mShape;
    const int32_t mPitch;
    std::vector<uint8_t> mPixels;
    const std::shared_ptr<DDrawDisplayState> mDisplay;
    // Guarded by the stand-in's mutex.
    bool mLocked = false;
    bool mHasSourceKey = false;
    DDCOLORKEY mSourceKey;
    DDrawClipper* mClipper = nullptr;
    DDrawPalette* mPalette = nullptr;
    DDrawSurface* mBackBuffer = nullptr;
    // Counts the calls that may have changed the pixels or the palette.
    uint64_t mChangeCount = 0;
    // A primary was locked since its last blit, or its last blit wrote
    // elsewhere: the next blit shows all it writes.
    bool mWrittenUnshown = false;
    // The clipper's window's client area at the last blit, on the screen,
    // and where that blit placed its source (destination minus source).
    RECT mLastClient{};
    std::pair<long, long> mLastOffset{};
    // ExpandedTexelsLocked's words, valid while mChangeCount is mExpandedAt.
    std::vector<uint32_t> mExpanded;
    uint64_t mExpandedAt = 0;
    bool mExpandedWithAlpha = false;
    bool mHasExpanded = false;
};

} // namespace Platform
