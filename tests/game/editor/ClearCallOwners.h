// Reads the owners of the common controller's clear-all calls, in the order
// ResetLevels makes them, so tests can see which level controllers take part
// and in which order.
#pragma once

#include "game/profiles/GameControllerCommon.h"

#include <vector>

namespace EditorTest {

class ClearCallOwners : private Tandry::GameControllerCommon {
public:
    static std::vector<const void*> Of(Tandry::GameControllerCommon& common)
    {
        // A member of the base named through this class: readable here.
        const auto calls = &ClearCallOwners::mClearAllCalls;
        std::vector<const void*> owners;
        for (const auto& call : common.*calls)
            owners.push_back(call.owner);
        return owners;
    }
};

} // namespace EditorTest
