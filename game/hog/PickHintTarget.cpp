#include "game/hog/PickHintTarget.h"

#include "resources/ini/GameIni.h"
#include "util/RandomGenerator.h"

#include <optional>
#include <vector>

namespace Tandry {

namespace {

std::optional<bool> gHintNoRandomRecord;

} // namespace

const TNotepad::TRecord* PickHintTarget(const TNotepad& notepad)
{
    if (!gHintNoRandomRecord)
        gHintNoRandomRecord = GetGameSettingInt("HintNoRandomRecord", "Game", -1, 0) != 0;
    std::vector<const TNotepad::TRecord*> candidates;
    for (const TNotepad::TRecord& record : notepad.GetRecords()) {
        if (record.count != 0 && record.shown)
            candidates.push_back(&record);
    }
    if (candidates.empty())
        return nullptr;
    if (*gHintNoRandomRecord)
        return candidates.front();
    return candidates[static_cast<size_t>(CrtRand()) % candidates.size()];
}

void ResetPickHintTarget()
{
    gHintNoRandomRecord.reset();
}

} // namespace Tandry
