/*
 * Copies a parsed value into a record's atomics in an order that lets ReadLive on another thread
 * retry instead of returning a cleared field.
 */
#include "util/ModValRecord.h"

#include "util/ModValKeptTexts.h"

namespace Tandry {

void ModValRecord::Apply(const ModValValue& value)
{
    switch (value.kind) {
    case ModValValue::kInt:
        intValue.store(value.intValue, std::memory_order_release);
        break;
    case ModValValue::kDouble:
        doubleValue.store(value.doubleValue, std::memory_order_release);
        break;
    case ModValValue::kString:
        // Copied into a kept text first, so the pointer outlives value.
        stringValue.store(ModValKeptTexts::Keep(value.stringValue), std::memory_order_release);
        break;
    // kNone stores nothing yet still sets state 1 and clears all three fields.
    case ModValValue::kNone:
        break;
    }
    filled.store(value.kind, std::memory_order_release);
    state.store(1, std::memory_order_release);
    if (value.kind != ModValValue::kInt)
        intValue.store(0, std::memory_order_release);
    if (value.kind != ModValValue::kDouble)
        doubleValue.store(0.0, std::memory_order_release);
    if (value.kind != ModValValue::kString)
        stringValue.store("", std::memory_order_release);
}

} // namespace Tandry
