// One item the chain must be threaded through, in order, with the chain
// that hangs from its fixed point while it is the next to click.
#pragma once

#include <string>

namespace Tandry {

class ChainLayer;
class QstFieldLayer;

struct ChainTarget {
    std::string item;
    // Both owned by the field: the chain through its field layer.
    ChainLayer* layer = nullptr;
    QstFieldLayer* holder = nullptr;
};

} // namespace Tandry
