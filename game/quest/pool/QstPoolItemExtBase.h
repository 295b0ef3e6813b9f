// A picture drawn above the whole game screen by the pool's overlay: the
// item in the hand or an item flying into the bar. The overlay deletes it
// in the update after it says it is done.
#pragma once

namespace Tandry {

class Graphics;

class QstPoolItemExtBase {
public:
    virtual ~QstPoolItemExtBase() = default;
    virtual void Draw(Graphics* g) = 0;
    virtual void Update(float dt) = 0;

    bool done = false;
};

} // namespace Tandry
