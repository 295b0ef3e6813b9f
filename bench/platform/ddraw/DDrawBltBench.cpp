// The DirectDraw stand-in's blits on a 1024 x 768 frame, each beside its outside
// reference in the same run: the plain copy against memcpy of the same bytes
// (goal: at least 0.8 of its bandwidth), the keyed copy against SDL_BlitSurface
// with a colour key, and the stretch to 1440 x 1080 against SDL_BlitScaled
// (goal for both: at least as fast). After timing, each of the stand-in's
// rows compares its destination with the blit worked out pixel by pixel.
#include "platform/ddraw/DDrawConstants.h"
#include "platform/ddraw/DDrawEntryPoints.h"
#include "platform/ddraw/DDrawPixelFormat.h"
#include "platform/ddraw/DDrawRuntime.h"
#include "platform/headless/HeadlessPlatform.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace Platform;

constexpr uint32_t kWidth = 1024;
constexpr uint32_t kHeight = 768;
constexpr uint32_t kStretchWidth = 1440;
constexpr uint32_t kStretchHeight = 1080;

// Any value other than 16 gives X8R8G8B8; the registrations pass only 32 and 16.
DDrawFormat FormatOf(int bits) { return bits == 16 ? DDrawFormat::R5G6B5 : DDrawFormat::X8R8G8B8; }
// 0xF81F fits in 16 bits, and 0x00FF00FF has a zero top byte like the 24-bit values PixelAt makes
// for 32 bits, so the key is comparable to any pixel word.
uint32_t KeyOf(int bits) { return bits == 16 ? 0xF81Fu : 0x00FF00FFu; }

// A picture with about a quarter of its pixels set to the key, the way sprites look.
uint32_t PixelAt(std::mt19937& random, int bits)
{
    // The low two bits decide whether the pixel is the key (one case in four); the colour comes
    // from bits 8 and up. For example, 0x12345679 gives 0x123456 at 32 bits and 0x3456 at 16.
    const uint32_t v = random();
    if ((v & 3) == 0)
        return KeyOf(bits);
    return bits == 16 ? (v >> 8) & 0xFFFF : (v >> 8) & 0xFFFFFF;
}

class Frames {
public:
    Frames(int bits, uint32_t destWidth, uint32_t destHeight)
    {
        // The stand-in asks the platform for its presenter, so one must be installed.
        InstallHeadlessPlatform();
        DDrawRuntime::Get().Reset();
        DDrawSettings settings;
        settings.logCalls = false;
        DDrawRuntime::Get().SetSettings(settings);
        void* out = nullptr;
        // Only the IDirectDraw7 interface is asked for, because CreateSurface and the surfaces
        // used below belong to it.
        DirectDrawCreateEx(nullptr, &out, IID_IDirectDraw7, nullptr);
        mDD = static_cast<IDirectDraw7*>(out);
        mSource = Make(kWidth, kHeight, bits);
        mDest = Make(destWidth, destHeight, bits);
        DDSURFACEDESC2 desc;
        desc.dwSize = sizeof(desc);
        // Lock supplies lpSurface and lPitch, and rows are stepped by lPitch because a row may
        // hold more bytes than its pixels.
        mSource->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
        std::mt19937 random(5);
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x) {
                const uint32_t v = PixelAt(random, bits);
                std::memcpy(static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * (bits / 8), &v, bits / 8);
            }
        mSource->Unlock(nullptr);
        // The low and high values are equal, so exactly one colour is transparent.
        DDCOLORKEY key{KeyOf(bits), KeyOf(bits)};
        // The key only takes part when Blt is given DDBLT_KEYSRC, so the copy and stretch rows
        // ignore it.
        mSource->SetColorKey(DDCKEY_SRCBLT, &key);
    }
    ~Frames()
    {
        mSource->Release();
        mDest->Release();
        mDD->Release();
        // The runtime is reset before the platform, undoing the constructor's setup in reverse
        // order, so the next row starts from a clean state.
        DDrawRuntime::Get().Reset();
        ResetPlatform();
    }
    Frames(const Frames&) = delete;
    Frames& operator=(const Frames&) = delete;

    // Null rectangles mean the whole of both surfaces, so with a 1440 x 1080 destination the same
    // call stretches.
    HRESULT Blt(uint32_t flags) { return mDest->Blt(nullptr, mSource, nullptr, flags, nullptr); }

    // The surfaces' words, row after row.
    std::vector<uint32_t> SourceWords() { return Words(mSource); }
    std::vector<uint32_t> DestWords() { return Words(mDest); }

