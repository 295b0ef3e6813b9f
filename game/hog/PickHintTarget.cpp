/*
 * Gathers pointers to the notepad records that are shown with a nonzero count, then returns either
 * a random one or the first. The choice depends on a setting that is cached on first use.
 */
#include "game/hog/PickHintTarget.h"

#include "resources/ini/GameIni.h"
#include "util/RandomGenerator.h"
#include "util/ReadOnce.h"

#include <vector>

namespace Tandry {

namespace {

ReadOnce<bool> gHintNoRandomRecord;

} // namespace

const TNotepad::TRecord* PickHintTarget(const TNotepad& notepad)
{
    const bool firstAlways =
        gHintNoRandomRecord.Get([] { return GetGameSettingInt("HintNoRandomRecord", "Game", -1, 0) != 0; });
    std::vector<const TNotepad::TRecord*> candidates;
    for (const TNotepad::TRecord& record : notepad.GetRecords()) {
        // Any nonzero count qualifies, not only positive ones.
        if (record.count != 0 && record.shown)
            candidates.push_back(&record);
    }
    if (candidates.empty())
        return nullptr;
    if (firstAlways)
        return candidates.front();
    // With three candidates and CrtRand() returning 7, index 1 is picked.
    return candidates[static_cast<size_t>(CrtRand()) % candidates.size()];
}

void ResetPickHintTarget()
{
    gHintNoRandomRecord.Reset();
}

} // namespace Tandry
