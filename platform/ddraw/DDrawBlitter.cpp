#include "platform/ddraw/DDrawBlitter.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Platform {
namespace {

// Pixels are read and written through memcpy, so any pitch is safe; compilers
// turn it into plain loads and stores.
template <uint32_t Bytes>
struct PixelIO {
    static uint32_t Load(const uint8_t* p)
    {
        if constexpr (Bytes == 1) {
            return *p;
        } else if constexpr (Bytes == 2) {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        } else if constexpr (Bytes == 3) {
            return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
        } else {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
    }
    static void Store(uint8_t* p, uint32_t v)
    {
        if constexpr (Bytes == 1) {
            *p = static_cast<uint8_t>(v);
        } else if constexpr (Bytes == 2) {
            const uint16_t w = static_cast<uint16_t>(v);
            std::memcpy(p, &w, 2);
        } else if constexpr (Bytes == 3) {
            p[0] = static_cast<uint8_t>(v);
            p[1] = static_cast<uint8_t>(v >> 8);
            p[2] = static_cast<uint8_t>(v >> 16);
        } else {
            std::memcpy(p, &v, 4);
        }
    }
};

struct NoKey {
    static constexpr bool kKeyed = false;
    bool Skips(uint32_t) const { return false; }
};

struct SourceKey {
    static constexpr bool kKeyed = true;
    uint32_t low;
    uint32_t span; // high - low; low <= high is checked by the caller
    bool Skips(uint32_t v) const { return v - low <= span; }
};

int64_t Width(const RECT& r) { return int64_t{r.right} - r.left; }
int64_t Height(const RECT& r) { return int64_t{r.bottom} - r.top; }

template <uint32_t Bytes, class Key>
void BlitRows(const BlitJob& job, const Key& key)
{
    using IO = PixelIO<Bytes>;
    const int64_t sourceWidth = Width(job.sourceRect);
    const int64_t sourceHeight = Height(job.sourceRect);
    const int64_t destWidth = Width(job.destRect);
    const int64_t destHeight = Height(job.destRect);
    const int64_t count = Width(job.written);
    const bool stretchX = sourceWidth != destWidth;

    // Source byte offset of each written column, once per blit.
    std::vector<uint32_t> columns;
    if (stretchX) {
        columns.resize(static_cast<size_t>(count));
        for (int64_t i = 0; i < count; ++i) {
            const int64_t x = job.written.left + i - job.destRect.left;
            columns[static_cast<size_t>(i)] =
                static_cast<uint32_t>((job.sourceRect.left + x * sourceWidth / destWidth) * Bytes);
        }
    }

    for (int64_t y = job.written.top; y < job.written.bottom; ++y) {
        const int64_t sourceY = job.sourceRect.top + (y - job.destRect.top) * sourceHeight / destHeight;
        const uint8_t* sourceRow = job.source + sourceY * job.sourcePitch;
        uint8_t* destRow = job.dest + y * job.destPitch + int64_t{job.written.left} * Bytes;
        if (!stretchX) {
            const uint8_t* from =
                sourceRow + (job.sourceRect.left + (job.written.left - job.destRect.left)) * int64_t{Bytes};
            if constexpr (!Key::kKeyed) {
                std::memcpy(destRow, from, static_cast<size_t>(count) * Bytes);
            } else {
                for (int64_t i = 0; i < count; ++i) {
                    const uint32_t v = IO::Load(from + i * Bytes);
                    uint8_t* to = destRow + i * Bytes;
                    // Writing the old value back instead of branching lets the loop vectorise.
                    IO::Store(to, key.Skips(v) ? IO::Load(to) : v);
                }
            }
        } else {
            for (int64_t i = 0; i < count; ++i) {
                const uint32_t v = IO::Load(sourceRow + columns[static_cast<size_t>(i)]);
                uint8_t* to = destRow + i * Bytes;
                if constexpr (Key::kKeyed)
                    IO::Store(to, key.Skips(v) ? IO::Load(to) : v);
                else
                    IO::Store(to, v);
            }
        }
    }
}

template <uint32_t Bytes>
void BlitSize(const BlitJob& job)
{
    if (job.keyed)
        BlitRows<Bytes>(job, SourceKey{job.keyLow, job.keyHigh - job.keyLow});
    else
        BlitRows<Bytes>(job, NoKey{});
}

void Dispatch(const BlitJob& job)
{
    switch (job.bytesPerPixel) {
    case 1: BlitSize<1>(job); break;
    case 2: BlitSize<2>(job); break;
    case 3: BlitSize<3>(job); break;
    case 4: BlitSize<4>(job); break;
    default: break;
    }
}

// Rows are compared in blocks of this many bytes, and grouped in strips of
// this many rows; each run of changed blocks in a strip becomes one part.
constexpr size_t kBlockBytes = 64;
constexpr int32_t kStripRows = 16;

bool BlockDiffers(const uint8_t* a, const uint8_t* b, size_t bytes)
{
    if (bytes != kBlockBytes)
        return std::memcmp(a, b, bytes) != 0;
    // Eight words or-ed together: no early exit, so the loop vectorises.
    uint64_t any = 0;
    for (size_t i = 0; i < kBlockBytes; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        any |= x ^ y;
    }
    return any != 0;
}

// The changed blocks of the rows of one strip, and the rows that had any.
struct Strip {
    std::vector<uint8_t> blocks;
    int32_t top = 0;
    int32_t bottom = 0;
};

// Copies the blocks of a row that differ, marks them in the strip; false when the row is the same.
bool CopyChangedBlocks(uint8_t* to, const uint8_t* from, size_t bytes, Strip& strip)
{
    if (std::memcmp(to, from, bytes) == 0)
        return false;
    const size_t count = strip.blocks.size();
    for (size_t k = 0; k < count;) {
        const size_t at = k * kBlockBytes;
        if (!BlockDiffers(to + at, from + at, std::min(kBlockBytes, bytes - at))) {
            ++k;
            continue;
        }
        size_t end = k + 1;
        while (end < count && BlockDiffers(to + end * kBlockBytes, from + end * kBlockBytes,
                                           std::min(kBlockBytes, bytes - end * kBlockBytes)))
            ++end;
        const size_t last = std::min(end * kBlockBytes, bytes);
        std::memcpy(to + at, from + at, last - at);
        std::fill(strip.blocks.begin() + static_cast<ptrdiff_t>(k), strip.blocks.begin() + static_cast<ptrdiff_t>(end),
                  uint8_t{1});
        k = end;
    }
    return true;
}

// Turns a strip's runs of changed blocks into parts. A run whose columns
// meet those of a part that had a run in the strip above widens and
// lengthens that part instead, so that a shape changing over many strips
// stays one part. `open` holds the parts that had a run in the strip above;
// they are replaced by those that have one in this strip.
void AddStripParts(const Strip& strip, const RECT& written, int64_t bytesPerPixel, size_t rowBytes,
                   std::vector<size_t>& open, std::vector<RECT>& parts)
{
    std::vector<size_t> reaching;
    const size_t count = strip.blocks.size();
    for (size_t k = 0; k < count;) {
        if (strip.blocks[k] == 0) {
            ++k;
            continue;
        }
        size_t end = k;
        while (end < count && strip.blocks[end] != 0)
            ++end;
        const auto firstByte = static_cast<int64_t>(k * kBlockBytes);
        const auto endByte = static_cast<int64_t>(std::min(end * kBlockBytes, rowBytes));
        const RECT run{written.left + static_cast<int32_t>(firstByte / bytesPerPixel), strip.top,
                       written.left + static_cast<int32_t>((endByte + bytesPerPixel - 1) / bytesPerPixel),
                       strip.bottom};
        k = end;
        size_t into = parts.size();
        for (size_t i : open) {
            const RECT& above = parts[i];
            if (above.left <= run.right && run.left <= above.right) {
                into = i;
                break;
            }
        }
        if (into == parts.size()) {
            parts.push_back(run);
        } else {
            RECT& part = parts[into];
            part.left = std::min(part.left, run.left);
            part.right = std::max(part.right, run.right);
            part.bottom = run.bottom;
        }
        if (std::find(reaching.begin(), reaching.end(), into) == reaching.end())
            reaching.push_back(into);
    }
    open = std::move(reaching);
}

} // namespace

void RunBlitNotingChanges(const BlitJob& job, std::vector<RECT>& parts)
{
    parts.clear();
    const RECT& w = job.written;
    const bool plainCopy = !job.keyed && Width(job.sourceRect) == Width(job.destRect) &&
                           Height(job.sourceRect) == Height(job.destRect) && job.source != job.dest;
    if (!plainCopy) {
        RunBlit(job);
        if (w.right > w.left && w.bottom > w.top)
            parts.push_back(w);
        return;
    }
    if (w.right <= w.left || w.bottom <= w.top)
        return;
    const int64_t bytesPerPixel = job.bytesPerPixel;
    const auto rowBytes = static_cast<size_t>(Width(w) * bytesPerPixel);
    const int64_t sourceLeft = job.sourceRect.left + (w.left - job.destRect.left);
    Strip strip;
    strip.blocks.resize((rowBytes + kBlockBytes - 1) / kBlockBytes);
    std::vector<size_t> open;
    for (int32_t stripTop = w.top; stripTop < w.bottom; stripTop += kStripRows) {
        const int32_t stripEnd = static_cast<int32_t>(std::min<int64_t>(int64_t{stripTop} + kStripRows, w.bottom));
        std::fill(strip.blocks.begin(), strip.blocks.end(), uint8_t{0});
        strip.top = stripEnd;
        strip.bottom = stripTop;
        for (int32_t y = stripTop; y < stripEnd; ++y) {
            const int64_t sourceY = job.sourceRect.top + (y - job.destRect.top);
            const uint8_t* from = job.source + sourceY * job.sourcePitch + sourceLeft * bytesPerPixel;
            uint8_t* to = job.dest + int64_t{y} * job.destPitch + int64_t{w.left} * bytesPerPixel;
            if (!CopyChangedBlocks(to, from, rowBytes, strip))
                continue;
            strip.top = std::min(strip.top, y);
            strip.bottom = y + 1;
        }
        if (strip.bottom > strip.top)
            AddStripParts(strip, w, bytesPerPixel, rowBytes, open, parts);
        else
            open.clear();
    }
}

void RunBlit(const BlitJob& job)
{
    if (job.written.right <= job.written.left || job.written.bottom <= job.written.top)
        return;
    BlitJob run = job;
    // A key whose low value lies above its high value matches nothing.
    if (run.keyed && run.keyLow > run.keyHigh)
        run.keyed = false;
    if (job.source != job.dest) {
        Dispatch(run);
        return;
    }
    // One surface: take the source rectangle out first, so overlapping parts read the old pixels.
    const size_t rowBytes = static_cast<size_t>(Width(job.sourceRect)) * job.bytesPerPixel;
    const size_t rows = static_cast<size_t>(Height(job.sourceRect));
    std::vector<uint8_t> copy(rowBytes * rows);
    for (size_t y = 0; y < rows; ++y) {
        const uint8_t* from = job.source + (int64_t{job.sourceRect.top} + static_cast<int64_t>(y)) * job.sourcePitch +
                              int64_t{job.sourceRect.left} * job.bytesPerPixel;
        std::memcpy(copy.data() + y * rowBytes, from, rowBytes);
    }
    run.source = copy.data();
    run.sourcePitch = static_cast<int32_t>(rowBytes);
    run.sourceRect = RECT{0, 0, job.sourceRect.right - job.sourceRect.left, job.sourceRect.bottom - job.sourceRect.top};
    Dispatch(run);
}

} // namespace Platform
