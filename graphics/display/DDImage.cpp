/*
 * DDImage keeps its picture in one of two places: the memory pixel array of its MemoryImage base,
 * or a DirectDraw surface built from that array. CreateSurface writes the pixels into a locked
 * surface and sets a source colour key when the picture has transparency. GetBits reads a locked
 * surface back into a new array when no array is held. LockSurface and UnlockSurface share
 * mLockCount, and DropSurface ends any lock before releasing. The image joins the display's set on
 * construction and leaves it on destruction; the free and discard overrides do nothing to an
 * adopted surface.
 */
#include "graphics/display/DDImage.h"

#include "graphics/display/DDInterface.h"
#include "graphics/display/DisplayHost.h"
#include "graphics/display/SurfaceConverter.h"
#include "graphics/display/SurfacePictureWriter.h"
#include "graphics/image/ImageArray.h"
#include "graphics/image/ImageHost.h"
#include "platform/ddraw/DDrawConstants.h"

#include <algorithm>

namespace Tandry {

using namespace Platform;

namespace {

// Null when there is no display host.
DDInterface* ApplicationDisplay()
{
    DisplayHost* host = GetDisplayHost();
    return host != nullptr ? host->GetDDInterface() : nullptr;
}

// Needs a description filled by a successful Lock: the first byte, the pitch in bytes and the bits
// per pixel.
SurfaceMemory LockedMemory(const DDSURFACEDESC& desc)
{
    return SurfaceMemory{static_cast<uint8_t*>(desc.lpSurface), desc.lPitch,
                         static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount)};
}

} // namespace

DDImage::DDImage() : DDImage(ApplicationDisplay()) {}

// The base is built with JoinLater, so the image joins the host set only after mDDInterface is
// set.
DDImage::DDImage(DDInterface* display) : MemoryImage(GetImageHost(), JoinLater{}), mDDInterface(display)
{
    JoinHostSet();
    Init();
}

void DDImage::Init()
{
    if (mDDInterface != nullptr)
        mDDInterface->AddImage(this);
}

DDImage::~DDImage()
{
    // Out of both image sets first: a walk of them on another thread holds
    // the display lock and may still look at this surface.
    LeaveHostSet();
    if (mDDInterface != nullptr)
        mDDInterface->RemoveImage(this);
    DropSurface();
}

void DDImage::DetachDisplay()
{
    ReleaseSurface();
    mDDInterface = nullptr;
}

SurfaceConverter DDImage::LockedConverter() const
{
    // mLockDesc holds the masks only while the surface is locked, so this is called between
    // LockSurface and UnlockSurface.
    const DDPIXELFORMAT& format = mLockDesc.ddpfPixelFormat;
    if (mDDInterface != nullptr)
        return SurfaceConverter(*mDDInterface, format.dwRBitMask, format.dwGBitMask, format.dwBBitMask);
    // An adopted surface without a display: its own masks give the channels.
    NativeDisplay own;
    own.SetPixelFormat(static_cast<int>(format.dwRGBBitCount), format.dwRBitMask, format.dwGBitMask, format.dwBBitMask);
    return SurfaceConverter(own, format.dwRBitMask, format.dwGBitMask, format.dwBBitMask);
}

bool DDImage::DisplayIs3D() const
{
    return mDDInterface != nullptr && mDDInterface->mIs3D;
}

bool DDImage::Is3DScreen() const
{
    // A surface that is the display's draw surface is never locked or unlocked here.
    return DisplayIs3D() && mSurface != nullptr && mSurface == mDDInterface->mDrawSurface;
}

IDirectDrawSurface* DDImage::GetSurface()
{
    if (mSurface == nullptr)
        CreateSurface();
    return mSurface;
}

