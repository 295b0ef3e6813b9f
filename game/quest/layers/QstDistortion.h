// A scene's wavy distortion: when a scene file asks for it, every image and
// animation layer of the scene is drawn as a mesh of 5 x 5 cells whose grid
// points sway on sine waves over the screen. The scene creates the record at
// load and advances its time; the layers read it.
#pragma once

#include "graphics/types/TriVertex.h"

#include <array>
#include <cstdint>

namespace Tandry {

struct Rect;

class QstDistortion {
public:
    // The screen's size.
    QstDistortion(int32_t screenWidth, int32_t screenHeight) : width(screenWidth), height(screenHeight) {}

    // Seconds.
    float time = 0.0f;
    int32_t width = 0;
    int32_t height = 0;
    int32_t columns = 10;
    int32_t rows = 10;
    float speed = 1.0f;
    float amplitude = 2.0f;
};

// 5 x 5 cells, two triangles each.
inline constexpr int kDistortedMeshTriangles = 50;
using DistortedMesh = std::array<TriVertex[3], kDistortedMeshTriangles>;

// The triangles that draw a picture into rect (context coordinates) under
// the distortion, with the context's translation (transX, transY) and the
// colour of every vertex. Grid points are displaced in screen coordinates;
// points on the screen's edges stay on them.
DistortedMesh BuildDistortedMesh(const Rect& rect, const QstDistortion& distortion, float transX, float transY,
                                 uint32_t color);

} // namespace Tandry
