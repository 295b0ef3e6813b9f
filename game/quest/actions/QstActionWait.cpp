#include "game/quest/actions/QstActionWait.h"

namespace Tandry {

QstActionWait::~QstActionWait()
{
    delete endGroup;
}

void QstActionWait::Start()
{
    remaining = data->time;
}

void QstActionWait::Update(float dt)
{
    remaining -= dt;
    if (endGroup != nullptr) {
        endGroup->Update(dt);
        done = endGroup->done;
        return;
    }
    if (remaining > 0.0f)
        return;
    endGroup = maker(owner, data->endGroup.Name(), false, false);
    // A group that cannot be made does nothing, and is done.
    if (endGroup == nullptr) {
        done = true;
        return;
    }
    endGroup->Start();
    done = endGroup->done;
}

} // namespace Tandry