bool DDImage::CreateSurface()
{
    // An existing surface is kept as it is. A failed lock or a depth other than 16 or 32 bits
    // drops the half-made surface.
    if (mSurface != nullptr)
        return true;
    if (mDDInterface == nullptr)
        return false;
    // Whatever form holds the picture (palette, display-format data,
    // textures), the surface is written from the pixel array.
    const uint32_t* bits = GetBits();
    // Runs while mSurface is still null, so the override really scans the pixels and sets
    // mHasTrans before the write.
    ScanAlpha();
    mWantSurface = true;

    DDSURFACEDESC2 desc;
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.ddsCaps.dwCaps = mVideoMemory ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY;
    desc.dwWidth = static_cast<uint32_t>(mWidth);
    desc.dwHeight = static_cast<uint32_t>(mHeight);

    // The display's critical section is held for the create, lock, write and colour key, until
    // return.
    CritSectLock lock(mDDInterface->mCritSect);
    if (mDDInterface->CreateSurface(&desc, &mSurface) < 0)
        return false;
    // A surface that was never written must not stand for the picture.
    if (!LockSurface()) {
        DropSurface();
        return false;
    }
    const SurfaceMemory memory = LockedMemory(mLockDesc);
    if (memory.bitsPerPixel != 16 && memory.bitsPerPixel != 32) {
        DropSurface();
        return false;
    }
    const SurfaceConverter converter = LockedConverter();
    // The returned value is the one written for transparent pixels. The key takes it as both low
    // and high value, so source-keyed blits skip exactly those pixels.
    const uint32_t key = SurfacePictureWriter::Write(converter, bits, mWidth, mHeight, mHasTrans, memory);
    UnlockSurface();
    if (mHasTrans) {
        DDCOLORKEY colorKey;
        colorKey.dwColorSpaceLowValue = key;
        colorKey.dwColorSpaceHighValue = key;
        mSurface->SetColorKey(DDCKEY_SRCBLT, &colorKey);
        mColorKey = key;
        mKeySet = true;
    }
    return true;
}

bool DDImage::LockSurface()
{
    if (Is3DScreen())
        return false;
    // Only the first lock calls Lock; nested calls just count. After two LockSurface calls and one
    // UnlockSurface the surface stays locked with a count of 1. Inside CreateSurface, mSurface is
    // already set, so GetSurface does not create again.
    if (mLockCount == 0) {
        IDirectDrawSurface* surface = GetSurface();
        if (surface == nullptr)
            return false;
        mLockDesc = DDSURFACEDESC();
        mLockDesc.dwSize = sizeof(mLockDesc);
        if (surface->Lock(nullptr, &mLockDesc, DDLOCK_WAIT, nullptr) != DD_OK)
            return false;
    }
    ++mLockCount;
    return true;
}

bool DDImage::UnlockSurface()
{
    // An unlock with no lock held returns false and leaves the count at zero.
    if (Is3DScreen() || mLockCount <= 0)
        return false;
    if (--mLockCount == 0 && mSurface != nullptr)
        mSurface->Unlock(nullptr);
    return true;
}

void DDImage::AdoptSurface(IDirectDrawSurface* surface)
{
    // The adopted surface gets its own reference. mSurfaceAdopted makes DiscardBits and the free
    // overrides return at once.
    DropSurface();
    mSurfaceAdopted = true;
    mSurface = surface;
    surface->AddRef();
    DDSURFACEDESC desc;
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_HEIGHT | DDSD_WIDTH;
    surface->GetSurfaceDesc(&desc);
    mWidth = static_cast<int>(desc.dwWidth);
    mHeight = static_cast<int>(desc.dwHeight);
    mNoDraw = false;
}

void DDImage::DropSurface()
{
    if (mSurface == nullptr)
        return;
    // A single Unlock ends any depth of nesting. mKeySet is cleared so the next surface sets its
    // key again.
    if (mLockCount > 0)
        mSurface->Unlock(nullptr);
    mLockCount = 0;
    mSurface->Release();
    mSurface = nullptr;
    mKeySet = false;
}

void DDImage::ReleaseSurface()
{
    if (mSurface == nullptr)
        return;
    // When no palette, pixel array or texture data holds the picture, it is read back from the
    // surface first, so dropping the surface loses nothing.
    if (!mColorTable && !mBits && mTextureData == nullptr)
        GetBits();
    DropSurface();
}

