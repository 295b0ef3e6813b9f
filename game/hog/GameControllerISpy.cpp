/*
 * Holds the process-wide controller in a unique_ptr that is created on first access and can be
 * reset for tests. StoreAll asks every level it holds to store its state.
 */
#include "game/hog/GameControllerISpy.h"

#include <memory>

namespace Tandry {

namespace {

std::unique_ptr<GameControllerISpy>& Instance()
{
    static std::unique_ptr<GameControllerISpy> controller;
    return controller;
}

} // namespace

void GameControllerISpy::StoreAll()
{
    for (auto& [name, level] : mLevels)
        level->StoreState();
}

GameControllerISpy& GetGameControllerISpy()
{
    std::unique_ptr<GameControllerISpy>& controller = Instance();
    if (controller == nullptr)
        controller = std::make_unique<GameControllerISpy>();
    return *controller;
}

void ResetGameControllerISpy()
{
    Instance().reset();
}

} // namespace Tandry