private:
    // Returns an empty vector if the lock fails.
    static std::vector<uint32_t> Words(IDirectDrawSurface7* surface)
    {
        std::vector<uint32_t> words;
        DDSURFACEDESC2 desc;
        desc.dwSize = sizeof(desc);
        if (surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK)
            return words;
        // Each pixel is widened into a zeroed word, so a 16-bit key pixel reads as 0xF81F and
        // compares equal to KeyOf(16).
        const uint32_t bytes = desc.ddpfPixelFormat.dwRGBBitCount / 8;
        for (uint32_t y = 0; y < desc.dwHeight; ++y)
            for (uint32_t x = 0; x < desc.dwWidth; ++x) {
                uint32_t v = 0;
                std::memcpy(&v, static_cast<const uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes, bytes);
                words.push_back(v);
            }
        surface->Unlock(nullptr);
        return words;
    }

    IDirectDrawSurface7* Make(uint32_t width, uint32_t height, int bits)
    {
        DDSURFACEDESC2 desc;
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.dwWidth = width;
        desc.dwHeight = height;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        desc.ddpfPixelFormat = MakePixelFormat(FormatOf(bits));
        IDirectDrawSurface7* surface = nullptr;
        mDD->CreateSurface(&desc, &surface, nullptr);
        return surface;
    }

    IDirectDraw7* mDD = nullptr;
    IDirectDrawSurface7* mSource = nullptr;
    IDirectDrawSurface7* mDest = nullptr;
};

// SDL surfaces holding the same picture.
class SdlFrames {
public:
    SdlFrames(int bits, uint32_t destWidth, uint32_t destHeight)
    {
        const Uint32 format = bits == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_XRGB8888;
        mSource = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, bits, format);
        mDest = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(destWidth), static_cast<int>(destHeight), bits,
                                               format);
        // The same seed and the same PixelAt sequence make this picture identical to the one in
        // Frames.
        std::mt19937 random(5);
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x) {
                const uint32_t v = PixelAt(random, bits);
                std::memcpy(static_cast<uint8_t*>(mSource->pixels) + y * mSource->pitch + x * (bits / 8), &v,
                            bits / 8);
            }
    }
    ~SdlFrames()
    {
        SDL_FreeSurface(mSource);
        SDL_FreeSurface(mDest);
    }
    SdlFrames(const SdlFrames&) = delete;
    SdlFrames& operator=(const SdlFrames&) = delete;

    SDL_Surface* mSource = nullptr;
    SDL_Surface* mDest = nullptr;
};

// The destination after the row's blits against the blit worked out pixel
// by pixel from the source and the destination's words before them: each
// pixel from source pixel (x * source width / width, y * source height /
// height), and under a key the old pixel where that source pixel is the key.
void CheckBlit(benchmark::State& state, Frames& frames, const std::vector<uint32_t>& before, uint32_t width,
               uint32_t height, bool keyed, int bits)
{
    const std::vector<uint32_t> source = frames.SourceWords();
    // Starting from the old words is what lets keyed pixels keep their earlier value. A keyed blit
    // of an unchanging source gives the same result however many times it runs, so one modelled
    // blit stands for the whole loop.
    std::vector<uint32_t> expected = before;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // Nearest-neighbour mapping: for the stretch, x = 1439 gives 1439 * 1024 / 1440 = 1023
            // and y = 1079 gives 767. At equal sizes each pixel maps to itself. The products stay
            // below about 1.5 million, so the uint32_t arithmetic does not overflow.
            const uint32_t from = source[size_t{y * kHeight / height} * kWidth + x * kWidth / width];
            if (!keyed || from != KeyOf(bits))
                expected[size_t{y} * width + x] = from;
        }
    // A mismatch marks the row as failed instead of reporting its timing silently.
    if (frames.DestWords() != expected)
        state.SkipWithError("the blit differs from the pixels worked out one by one");
}

