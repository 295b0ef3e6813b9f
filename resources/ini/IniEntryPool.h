// Where an IniDocument keeps its entries: in blocks of many at a time, so that
// reading a file does not allocate once per key or comment, and with the
// entries given back reused before a new block is taken. An entry keeps its
// address for as long as it is in use, which the document's cursors and key
// index rely on.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace Tandry {

template <typename Entry>
class IniEntryPool {
public:
    // A default-made entry.
    Entry* Take()
    {
        if (!mFree.empty()) {
            Entry* entry = mFree.back();
            mFree.pop_back();
            return entry;
        }
        if (mBlocks.empty() || mUsedInBlock == kBlockSize) {
            mBlocks.push_back(std::make_unique<Entry[]>(kBlockSize));
            mUsedInBlock = 0;
        }
        return &mBlocks.back()[mUsedInBlock++];
    }

    // The entry goes back to its default, freeing what it held.
    void Give(Entry* entry)
    {
        Entry blank;
        std::swap(*entry, blank);
        mFree.push_back(entry);
    }

    void Clear()
    {
        mBlocks.clear();
        mFree.clear();
        mUsedInBlock = 0;
    }

private:
    // Small enough that the blocks of a freed document go back to the
    // allocator's lists for the next one instead of to the system.
    static constexpr size_t kBlockSize = 64;

    std::vector<std::unique_ptr<Entry[]>> mBlocks;
    std::vector<Entry*> mFree;
    size_t mUsedInBlock = 0;
};

} // namespace Tandry
