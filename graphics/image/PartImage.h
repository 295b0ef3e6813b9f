// A destination that hands every drawing operation on to another image, cut
// to one part of it. A frame drawn only where it changed is drawn once through
// one for each changed part: the drawing context keeps the clip a whole frame
// has, so every drawer makes the very calls it makes in a whole frame (some
// choose what to draw by the clip), and only here are they cut to the part.
// Operations a drawing record cannot bound (lines, coverage spans, polygons)
// never reach a part: the widget manager draws a frame in parts only from
// complete records of every widget in it, and draws whole any frame that
// holds one. They are handed on as they are.
#pragma once

#include "graphics/image/Image.h"
#include "graphics/types/Rect.h"

namespace Tandry {

class PartImage : public Image {
public:
    PartImage(Image* target, const Rect& part);

    bool PolyFill3D(const Point* vertices, int count, const Rect* clipRect, const Color& color, int drawMode,
                    int tx, int ty, bool convex) override;
    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void ClearRect(const Rect& rect) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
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
    // The clip cut to the part; false when nothing of it is left.
    bool Cut(const Rect& clipRect, Rect* cut) const;

    Image* mTarget;
    Rect mPart;
};

} // namespace Tandry
