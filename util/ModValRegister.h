// Switching a tunable constant from its compiled value to a live record: on
// its first use, or when a reparse reaches a constant not used yet.
#pragma once

#include "util/ModValEntry.h"

namespace Tandry {

class ModValRecord;
struct ModValValue;

// Marks the entry's source file for re-reading and switches the entry to a
// record (state 0, so it still reads its compiled value). An entry already
// switched keeps its record.
ModValRecord* ModValRegister(ModValEntry& entry);
// The same with ModValRegistry::Mutex() already held.
ModValRecord* ModValRegisterLocked(ModValEntry& entry);
// Points the entry at a new record of state 0. Caller holds ModValRegistry::Mutex().
ModValRecord* ModValPatchSlot(ModValEntry& entry);

// A use site's first read: keeps how its type reads a value, switches the
// entry to a record and, when a reparse already set that record's value,
// makes the entry live. Returns the entry's mode.
int ModValSwitch(ModValEntry& entry, ModValEntry::Convert convert);
// Applies a parsed value to the entry's record (switching it first) and,
// once its reading type is known, makes the entry live with the value.
// Caller holds ModValRegistry::Mutex().
void ModValApplyLocked(ModValEntry& entry, const ModValValue& value);

} // namespace Tandry
