// The eased curve an item flies along into the inventory bar, at 500 pixels
// per second: it starts fast sideways and settles slowly into the bar.
#pragma once

namespace Tandry {

class FlyToPoolListener;

class QstFlyPath {
public:
    static constexpr float kPixelsPerSecond = 500.0f;

    // Places the path at the start, tells the listener and runs.
    void Start(FlyToPoolListener* pathListener, const float from[2], const float to[2]);
    // Moves along; on reaching the duration the point is the end and the
    // listener hears of the arrival.
    void Update(float dt);

    bool running = false;
    FlyToPoolListener* listener = nullptr;
    float current[2] = {0.0f, 0.0f};
    float start[2] = {0.0f, 0.0f};
    float end[2] = {0.0f, 0.0f};
    float duration = 0.0f;
    float elapsed = 0.0f;
    bool arrived = false;
};

} // namespace Tandry
