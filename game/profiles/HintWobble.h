// A slow drift of one of the hint compass's rings (or its needle): the
// turning speed eases towards a random target and back to rest, again and
// again. A HintState holds three; a used hint spins them up.
#pragma once

namespace Tandry {

class HintWobble {
public:
    // The acceleration each new random target starts with, radians/s².
    static constexpr float kAccel = 0.1f;

    // A first random target speed is drawn at once.
    explicit HintWobble(float theAmplitude);

    // A new random target speed in [-amplitude, amplitude], at kAccel.
    void Randomise();
    void Update(float dt);

    float accel = kAccel;
    float currentAccel = kAccel;
    // Random target speeds lie in [-amplitude, amplitude] radians/s.
    float amplitude = 0.0f;
    // Radians, in [0, 2π).
    float angle = 0.0f;
    float speed = 0.0f;
    float targetSpeed = 0.0f;
    // True: the speed eases towards targetSpeed; false: back to 0.
    bool toTarget = true;

private:
    void TurnOver();
};

} // namespace Tandry
