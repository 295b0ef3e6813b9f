// What one drawing sent to its destination, operation by operation: what
// each operation was asked (its kind, every parameter, and for a picture it
// reads, the picture's serial and how often its pixels had changed) and the
// pixels it could change. A drawer that draws the same thing twice makes the
// same record; where two records of one drawer differ, only the pixels that
// the differing operations could change can differ between the drawings.
#pragma once

#include "graphics/types/Rect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tandry {

class DrawRecord {
public:
    // Empty and whole: ready for a drawing to be recorded.
    void Start();
    // Something was drawn that the record does not hold: it cannot be
    // compared with any other.
    void MarkIncomplete() { mComplete = false; }
    // Recorded from its start, with nothing left out.
    bool Complete() const { return mComplete; }
    std::size_t Size() const { return mOperations.size(); }

    // One operation: its kind, its words, then what it could change
    // (bounds empty when nothing; ignored when unbounded) and whether a
    // tighter clip leaves the pixels it draws inside that clip as they were
    // (a whole-pixel copy or fill); an operation that steps across its
    // pixels from the first it draws is redrawn whole or not at all.
    void Begin(uint32_t kind);
    void Add(uint64_t word) { mWords.push_back(word); }
    void AddFloat(float value);
    void AddDouble(double value);
    void AddRect(const Rect& rect);
    void End(bool bounded, const Rect& bounds, bool exactUnderClip);

    // Adds to *parts what each operation that changed since last could
    // change: those outside a longest run of operations both records hold in
    // the same order, from either record (nothing when they are equal).
    // Operations that change nothing outside redrawn, an area the caller
    // draws again in any case, are left out of the comparison: whatever they
    // are, they only reach pixels drawn again. False when either record is
    // incomplete or holds an operation without bounds: then the whole must be
    // drawn again.
    bool ChangedSince(const DrawRecord& last, const Rect& redrawn, std::vector<Rect>* parts) const;
    bool ChangedSince(const DrawRecord& last, std::vector<Rect>* parts) const
    {
        return ChangedSince(last, Rect(), parts);
    }
    // Grows each part over every operation it cuts that a clip does not cut
    // exactly, so that such an operation is drawn whole or not at all. True
    // when a part grew.
    bool TakeInWhole(std::vector<Rect>* parts) const;

private:
    struct Operation {
        std::size_t first = 0;
        std::size_t count = 0;
        bool bounded = false;
        bool exactUnderClip = false;
        Rect bounds;
        // Of the words, to tell most differing operations apart at once.
        uint64_t hash = 0;
    };

    bool Same(std::size_t mine, const DrawRecord& other, std::size_t theirs) const;
    bool AnyUnbounded() const;
    // The operations, in order, that may change a pixel outside redrawn.
    std::vector<std::size_t> Reaching(const Rect& redrawn) const;
    // Adds the bounds of the listed operations not kept.
    void AddChanged(const std::vector<std::size_t>& listed, const std::vector<bool>& kept,
                    std::vector<Rect>* parts) const;
    // Of the listed operations, marks kept, between head and the two ends, a
    // longest run both records hold in the same order; the others there are
    // not kept.
    void KeepCommon(const DrawRecord& last, const std::vector<std::size_t>& mine,
                    const std::vector<std::size_t>& theirs, std::size_t head, std::size_t mineEnd,
                    std::size_t theirsEnd, std::vector<bool>* mineKept, std::vector<bool>* theirsKept) const;

    std::vector<Operation> mOperations;
    std::vector<uint64_t> mWords;
    bool mComplete = false;
};

} // namespace Tandry
