/*
 * Destruction unlinks the process unless the list set removed before deleting it.
 */
#include "game/animation/Process.h"

#include "game/animation/ProcessList.h"

Process::~Process()
{
    if (!removed)
        Tandry::UnlinkProcess(this);
}
