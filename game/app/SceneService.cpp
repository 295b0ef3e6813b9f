/*
 * Keeps the one registered service in a function-local static, which is null until set, whatever
 * order the globals start in.
 */
#include "game/app/SceneService.h"

namespace Tandry {

namespace {

SceneService*& Registered()
{
    static SceneService* service = nullptr;
    return service;
}

} // namespace

void SetSceneService(SceneService* service)
{
    Registered() = service;
}

SceneService* GetSceneService()
{
    return Registered();
}

} // namespace Tandry
