/*
 * Builds the triangle mesh of a distorted picture. A 6 x 6 grid of points spans the target
 * rectangle. Each point is moved into screen coordinates and displaced along a sine (x) or cosine
 * (y) wave, whose length is the screen's size per record column or row and whose phase is the
 * record's time over its speed. The point is then moved back. Finally each of the 25 cells is
 * split into two triangles.
 */
#include "game/quest/layers/QstDistortion.h"

#include "graphics/types/Rect.h"

#include <cmath>
#include <cstdint>

namespace Tandry {

namespace {

constexpr int kCells = 5;

// The wave length in pixels: the screen's size in whole cells of the record.
// 0 when the record has none, which leaves that axis still.
float WaveCell(int32_t size, int32_t count)
{
    // Integer division in 64 bits: a 1024-pixel screen and 10 columns give 102.
    return count != 0 ? static_cast<float>(static_cast<int64_t>(size) / count) : 0.0f;
}

// One coordinate of a grid point, on the screen: its wave offset (x on a
// sine, y on a cosine), except on the screen's two edges.
float Displaced(float screen, int32_t size, float cell, float phase, float amplitude, float (*wave)(float))
{
    // Points on the screen's edges stay put, so the picture still meets those edges. A zero cell
    // leaves the whole axis still.
    if (cell == 0.0f || screen == 0.0f || screen == static_cast<float>(size))
        return screen;
    // With a cell of 102, phase 0 and amplitude 2, x = 204 moves by sin(2) * 2, about 1.82.
    return screen + wave(screen / cell + phase) * amplitude;
}

float Sine(float value)
{
    return std::sin(value);
}

float Cosine(float value)
{
    return std::cos(value);
}

} // namespace

DistortedMesh BuildDistortedMesh(const Rect& rect, const QstDistortion& distortion, float transX, float transY,
                                 uint32_t color)
{
    const float cellX = WaveCell(distortion.width, distortion.columns);
    const float cellY = WaveCell(distortion.height, distortion.rows);
    // A speed of 0 freezes the phase instead of dividing by zero.
    const float phase = distortion.speed != 0.0f ? distortion.time / distortion.speed : 0.0f;
    TriVertex grid[kCells + 1][kCells + 1];
    for (int row = 0; row <= kCells; ++row) {
        for (int column = 0; column <= kCells; ++column) {
            TriVertex& point = grid[row][column];
            const float x = static_cast<float>(rect.x) +
                            static_cast<float>(rect.width) * static_cast<float>(column) / kCells;
            const float y = static_cast<float>(rect.y) +
                            static_cast<float>(rect.height) * static_cast<float>(row) / kCells;
            point.x = Displaced(x + transX, distortion.width, cellX, phase, distortion.amplitude, Sine) - transX;
            point.y = Displaced(y + transY, distortion.height, cellY, phase, distortion.amplitude, Cosine) - transY;
            // Texture coordinates follow the undistorted grid, so the whole picture maps from 0 to
            // 1 whatever the displacement.
            point.u = static_cast<float>(column) / kCells;
            point.v = static_cast<float>(row) / kCells;
            point.color = color;
        }
    }
    DistortedMesh mesh;
    int triangle = 0;
    for (int row = 0; row < kCells; ++row) {
        for (int column = 0; column < kCells; ++column) {
            const TriVertex& topLeft = grid[row][column];
            const TriVertex& topRight = grid[row][column + 1];
            const TriVertex& bottomLeft = grid[row + 1][column];
            const TriVertex& bottomRight = grid[row + 1][column + 1];
            // The two triangles of a cell share its top-right and bottom-left corners. The running
            // index fills all 50 slots, one pair per cell.
            TriVertex(&first)[3] = mesh[static_cast<size_t>(triangle++)];
            first[0] = topLeft;
            first[1] = topRight;
            first[2] = bottomLeft;
            TriVertex(&second)[3] = mesh[static_cast<size_t>(triangle++)];
            second[0] = topRight;
            second[1] = bottomRight;
            second[2] = bottomLeft;
        }
    }
    return mesh;
}

} // namespace Tandry
