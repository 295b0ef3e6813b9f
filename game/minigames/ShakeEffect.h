// A small jitter: an offset that runs towards a random target, drawn anew
// after a random interval. The door lock shakes its hairpin with it.
#pragma once

namespace Tandry {

class ShakeEffect {
public:
    ShakeEffect(int amplitudeX, int amplitudeY, float shortestInterval, float longestInterval, float speed);

    // The offsets move towards the targets at speed; when the timer runs
    // out, new targets in -amplitude .. amplitude - 1 and a new interval.
    void Update(float dt);
    // Offsets and timer back to 0 (the targets stay).
    void Stop();

    int amplitudeX;
    int amplitudeY;
    float shortestInterval;
    float longestInterval;
    float speed;
    int targetX = 0;
    int targetY = 0;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float timer = 0.0f;
};

} // namespace Tandry
