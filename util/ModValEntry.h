// One use site of a marked tunable constant: its id text (source path, line,
// a comma and a sequence number) and its live record, null until its first
// use. A use site's entry joins ModValRegistry when it is built, which for the
// macros' entries is during static initialisation.
#pragma once

#include <atomic>
#include <cstdint>

namespace Tandry {

class ModValRecord;

class ModValEntry {
public:
    // Joins the registry. id must outlive the entry.
    explicit ModValEntry(const char* id);
    ModValEntry(const ModValEntry&) = delete;
    ModValEntry& operator=(const ModValEntry&) = delete;

    const char* GetId() const { return mId; }

    // What a read gives: nothing switched yet (the read switches it), the
    // compiled value, or the live value. Kept beside the record's own state
    // so that a read is a load and a branch or two.
    enum Mode : int { kUnswitched = 0, kCompiled = 1, kLive = 2 };

    // Turns the record's value into the bits of the type the use site reads.
    using Convert = uint64_t (*)(const ModValRecord& record);

    int Mode() const { return static_cast<int>(word.load(std::memory_order_acquire) >> 32); }
    // Sets the mode and the live value (the bits of the site's type). Caller
    // holds ModValRegistry::Mutex().
    void Set(int mode, uint64_t value)
    {
        live.store(value, std::memory_order_release);
        const uint32_t low = mode == kLive ? static_cast<uint32_t>(value) : 0;
        word.store(uint64_t{static_cast<uint32_t>(mode)} << 32 | low, std::memory_order_release);
    }

    std::atomic<ModValRecord*> record{nullptr};
    // The mode in the high half and, once live, the live value's low 32 bits
    // in the low half (0 before): a type of 32 bits or less reads both with
    // one load.
    std::atomic<uint64_t> word{uint64_t{kUnswitched} << 32};
    // The record's value already converted to the site's type, written
    // before the mode turns kLive and as one word, so a reader sees the old
    // value or the new one.
    std::atomic<uint64_t> live{0};
    // Set by the first read, which knows the type; null until then. Only
    // touched with ModValRegistry::Mutex() held.
    Convert convert = nullptr;

private:
    const char* mId;
};

} // namespace Tandry