void DDImage::FreeMemoryCopies()
{
    mBits.reset();
    mNativeAlpha.reset();
    mRLAdditive.reset();
    mRLAlpha.reset();
    mColorTable.reset();
    mColorIndices.reset();
}

void DDImage::SetVideoMemory(bool videoMemory)
{
    if (videoMemory == mVideoMemory)
        return;
    mVideoMemory = videoMemory;
    // The pixels are kept before the surface goes; the next CreateSurface uses the new memory
    // placement.
    GetBits();
    ReleaseSurface();
}

bool DDImage::CreateKeyedSurface()
{
    return CreateSurface();
}

uint32_t* DDImage::GetBits()
{
    if (mBits)
        return mBits.get();
    if (mSurface == nullptr)
        return MemoryImage::GetBits();
    if (mNoDraw || !LockSurface())
        return nullptr;
    // One extra element after the pixels holds kBitsMarker, and pixels is the count without it.
    const size_t pixels = CheckedImageArrayCount(mWidth, mHeight, sizeof(uint32_t), 1) - 1;
    auto bits = AllocateImageArray<uint32_t>(mWidth, mHeight, 1);
    bits[pixels] = kBitsMarker;
    const SurfaceMemory memory = LockedMemory(mLockDesc);
    // Only 16- and 32-bit surfaces are read; any other gives transparent black.
    if (memory.bitsPerPixel != 16 && memory.bitsPerPixel != 32)
        std::fill_n(bits.get(), pixels, 0u);
    const SurfaceConverter converter = LockedConverter();
    // The colour key is handed to the read only when one was set and the picture has transparency.
    const bool keyed = mKeySet && mHasTrans;
    converter.ReadRect(memory, Rect(0, 0, mWidth, mHeight), bits.get(),
                       static_cast<size_t>(mWidth), keyed ? &mColorKey : nullptr);
    UnlockSurface();
    mBits = std::move(bits);
    return mBits.get();
}

void DDImage::Create(int width, int height)
{
    // Transparency flags survive the base Create.
    const bool hasTrans = mHasTrans;
    const bool hasAlpha = mHasAlpha;
    MemoryImage::Create(width, height);
    mHasTrans = hasTrans;
    mHasAlpha = hasAlpha;
}

void DDImage::MarkBitsChanged()
{
    MemoryImage::MarkBitsChanged();
    // The surface no longer matches the changed pixels.
    DropSurface();
}

void DDImage::ScanAlpha()
{
    // A surface carries no alpha: the flags stay as the pixels had them.
    if (mSurface == nullptr)
        MemoryImage::ScanAlpha();
}

void DDImage::DiscardBits()
{
    if (mSurfaceAdopted)
        return;
    mWantDiscard = true;
    ScanAlpha();
    // On a 3D display the picture stays in memory. Otherwise, if a surface is wanted and can be
    // made, it alone holds the picture and the memory copies go.
    if (DisplayIs3D()) {
        if (mSurface != nullptr) {
            GetBits();
            ReleaseSurface();
        }
        MemoryImage::DiscardBits();
    } else if (mWantSurface && CreateSurface()) {
        mBits.reset();
        mColorIndices.reset();
        mColorTable.reset();
    } else {
        MemoryImage::DiscardBits();
    }
}

void DDImage::FreeDerivedData()
{
    if (mSurfaceAdopted)
        return;
    MemoryImage::FreeDerivedData();
    ReleaseSurface();
}

void DDImage::FreeDisplayFormatData()
{
    if (mSurfaceAdopted)
        return;
    MemoryImage::FreeDisplayFormatData();
    ReleaseSurface();
}

void DDImage::ApplyPendingConversions()
{
    MemoryImage::ApplyPendingConversions();
    // A surface that was wanted is rebuilt after the base conversions.
    if (mWantSurface)
        CreateSurface();
}

bool DDImage::Palletize()
{
    if (!MemoryImage::Palletize())
        return false;
    // The surface is released once the picture has its palette form.
    ReleaseSurface();
    return true;
}

} // namespace Tandry
