/*
 * Holds each recorded operation as a run of 64-bit words in one shared vector, with an Operation
 * entry that gives its first word, its word count, its bounds, its flags and a hash of its words.
 * Start clears the record. Each operation then needs Begin, any number of Add calls and End, in
 * that order, because End closes whatever operation was begun last. ChangedSince compares two
 * complete records: it leaves out operations inside the redrawn area, pairs equal operations from
 * both ends and then by a longest common run in the middle, and reports the bounds of those left
 * unpaired. TakeInWhole then widens those areas so that no inexact operation is cut.
 */
#include "graphics/image/DrawRecord.h"

#include <algorithm>
#include <bit>

namespace Tandry {

void DrawRecord::Start()
{
    mOperations.clear();
    mWords.clear();
    // A record that was never started stays incomplete, since mComplete starts false.
    mComplete = true;
}

void DrawRecord::Begin(uint32_t kind)
{
    Operation operation;
    // The kind word is the operation's first word, so it counts in the hash, in count and in Same.
    operation.first = mWords.size();
    mOperations.push_back(operation);
    mWords.push_back(kind);
}

void DrawRecord::AddFloat(float value)
{
    // bit_cast keeps the exact bits, so 0.0f and -0.0f differ, and two NaNs match only when their
    // bits match.
    Add(std::bit_cast<uint32_t>(value));
}

void DrawRecord::AddDouble(double value)
{
    Add(std::bit_cast<uint64_t>(value));
}

void DrawRecord::AddRect(const Rect& rect)
{
    // x goes in the high half and y in the low half, each as its 32-bit pattern, so negative
    // values do not spill over; x = -1, y = 2 gives 0xFFFFFFFF00000002.
    Add((static_cast<uint64_t>(static_cast<uint32_t>(rect.x)) << 32) | static_cast<uint32_t>(rect.y));
    Add((static_cast<uint64_t>(static_cast<uint32_t>(rect.width)) << 32) | static_cast<uint32_t>(rect.height));
}

void DrawRecord::End(bool bounded, const Rect& bounds, bool exactUnderClip)
{
    Operation& operation = mOperations.back();
    // The count includes the kind word pushed by Begin.
    operation.count = mWords.size() - operation.first;
    operation.bounded = bounded;
    operation.exactUnderClip = exactUnderClip;
    operation.bounds = bounds;
    // FNV-1a over the words.
    uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = operation.first; i < mWords.size(); ++i)
        hash = (hash ^ mWords[i]) * 1099511628211ull;
    operation.hash = hash;
}

bool DrawRecord::Same(std::size_t mine, const DrawRecord& other, std::size_t theirs) const
{
    const Operation& a = mOperations[mine];
    const Operation& b = other.mOperations[theirs];
    // Hash and count reject most differing pairs at once, but equal hashes can collide, so the
    // words are still compared one by one; equal counts keep std::equal inside other's words.
    return a.hash == b.hash && a.count == b.count && std::equal(mWords.begin() + static_cast<std::ptrdiff_t>(a.first),
                                            mWords.begin() + static_cast<std::ptrdiff_t>(a.first + a.count),
                                            other.mWords.begin() + static_cast<std::ptrdiff_t>(b.first));
}

bool DrawRecord::AnyUnbounded() const
{
    return std::any_of(mOperations.begin(), mOperations.end(), [](const Operation& o) { return !o.bounded; });
}

std::vector<std::size_t> DrawRecord::Reaching(const Rect& redrawn) const
{
    std::vector<std::size_t> reaching;
    reaching.reserve(mOperations.size());
    // With an empty redrawn, no operation is left out for lying inside it.
    const bool anyRedrawn = redrawn.width > 0 && redrawn.height > 0;
    for (std::size_t i = 0; i < mOperations.size(); ++i) {
        const Rect& bounds = mOperations[i].bounds;
        // An operation that can change nothing reaches no pixel, so it is neither compared nor
        // reported.
        if (bounds.width <= 0 || bounds.height <= 0)
            continue;
        // Bounds wholly inside redrawn are skipped: bounds (10,10,5,5) in redrawn (0,0,100,100) is
        // dropped, while (95,10,10,5) crosses the edge and stays.
        if (anyRedrawn && Rect::Intersection(bounds, redrawn) == bounds)
            continue;
        reaching.push_back(i);
    }
    return reaching;
}

void DrawRecord::AddChanged(const std::vector<std::size_t>& listed, const std::vector<bool>& kept,
                            std::vector<Rect>* parts) const
{
    for (std::size_t i = 0; i < listed.size(); ++i) {
        // Only unpaired operations add their bounds, and parts is appended to, never cleared.
        if (!kept[i])
            parts->push_back(mOperations[listed[i]].bounds);
    }
}

