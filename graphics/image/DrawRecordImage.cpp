/*
 * Wraps every drawing call of DrawBoundsImage between Begin and End. Begin opens a DrawRecord
 * operation with the kind, the packed color and the draw mode; the override then adds its own
 * parameters as words, the base class works out the operation's extent, and End closes the
 * operation with that extent cut to its clip. A picture that is read is recorded by its serial and
 * its change count, so an altered picture makes the operation differ. The per-operation state
 * (exactness, screen reading, clip presence) is reset by each Begin, so operations are recorded
 * one after another and never nested.
 */
#include "graphics/image/DrawRecordImage.h"

#include "graphics/image/DrawRecord.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/types/Color.h"
#include "graphics/types/Matrix3x3.h"
#include "graphics/types/TriVertex.h"

#include <cmath>

namespace Tandry {

DrawRecordImage::DrawRecordImage(int width, int height, DrawRecord* record, const Image* screen)
    : DrawBoundsImage(width, height), mRecord(record), mScreen(screen)
{
    // Starting here means one record holds one drawing. The record must stay valid for as long as
    // this image is drawn to.
    mRecord->Start();
}

void DrawRecordImage::Begin(Kind kind, const Color& color, int drawMode)
{
    // StartOperation resets the base's per-operation extent, so End sees only this operation.
    StartOperation();
    // Each pixel of a copy or a fill depends on its place alone; the others
    // step across their pixels from the first one the clip lets them draw.
    mExactUnderClip = kind == kBlt || kind == kFillRect || kind == kClearRect;
    mReadsScreen = false;
    mHasClip = false;
    mRecord->Begin(kind);
    // Color and mode follow the kind, so two operations that differ only in color do not match.
    mRecord->Add(color.Packed());
    mRecord->Add(static_cast<uint32_t>(drawMode));
}

void DrawRecordImage::Source(const Image* src)
{
    // A missing source adds a single zero word instead of a serial and a change count.
    if (src == nullptr) {
        mRecord->Add(0);
        return;
    }
    // Reading the screen makes End close the operation as unbounded, whatever its extent.
    mReadsScreen = mReadsScreen || src == mScreen;
    mRecord->Add(src->mSerial);
    // Every route that writes a picture's pixels counts the change, its
    // surface routes included.
    const auto* memory = dynamic_cast<const MemoryImage*>(src);
    // A picture that is not a MemoryImage records 0 here, so only its serial tells it apart.
    mRecord->Add(memory != nullptr ? static_cast<uint32_t>(memory->mChangeCount) : 0u);
}

void DrawRecordImage::Clip(const Rect& clipRect)
{
    mHasClip = true;
    mClip = clipRect;
    // The clip is also recorded as a parameter, so a changed clip makes the operation differ.
    mRecord->AddRect(clipRect);
}

void DrawRecordImage::Placed(const Image* src, int x, int y, const Rect& srcRect)
{
    Source(src);
    // The whole-pixel place is packed as a zero-sized rect so that it shares AddRect's two-word
    // layout.
    mRecord->AddRect(Rect(x, y, 0, 0));
    mRecord->AddRect(srcRect);
}

void DrawRecordImage::Stretched(const Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                                bool fastStretch)
{
    Source(src);
    mRecord->AddRect(destRect);
    mRecord->AddRect(srcRect);
    Clip(clipRect);
    mRecord->Add(fastStretch ? 1 : 0);
}

void DrawRecordImage::End()
{
    // An operation with a clip of its own changes nothing outside it.
    const Rect bounds = mHasClip ? Rect::Intersection(OperationBounds(), mClip) : OperationBounds();
    // The operation counts as bounded only when the base found an extent and no source was the
    // screen.
    mRecord->End(!OperationUnbounded() && !mReadsScreen, bounds, mExactUnderClip);
}

// The operations DrawBoundsImage cannot bound make the record one that is
// never compared; their parameters need not be kept.
bool DrawRecordImage::PolyFill3D(const Point* vertices, int count, const Rect* clipRect, const Color& color,
                                 int drawMode, int tx, int ty, bool convex)
{
    Begin(kPolyFill3D, color, drawMode);
    DrawBoundsImage::PolyFill3D(vertices, count, clipRect, color, drawMode, tx, ty, convex);
    End();
    return true;
}

void DrawRecordImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    Begin(kDrawLine, color, drawMode);
    DrawBoundsImage::DrawLine(x1, y1, x2, y2, color, drawMode);
    End();
}

void DrawRecordImage::DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    Begin(kDrawLineAA, color, drawMode);
    DrawBoundsImage::DrawLineAA(x1, y1, x2, y2, color, drawMode);
    End();
}

void DrawRecordImage::FillScanLines(const Span* spans, int count, const Color& color, int drawMode)
{
    // Like PolyFill3D and the lines, the scan-line fills record only their kind, color and mode.
    Begin(kFillScanLines, color, drawMode);
    DrawBoundsImage::FillScanLines(spans, count, color, drawMode);
    End();
}

void DrawRecordImage::FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                                const uint8_t* coverage, int coverageX, int coverageY,
                                                int coveragePitch, int unused)
{
    Begin(kFillScanLinesWithCoverage, color, drawMode);
    DrawBoundsImage::FillScanLinesWithCoverage(spans, count, color, drawMode, coverage, coverageX, coverageY,
                                               coveragePitch, unused);
    End();
}

