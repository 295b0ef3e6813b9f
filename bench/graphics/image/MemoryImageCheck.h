// The check a drawing row of memory images makes once, after its timed loop:
// the same drawing on a fresh destination beside the slow one-pixel-at-a-time
// model of the tests, compared word for word, so that a path that returns
// early or draws other pixels cannot pass for a fast one.
#pragma once

#include "bench/graphics/image/MemoryImageDrawBench.h"
#include "graphics/image/ClipStretchRects.h"
#include "graphics/image/PixelReference.h"

#include <algorithm>

namespace DrawBench {

// The words a blit reads and the source's partial-alpha flag, as the model takes them.
inline PixelReference::Source ModelSource(const Tandry::MemoryImage& image)
{
    PixelReference::Source s;
    s.picture.width = image.mWidth;
    s.picture.height = image.mHeight;
    s.picture.px.assign(image.mBits.get(), image.mBits.get() + static_cast<size_t>(image.mWidth) * image.mHeight);
    s.hasAlpha = image.mHasAlpha;
    return s;
}

// prepare(dest) sets the fresh destination up as the row's was, draw(dest)
// is the row's drawing, model(picture, dest) the model's drawing given the
// destination as it stood before.
template <class Prepare, class Draw, class Model>
void CheckAgainstModel(benchmark::State& state, const Picture& start, Prepare&& prepare, Draw&& draw, Model&& model)
{
    auto dest = MakeImage(start);
    prepare(*dest);
    PixelReference::Picture expected{start.width, start.height, start.px};
    model(expected, *dest);
    draw(*dest);
    if (!std::equal(expected.px.begin(), expected.px.end(), dest->GetBits()))
        state.SkipWithError("the drawing differs from the slow model of it");
}

inline void NoPreparation(Tandry::MemoryImage&) {}

// The stretch of from onto to, clipped to clip, in white, on the nearest path
// (fast) or the filtered one.
inline void CheckStretch(benchmark::State& state, const Picture& start, Tandry::MemoryImage& source,
                         const Tandry::Rect& to, const Tandry::Rect& from, const Tandry::Rect& clip, bool fast)
{
    CheckAgainstModel(
        state, start, NoPreparation,
        [&](Tandry::MemoryImage& fresh) { fresh.StretchBlt(&source, to, from, clip, Tandry::Color::White, 0, fast); },
        [&](PixelReference::Picture& expected, const Tandry::MemoryImage&) {
            Tandry::Rect clipped;
            Tandry::DoubleRect srcF;
            if (!Tandry::ClipStretchRects(to, from, clip, clipped, srcF))
                return;
            if (fast)
                PixelReference::StretchBltFast(expected, ModelSource(source), clipped, srcF, Tandry::Color::White);
            else
                PixelReference::StretchBltFiltered(expected, ModelSource(source), clipped, srcF);
        });
}

// A fill of the whole destination.
inline void CheckFill(benchmark::State& state, const Picture& start, const Tandry::Color& color)
{
    const Tandry::Rect all(0, 0, start.width, start.height);
    CheckAgainstModel(
        state, start, NoPreparation, [&](Tandry::MemoryImage& fresh) { fresh.FillRect(all, color, 0); },
        [&](PixelReference::Picture& expected, const Tandry::MemoryImage&) {
            PixelReference::FillRect(expected, all, color);
        });
}

} // namespace DrawBench
