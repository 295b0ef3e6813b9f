// A destination that draws nothing and notes where drawing would land: the
// union of the pixels every operation sent to it could change, in its own
// coordinates and before any clip. A drawer runs its drawing onto one to
// learn, without touching the screen, which part of the screen a frame can
// change. Operations whose extent it does not work out mark it unbounded.
#pragma once

#include "graphics/image/Image.h"
#include "graphics/types/Rect.h"

namespace Tandry {

class DrawBoundsImage : public Image {
public:
    DrawBoundsImage(int width, int height);

    // Nothing drawn yet, or unbounded: see the queries below.
    bool Empty() const { return !mAny && !mUnbounded; }
    bool Unbounded() const { return mUnbounded; }
    // The union of what was drawn; meaningful when neither empty nor unbounded.
    const Rect& Bounds() const { return mBounds; }
    void Reset();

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

protected:
    // What the latest operation could change, for a destination that keeps
    // each operation apart: unbounded, or the union of its boxes (empty
    // when it could change nothing).
    void StartOperation();
    bool OperationUnbounded() const { return mOperationUnbounded; }
    const Rect& OperationBounds() const { return mOperationBounds; }

private:
    void Add(const Rect& r);
    void MarkUnbounded();
    // The whole pixels a float box from (left, top) to (right, bottom) can reach.
    void AddFloatBox(double left, double top, double right, double bottom);

    Rect mBounds;
    bool mAny = false;
    bool mUnbounded = false;
    Rect mOperationBounds;
    bool mOperationUnbounded = false;
};

} // namespace Tandry
