// The saved pages of one diary book: its records in the order they were
// added, the spread it was open at and whether a record is new. The diary fills
// it; PlayerInfo keeps one per book and stores it as one profile value.
#pragma once

#include "game/profiles/StringTokenizer.h"

#include <string>
#include <vector>

namespace Tandry {

struct NotebookRecord {
    // More pages than any record of a diary fills: the diary stops a record
    // there, and a stored count beyond it is read as this.
    static constexpr int kMaxPages = 1000;
    // The diary gives every record a page at least, so the counts of the
    // records before a new one add up to the page it starts on.
    static constexpr int kMinPages = 1;

    std::string name;
    // How many pages the record fills in the diary.
    int pages = 0;
};

struct NotebookEntry {
    std::vector<NotebookRecord> records;
    // The spread the diary opens at: the index of its left page.
    int spread = 0;
    bool newRecord = false;

    // "spread,flag" then ",name,pages" for every record.
    std::string ToText() const;
    // Reads what ToText writes: the spread, the flag (true only for the number
    // 1), then name and page-count pairs, skipping empty names. A token that is
    // not a number leaves the spread or the flag as it was; a name without a
    // page count, or with one that is not a number, gets kMinPages. A page
    // count below kMinPages or above kMaxPages is read as the nearest of the
    // two, with a debug line.
    void Parse(StringTokenizer& tokens);
};

} // namespace Tandry
