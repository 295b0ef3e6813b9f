/*
 * Both values live in one heap object built on first use and never destroyed, so returned
 * references never dangle.
 */
#include "util/ModValFiles.h"

namespace Tandry {

namespace {

struct State {
    ModValFiles::Map files;
    int64_t lastChangeTime = 0;
};

State& GetState()
{
    static State* state = new State;
    return *state;
}

} // namespace

ModValFiles::Map& ModValFiles::FilesLocked()
{
    return GetState().files;
}

int64_t& ModValFiles::LastChangeTimeLocked()
{
    return GetState().lastChangeTime;
}

} // namespace Tandry
