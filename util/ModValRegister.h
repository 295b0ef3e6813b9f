// Switching a tunable constant from its compiled value to a live record: on
// its first use, or when a reparse reaches a constant not used yet.
#pragma once

namespace Tandry {

class ModValEntry;
class ModValRecord;

// Marks the entry's source file for re-reading and switches the entry to a
// record (state 0, so it still reads its compiled value). An entry already
// switched keeps its record.
ModValRecord* ModValRegister(ModValEntry& entry);
// The same with ModValRegistry::Mutex() already held.
ModValRecord* ModValRegisterLocked(ModValEntry& entry);
// Points the entry at a new record of state 0. Caller holds ModValRegistry::Mutex().
ModValRecord* ModValPatchSlot(ModValEntry& entry);

} // namespace Tandry