void DrawRecordImage::FillRect(const Rect& rect, const Color& color, int drawMode)
{
    Begin(kFillRect, color, drawMode);
    mRecord->AddRect(rect);
    DrawBoundsImage::FillRect(rect, color, drawMode);
    End();
}

void DrawRecordImage::DrawRect(const Rect& rect, const Color& color, int drawMode)
{
    Begin(kDrawRect, color, drawMode);
    mRecord->AddRect(rect);
    DrawBoundsImage::DrawRect(rect, color, drawMode);
    End();
}

void DrawRecordImage::ClearRect(const Rect& rect)
{
    // ClearRect records a default color and mode 0, keeping the same leading words as every other
    // kind.
    Begin(kClearRect, Color(), 0);
    mRecord->AddRect(rect);
    DrawBoundsImage::ClearRect(rect);
    End();
}

void DrawRecordImage::Blt(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    Begin(kBlt, color, drawMode);
    Placed(src, x, y, srcRect);
    DrawBoundsImage::Blt(src, x, y, srcRect, color, drawMode);
    End();
}

void DrawRecordImage::BltF(Image* src, float x, float y, const Rect& srcRect, const Rect& clipRect,
                           const Color& color, int drawMode)
{
    Begin(kBltF, color, drawMode);
    // At a whole place each step lands on a whole texel wherever it starts.
    mExactUnderClip = std::isfinite(x) && std::isfinite(y) && std::trunc(x) == x && std::trunc(y) == y;
    Source(src);
    mRecord->AddFloat(x);
    mRecord->AddFloat(y);
    mRecord->AddRect(srcRect);
    Clip(clipRect);
    DrawBoundsImage::BltF(src, x, y, srcRect, clipRect, color, drawMode);
    End();
}

void DrawRecordImage::BltRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clipRect,
                                 const Color& color, int drawMode, double angle, float centerX, float centerY)
{
    Begin(kBltRotated, color, drawMode);
    Source(src);
    mRecord->AddFloat(x);
    mRecord->AddFloat(y);
    mRecord->AddRect(srcRect);
    Clip(clipRect);
    mRecord->AddDouble(angle);
    mRecord->AddFloat(centerX);
    mRecord->AddFloat(centerY);
    DrawBoundsImage::BltRotated(src, x, y, srcRect, clipRect, color, drawMode, angle, centerX, centerY);
    End();
}

void DrawRecordImage::StretchBlt(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                                 const Color& color, int drawMode, bool fastStretch)
{
    Begin(kStretchBlt, color, drawMode);
    Stretched(src, destRect, srcRect, clipRect, fastStretch);
    DrawBoundsImage::StretchBlt(src, destRect, srcRect, clipRect, color, drawMode, fastStretch);
    End();
}

void DrawRecordImage::BltMatrix(Image* src, float x, float y, const Matrix3x3& matrix, const Rect& clipRect,
                                const Color& color, int drawMode, const Rect& srcRect, bool linear)
{
    Begin(kBltMatrix, color, drawMode);
    Source(src);
    mRecord->AddFloat(x);
    mRecord->AddFloat(y);
    // Every matrix entry is recorded row by row, so any change to the transform makes the
    // operation differ.
    for (const auto& row : matrix.m) {
        for (const float value : row)
            mRecord->AddFloat(value);
    }
    Clip(clipRect);
    mRecord->AddRect(srcRect);
    mRecord->Add(linear ? 1 : 0);
    DrawBoundsImage::BltMatrix(src, x, y, matrix, clipRect, color, drawMode, srcRect, linear);
    End();
}

void DrawRecordImage::BltTrianglesTex(Image* src, const TriVertex (*triangles)[3], int count, const Rect& clipRect,
                                      const Color& color, int drawMode, float tx, float ty, bool linear)
{
    Begin(kBltTrianglesTex, color, drawMode);
    Source(src);
    // The count comes first, then five words per vertex and fifteen per triangle: 2 triangles add
    // 1 + 30 words.
    mRecord->Add(static_cast<uint32_t>(count));
    for (int t = 0; t < count; ++t) {
        for (const TriVertex& v : triangles[t]) {
            mRecord->AddFloat(v.x);
            mRecord->AddFloat(v.y);
            mRecord->AddFloat(v.u);
            mRecord->AddFloat(v.v);
            mRecord->Add(v.color);
        }
    }
    Clip(clipRect);
    mRecord->AddFloat(tx);
    mRecord->AddFloat(ty);
    mRecord->Add(linear ? 1 : 0);
    DrawBoundsImage::BltTrianglesTex(src, triangles, count, clipRect, color, drawMode, tx, ty, linear);
    End();
}

void DrawRecordImage::BltMirror(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    Begin(kBltMirror, color, drawMode);
    // BltMirror records the same words as Blt but is not exact under a clip, because only kBlt,
    // kFillRect and kClearRect are.
    Placed(src, x, y, srcRect);
    DrawBoundsImage::BltMirror(src, x, y, srcRect, color, drawMode);
    End();
}

void DrawRecordImage::StretchBltMirror(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                                       const Color& color, int drawMode, bool fastStretch)
{
    Begin(kStretchBltMirror, color, drawMode);
    // The kind word differs from StretchBlt's, so a mirrored copy never matches an unmirrored one
    // with the same words.
    Stretched(src, destRect, srcRect, clipRect, fastStretch);
    DrawBoundsImage::StretchBltMirror(src, destRect, srcRect, clipRect, color, drawMode, fastStretch);
    End();
}

} // namespace Tandry
