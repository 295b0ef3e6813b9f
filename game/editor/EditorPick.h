// What the scene editor's selection panel can pick: something that one or
// two field layers show, known by an identity (0: nothing). The words the
// panel does not read are kept for its host. Copied by value; a cleared
// record picks nothing.
#pragma once

#include <cstdint>

namespace Tandry {

class QstFieldLayer;

struct EditorPick {
    // A pointer may serve as identity.
    std::uintptr_t identity = 0;
    uint32_t second = 0;
    QstFieldLayer* firstLayer = nullptr;
    QstFieldLayer* secondLayer = nullptr;
    uint32_t fifth = 0;
    uint32_t sixth = 0;
};

} // namespace Tandry
