// The texel runs of a span that stays on one texture row: which of its
// pixels read consecutive columns depends only on the first pixel's u and
// the step, not on the row. An unturned image drawn as a quad starts every
// row of its first triangle with the same u (and most rows run on into the
// second's), so one list found for the quad serves all its rows, where each
// row would otherwise search for its runs again.
#pragma once

#include "graphics/rasterizer/PointSampledRun.h"

#include <array>
#include <cstdint>

namespace Tandry {

struct ColumnRun {
    int64_t pixel = 0;
    int64_t column = 0;
    int64_t length = 0;
};

class ColumnRuns {
public:
    // Enough for an unscaled image, whose column lags behind the pixel by at
    // most one step in 32 pixels; a list that needs more is not made.
    static constexpr int kMaxRuns = 8;

    // Finds the runs of n pixels whose u starts at u and moves by du: false,
    // leaving the list empty, where u is negative or would pass 2^31 (where
    // the step's logical shift reads other columns), or du is not one the
    // runs take (StepsAlongRuns).
    bool Find(int32_t u, int32_t du, int64_t n)
    {
        mCount = 0;
        mU = u;
        mDu = du;
        mPixels = 0;
        if (u < 0 || n <= 0 || !StepsAlongRuns(du, 0) || int64_t{u} + (n - 1) * du > INT32_MAX)
            return false;
        int64_t pixel = 0;
        int64_t at = u;
        while (pixel < n) {
            if (mCount == kMaxRuns) {
                mCount = 0;
                return false;
            }
            const int64_t rest = n - pixel;
            int64_t length = rest;
            if (((at + (rest - 1) * du) >> 16) - (at >> 16) != rest - 1)
                length = PixelsOnFloor(static_cast<int32_t>(at & 0xFFFF), du - 65536, rest);
            mRuns[static_cast<size_t>(mCount++)] = {pixel, at >> 16, length};
            at += length * du;
            pixel += length;
        }
        mPixels = n;
        return true;
    }

    // Whether the list holds the runs of n pixels from u on by du.
    bool Covers(int32_t u, int32_t du, int64_t n) const
    {
        return mCount > 0 && u == mU && du == mDu && n <= mPixels;
    }

    // Whether pixels from to from + n - 1 read consecutive columns, those of
    // one run, and the column the first of them reads.
    bool OneRun(int64_t from, int64_t n, int64_t& column) const
    {
        for (const ColumnRun& run : *this) {
            if (from >= run.pixel && from < run.pixel + run.length) {
                column = run.column + (from - run.pixel);
                return from + n <= run.pixel + run.length;
            }
        }
        return false;
    }

    // The column that pixel n - 1 reads (the columns only grow).
    int64_t LastColumn(int64_t n) const { return (int64_t{mU} + (n - 1) * mDu) >> 16; }
    int64_t FirstColumn() const { return mRuns[0].column; }

    const ColumnRun* begin() const { return mRuns.data(); }
    const ColumnRun* end() const { return mRuns.data() + mCount; }

private:
    std::array<ColumnRun, kMaxRuns> mRuns{};
    int mCount = 0;
    int32_t mU = 0;
    int32_t mDu = 0;
    int64_t mPixels = 0;
};

} // namespace Tandry