bool DrawRecord::TakeInWhole(std::vector<Rect>* parts) const
{
    bool grew = false;
    for (const Operation& operation : mOperations) {
        const Rect& bounds = operation.bounds;
        // Exact operations may be cut freely, and empty ones reach nothing.
        if (operation.exactUnderClip || bounds.width <= 0 || bounds.height <= 0)
            continue;
        for (Rect& part : *parts) {
            const Rect inside = Rect::Intersection(part, bounds);
            // A part that misses the operation or already holds all of it is left alone. Part
            // (0,0,10,10) against bounds (5,5,10,10) meets it in (5,5,5,5), so the part grows to
            // (0,0,15,15).
            if (inside.width <= 0 || inside.height <= 0 || inside == bounds)
                continue;
            part = Rect::Union(part, bounds);
            grew = true;
        }
    }
    // A part grown late in the loop is not checked again against operations already passed, so a
    // true result means another call may find more to take in.
    return grew;
}

bool DrawRecord::ChangedSince(const DrawRecord& last, const Rect& redrawn, std::vector<Rect>* parts) const
{
    // An operation without bounds may also draw differently under a tighter
    // clip (a clipped line is stepped from its new ends), so even an
    // unchanged one is not redrawn in part.
    if (!mComplete || !last.mComplete || AnyUnbounded() || last.AnyUnbounded())
        return false;
    // A pixel outside redrawn is drawn by these alone, in both drawings.
    const std::vector<std::size_t> mine = Reaching(redrawn);
    const std::vector<std::size_t> theirs = last.Reaching(redrawn);
    // head counts the pairs of equal operations taken from the front.
    std::size_t head = 0;
    while (head < mine.size() && head < theirs.size() && Same(mine[head], last, theirs[head]))
        ++head;
    std::size_t tail = 0;
    // tail counts only what head has not already taken, so the two ends never overlap: with 5
    // operations against 4 and head 4, tail stays 0.
    while (tail < mine.size() - head && tail < theirs.size() - head &&
           Same(mine[mine.size() - 1 - tail], last, theirs[theirs.size() - 1 - tail]))
        ++tail;
    // Between the two ends, the longest run of operations the records share
    // in order stays; the rest changed. A pixel no changed operation reaches
    // is then drawn by the same operations in the same order in both.
    std::vector<bool> mineKept(mine.size(), true);
    std::vector<bool> theirsKept(theirs.size(), true);
    // Only the middle is marked here; entries in the head and tail keep their initial true.
    KeepCommon(last, mine, theirs, head, mine.size() - tail, theirs.size() - tail, &mineKept, &theirsKept);
    AddChanged(mine, mineKept, parts);
    last.AddChanged(theirs, theirsKept, parts);
    return true;
}

void DrawRecord::KeepCommon(const DrawRecord& last, const std::vector<std::size_t>& mine,
                            const std::vector<std::size_t>& theirs, std::size_t head, std::size_t mineEnd,
                            std::size_t theirsEnd, std::vector<bool>* mineKept, std::vector<bool>* theirsKept) const
{
    const std::size_t rows = mineEnd - head;
    const std::size_t columns = theirsEnd - head;
    for (std::size_t i = head; i < mineEnd; ++i)
        (*mineKept)[i] = false;
    for (std::size_t j = head; j < theirsEnd; ++j)
        (*theirsKept)[j] = false;
    // Past this the table costs more than drawing the middle again.
    constexpr std::size_t kLargestTable = std::size_t{1} << 18;
    // The limit is 262144 cells: a middle of 600 by 500 operations needs 300000, so the whole
    // middle counts as changed.
    if (rows == 0 || columns == 0 || rows * columns > kLargestTable)
        return;
    const auto same = [&](std::size_t i, std::size_t j) { return Same(mine[head + i], last, theirs[head + j]); };
    // common[i][j]: the longest common run of mine[head + i ..] and theirs[head + j ..].
    std::vector<uint32_t> common((rows + 1) * (columns + 1), 0);
    const auto at = [columns](std::size_t i, std::size_t j) { return i * (columns + 1) + j; };
    // The table is filled from the bottom right, so each cell's neighbours below and to the right
    // are ready before it.
    for (std::size_t i = rows; i-- > 0;) {
        for (std::size_t j = columns; j-- > 0;) {
            common[at(i, j)] = same(i, j) ? common[at(i + 1, j + 1)] + 1
                                          : std::max(common[at(i + 1, j)], common[at(i, j + 1)]);
        }
    }
    std::size_t i = 0;
    std::size_t j = 0;
    // A match is taken; otherwise the walk skips whichever side keeps the longer common run, and a
    // tie skips an operation of mine.
    while (i < rows && j < columns) {
        if (same(i, j)) {
            (*mineKept)[head + i++] = true;
            (*theirsKept)[head + j++] = true;
        } else if (common[at(i + 1, j)] >= common[at(i, j + 1)]) {
            ++i;
        } else {
            ++j;
        }
    }
}

} // namespace Tandry
