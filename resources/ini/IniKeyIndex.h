// The key names of one section of an IniDocument, for lookups without regard
// to ASCII case: a small open-addressed table of pointers to the entries,
// which stay where their owner put them, so a key costs no allocation of its
// own and a lookup stays constant however many keys the section holds.
#pragma once

#include "resources/ini/IniCaseCompare.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tandry {

// Entry needs a `key` string member.
template <typename Char, typename Entry>
class IniKeyIndex {
public:
    using String = std::basic_string<Char>;

    Entry* Find(const String& name) const
    {
        if (mSlots.empty())
            return nullptr;
        const uint32_t hash = Hash(name);
        for (size_t i = hash & mMask;; i = (i + 1) & mMask) {
            const Slot& slot = mSlots[i];
            if (!slot.entry)
                return nullptr;
            if (slot.hash == hash && AsciiCaseEqual(slot.entry->key, name))
                return slot.entry;
        }
    }

    // Adds the entry under its own name unless a key of that name is there
    // already; answers whether it was added.
    bool Add(Entry* entry)
    {
        if ((mCount + 1) * 4 > mSlots.size() * 3)
            Grow();
        const uint32_t hash = Hash(entry->key);
        size_t i = hash & mMask;
        for (;; i = (i + 1) & mMask) {
            const Slot& slot = mSlots[i];
            if (!slot.entry)
                break;
            if (slot.hash == hash && AsciiCaseEqual(slot.entry->key, entry->key))
                return false;
        }
        mSlots[i] = {hash, entry};
        ++mCount;
        return true;
    }

    // Takes out exactly this entry, if the index holds it.
    void Remove(const Entry* entry)
    {
        if (mSlots.empty())
            return;
        size_t i = Hash(entry->key) & mMask;
        for (;; i = (i + 1) & mMask) {
            if (!mSlots[i].entry)
                return;
            if (mSlots[i].entry == entry)
                break;
        }
        // Shifts back the entries of the run after the hole that could not
        // stand where they stand without it, so no probe stops early.
        for (size_t j = (i + 1) & mMask; mSlots[j].entry; j = (j + 1) & mMask) {
            const size_t home = mSlots[j].hash & mMask;
            if (((j - home) & mMask) >= ((j - i) & mMask)) {
                mSlots[i] = mSlots[j];
                i = j;
            }
        }
        mSlots[i] = Slot();
        --mCount;
    }

    void Clear()
    {
        mSlots.clear();
        mMask = 0;
        mCount = 0;
    }

private:
    struct Slot {
        uint32_t hash = 0;
        Entry* entry = nullptr;
    };

    // FNV-1a over the folded code units.
    static uint32_t Hash(const String& name)
    {
        using Unit = std::make_unsigned_t<Char>;
        uint64_t h = 0xCBF29CE484222325ull;
        for (const Char c : name)
            h = (h ^ uint64_t(Unit(AsciiLower(c)))) * 0x100000001B3ull;
        return uint32_t(h ^ (h >> 32));
    }

    void Grow()
    {
        std::vector<Slot> old = std::move(mSlots);
        mSlots.assign(old.empty() ? 16 : old.size() * 2, Slot());
        mMask = mSlots.size() - 1;
        for (const Slot& slot : old) {
            if (!slot.entry)
                continue;
            size_t i = slot.hash & mMask;
            while (mSlots[i].entry)
                i = (i + 1) & mMask;
            mSlots[i] = slot;
        }
    }

    std::vector<Slot> mSlots;  // a power of two long, at most three quarters full
    size_t mMask = 0;
    size_t mCount = 0;
};

} // namespace Tandry
