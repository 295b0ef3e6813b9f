// Told by a flight path when it starts and when it reaches its end.
#pragma once

namespace Tandry {

class FlyToPoolListener {
public:
    virtual ~FlyToPoolListener() = default;
    virtual void OnStart() = 0;
    virtual void OnArrive() = 0;
};

} // namespace Tandry
