/*
 * Shared record handling for scenarios: a list that owns one LevelInfo per level, a linear lookup
 * by name, and marking a level done, which writes the record and saves the current profile at
 * once.
 */
#include "game/profiles/ScenarioBase.h"

#include "game/profiles/ProfileManager.h"
#include "platform/debug/DebugOutput.h"

namespace Tandry {

void ScenarioBase::Clear()
{
    mRecords.clear();
}

void ScenarioBase::Reload()
{
    // Clear is virtual, so a derived Clear also empties its own containers.
    Clear();
}

void ScenarioBase::Play(const std::string& levelName)
{
    StartLevel(levelName);
}

void ScenarioBase::MarkLevelDone(const std::string& levelName)
{
    MarkRecordDone(levelName);
}

LevelInfo* ScenarioBase::FindLevelInfo(const std::string& levelName) const
{
    for (const std::unique_ptr<LevelInfo>& record : mRecords)
        if (record->levelName == levelName)
            return record.get();
    return nullptr;
}

LevelInfo* ScenarioBase::MarkRecordDone(const std::string& levelName)
{
    LevelInfo* record = FindLevelInfo(levelName);
    if (record == nullptr) {
        // Only levels started through StartLevel have a record to mark.
        Platform::OutputDebugStringA(("Scenario: no record of level \"" + levelName + "\" to mark done\n").c_str());
        return nullptr;
    }
    record->done = true;
    // The record is written before the profile is saved, so the saved file holds the done flag.
    record->SaveToProfile();
    GetProfileManager().SaveCurrentProfile();
    return record;
}

} // namespace Tandry