void SetBytes(benchmark::State& state, uint32_t width, uint32_t height, int bits)
{
    // For example, 1024 * 768 * 4 = 3,145,728 bytes per iteration at 32 bits, and 1440 * 1080 * 4
    // = 6,220,800 for the stretch.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * width * height * (bits / 8));
}

void BM_DDrawBltCopy(benchmark::State& state)
{
    const int bits = static_cast<int>(state.range(0));
    Frames frames(bits, kWidth, kHeight);
    // This is read before timing because the keyed check needs the pixels the blits leave alone.
    const std::vector<uint32_t> before = frames.DestWords();
    for (auto _ : state)
        benchmark::DoNotOptimize(frames.Blt(DDBLT_WAIT));
    CheckBlit(state, frames, before, kWidth, kHeight, false, bits);
    SetBytes(state, kWidth, kHeight, bits);
}

void BM_MemcpyFrame(benchmark::State& state)
{
    const int bits = static_cast<int>(state.range(0));
    const size_t bytes = size_t{kWidth} * kHeight * (bits / 8);
    // The buffers are allocated and filled outside the loop, so only the copy is timed.
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        // Without the clobber, the compiler could drop the copy because the stored bytes are never
        // read.
        benchmark::ClobberMemory();
    }
    SetBytes(state, kWidth, kHeight, bits);
}

void BM_DDrawBltKeyed(benchmark::State& state)
{
    const int bits = static_cast<int>(state.range(0));
    Frames frames(bits, kWidth, kHeight);
    const std::vector<uint32_t> before = frames.DestWords();
    for (auto _ : state)
        benchmark::DoNotOptimize(frames.Blt(DDBLT_WAIT | DDBLT_KEYSRC));
    CheckBlit(state, frames, before, kWidth, kHeight, true, bits);
    SetBytes(state, kWidth, kHeight, bits);
}

void BM_SdlBlitKeyed(benchmark::State& state)
{
    const int bits = static_cast<int>(state.range(0));
    SdlFrames frames(bits, kWidth, kHeight);
    SDL_SetColorKey(frames.mSource, SDL_TRUE, KeyOf(bits));
    for (auto _ : state)
        benchmark::DoNotOptimize(SDL_BlitSurface(frames.mSource, nullptr, frames.mDest, nullptr));
    SetBytes(state, kWidth, kHeight, bits);
}

void BM_DDrawBltStretch(benchmark::State& state)
{
    const int bits = static_cast<int>(state.range(0));
    Frames frames(bits, kStretchWidth, kStretchHeight);
    const std::vector<uint32_t> before = frames.DestWords();
    for (auto _ : state)
        benchmark::DoNotOptimize(frames.Blt(DDBLT_WAIT));
    CheckBlit(state, frames, before, kStretchWidth, kStretchHeight, false, bits);
    SetBytes(state, kStretchWidth, kStretchHeight, bits);
}

void BM_SdlBlitScaled(benchmark::State& state)
{
    const int bits = static_cast<int>(state.range(0));
    SdlFrames frames(bits, kStretchWidth, kStretchHeight);
    // A full destination rectangle makes SDL scale the whole source to 1440 x 1080, matching the
    // null rectangle passed to Blt.
    SDL_Rect whole{0, 0, static_cast<int>(kStretchWidth), static_cast<int>(kStretchHeight)};
    for (auto _ : state)
        benchmark::DoNotOptimize(SDL_BlitScaled(frames.mSource, nullptr, frames.mDest, &whole));
    SetBytes(state, kStretchWidth, kStretchHeight, bits);
}

// Each row runs at 32 bits and then at 16; state.range(0) reads that number back.
BENCHMARK(BM_DDrawBltCopy)->Arg(32)->Arg(16);
BENCHMARK(BM_MemcpyFrame)->Arg(32)->Arg(16);
BENCHMARK(BM_DDrawBltKeyed)->Arg(32)->Arg(16);
BENCHMARK(BM_SdlBlitKeyed)->Arg(32)->Arg(16);
BENCHMARK(BM_DDrawBltStretch)->Arg(32)->Arg(16);
BENCHMARK(BM_SdlBlitScaled)->Arg(32)->Arg(16);

} // namespace
