// A destination that draws nothing and records, operation by operation, what
// it was asked and which pixels each operation could change (see
// DrawRecord). Drawing a widget onto one before drawing it for real tells,
// by comparing with the record of its last frame, which part of the screen
// the new frame can change.
#pragma once

#include "graphics/image/DrawBoundsImage.h"

#include <cstdint>

namespace Tandry {

class DrawRecord;

class DrawRecordImage : public DrawBoundsImage {
public:
    // The record is started here and filled by every operation. screen is
    // the picture the recorded drawing will go to: an operation that reads
    // it reads pixels that change as it is drawn, and is taken as unbounded.
    DrawRecordImage(int width, int height, DrawRecord* record, const Image* screen);

    bool PolyFill3D(const Point* vertices, int count, const Rect* clipRect, const Color& color, int drawMode,
                    int tx, int ty, bool convex) override;
    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void DrawRect(const Rect& rect, const Color& color, int drawMode) override;
    void ClearRect(const Rect& rect) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void FillScanLines(const Span* spans, int count, const Color& color, int drawMode) override;
    void FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                   const uint8_t* coverage, int coverageX, int coverageY, int coveragePitch,
                                   int unused) override;
    void Blt(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    void BltF(Image* src, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
              int drawMode) override;
    void BltRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
                    int drawMode, double angle, float centerX, float centerY) override;
    void StretchBlt(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clipRect, const Color& color,
                    int drawMode, bool fastStretch) override;
    void BltMatrix(Image* src, float x, float y, const Matrix3x3& matrix, const Rect& clipRect, const Color& color,
                   int drawMode, const Rect& srcRect, bool linear) override;
    void BltTrianglesTex(Image* src, const TriVertex (*triangles)[3], int count, const Rect& clipRect,
                         const Color& color, int drawMode, float tx, float ty, bool linear) override;
    void BltMirror(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    void StretchBltMirror(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                          const Color& color, int drawMode, bool fastStretch) override;

private:
    // The operations' kinds, as the record's first word of each.
    enum Kind : uint32_t {
        kPolyFill3D = 1,
        kFillRect,
        kDrawRect,
        kClearRect,
        kDrawLine,
        kDrawLineAA,
        kFillScanLines,
        kFillScanLinesWithCoverage,
        kBlt,
        kBltF,
        kBltRotated,
        kStretchBlt,
        kBltMatrix,
        kBltTrianglesTex,
        kBltMirror,
        kStretchBltMirror,
    };

    void Begin(Kind kind, const Color& color, int drawMode);
    void Source(const Image* src);
    // The operation's own clip.
    void Clip(const Rect& clipRect);
    // The words of a copy to a whole place and of a stretched copy.
    void Placed(const Image* src, int x, int y, const Rect& srcRect);
    void Stretched(const Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                   bool fastStretch);
    void End();

    DrawRecord* mRecord;
    const Image* mScreen;
    // Whether a tighter clip leaves the current operation's pixels inside it
    // as they were.
    bool mExactUnderClip = false;
    bool mReadsScreen = false;
    bool mHasClip = false;
    Rect mClip;
};

} // namespace Tandry
