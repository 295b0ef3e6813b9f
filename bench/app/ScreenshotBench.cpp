// TakeScreenshot of a 1024 x 768 screen on the headless stand-in (read back,
// numbered, written as PNG through the safe write) beside bare libpng
// encoding the same pixels with the writer's settings into a plain file, in
// the same run. Goal: at most 1.25 times the bare encoding. Both 32-bit and
// 565 displays run; each iteration starts from an empty screenshot folder.
// The folder is in memory where the system has one (/dev/shm); a third row
// adds the safe write's two syncs to the bare encoding, which on a disk
// show the cost of the disk apart from the cost of the work.
#include "app/TandryAppBase.h"
#include "app/UserDataDir.h"
#include "bench/graphics/display/DisplayBenchSetup.h"
#include "graphics/display/DDImage.h"
#include "graphics/types/Color.h"
#include "graphics/types/Rect.h"
#include "platform/fs/FileOps.h"
#include "resources/pak/FileUtils.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace DisplayBench;

// Smooth areas with edges and some texture, as a game screen has.
void PaintScreen(Tandry::DDInterface& display)
{
    std::vector<uint32_t> picture(size_t{kWidth} * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t red = static_cast<uint32_t>(x / 4);
            const uint32_t green = static_cast<uint32_t>((y / 3 + (x / 64 % 2) * 60) & 0xFF);
            const uint32_t blue = static_cast<uint32_t>((x * 7 ^ y * 13) & 0x3F);
            picture[static_cast<size_t>(y) * kWidth + x] = 0xFF000000u | red << 16 | green << 8 | blue;
        }
    }
    Tandry::DDImage source(&display);
    source.SetBits(picture.data(), kWidth, kHeight, true);
    display.mScreenImage->Blt(&source, 0, 0, Tandry::Rect(0, 0, kWidth, kHeight), Tandry::Color(255, 255, 255), 0);
}

// The draw surface as a screenshot reads it.
std::vector<uint32_t> ReadScreen(Tandry::DDInterface& display)
{
    Tandry::DDImage image(&display);
    image.AdoptSurface(display.mDrawSurface);
    const uint32_t* bits = image.GetBits();
    std::vector<uint32_t> pixels;
    if (bits != nullptr)
        pixels.assign(bits, bits + size_t{kWidth} * kHeight);
    image.ReleaseSurface();
    return pixels;
}

// In memory where the system has such a folder: the safe write syncs the file
// and its folder, and on a disk those syncs would weigh more than the work.
std::string MakeDataFolder()
{
    std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/moorglen-shot-bench-XXXXXX"
                                                                     : "/tmp/moorglen-shot-bench-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    return made != nullptr ? std::string(made) + "/" : std::string();
}

// A painted headless screen and an empty data folder, removed at the end.
struct ShotBench {
    explicit ShotBench(Platform::DDrawFormat format) : bench(format), data(MakeDataFolder())
    {
        if (Ready())
            PaintScreen(bench.Display());
    }
    ~ShotBench()
    {
        if (!data.empty())
            Tandry::DeleteFolderTree(data);
    }
    bool Ready() const { return bench.ok && !data.empty(); }

    HeadlessDisplay bench;
    std::string data;
};

// The PNG writer's settings: 8-bit RGBA, sBIT 8, bytes swapped from B, G, R, A.
// Nothing with a destructor lives in this frame, which libpng may leave by longjmp.
bool WriteImage(png_structp png, png_infop info, FILE* out, const uint32_t* pixels)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, out);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color_8 significant{};
    significant.red = significant.green = significant.blue = significant.alpha = 8;
    png_set_sBIT(png, info, &significant);
    png_write_info(png, info);
    png_set_bgr(png);
    for (int y = 0; y < kHeight; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(pixels + static_cast<size_t>(y) * kWidth));
    png_write_end(png, nullptr);
    return true;
}

void SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

bool EncodeBare(const std::string& path, const std::vector<uint32_t>& pixels, bool sync)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool written = info != nullptr && WriteImage(png, info, out, pixels.data());
    png_destroy_write_struct(&png, &info);
    if (sync)
        written = std::fflush(out) == 0 && fsync(fileno(out)) == 0 && written;
    written = std::fclose(out) == 0 && written;
    if (sync)
        SyncFolder(path.substr(0, path.find_last_of('/')));
    return written;
}

void BM_Screenshot_TakeScreenshot(benchmark::State& state)
{
    ShotBench setup(kFormats[state.range(0)]);
    if (!setup.Ready()) {
        state.SkipWithError("the display or the data folder did not come up");
        return;
    }
    {
        Tandry::TandryAppBase app;
        app.mDDInterface = &setup.bench.Display();
        Tandry::SetUserDataDir(std::wstring(setup.data.begin(), setup.data.end()));
        const std::string shot = setup.data + "_screenshots/image1.png";
        for (auto _ : state) {
            app.TakeScreenshot();
            state.PauseTiming();
            if (!Platform::RemoveFile(shot))
                state.SkipWithError("no screenshot was written");
            state.ResumeTiming();
        }
        // The display belongs to the bench.
        app.mDDInterface = nullptr;
    }
    Tandry::ResetUserDataDir();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * 4);
}

// range(1): the file and its folder synced, as the safe write does.
void BM_Screenshot_BareLibpng(benchmark::State& state)
{
    ShotBench setup(kFormats[state.range(0)]);
    if (!setup.Ready()) {
        state.SkipWithError("the display or the data folder did not come up");
        return;
    }
    const std::vector<uint32_t> pixels = ReadScreen(setup.bench.Display());
    const std::string path = setup.data + "image1.png";
    for (auto _ : state) {
        if (!EncodeBare(path, pixels, state.range(1) != 0))
            state.SkipWithError("bare libpng did not write");
        state.PauseTiming();
        std::remove(path.c_str());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * 4);
}

BENCHMARK(BM_Screenshot_TakeScreenshot)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screenshot_BareLibpng)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace
