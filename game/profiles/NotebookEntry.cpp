/*
 * Turns a diary book's saved pages into one comma list and back. Spread 4, a new record and one
 * record "a" of 2 pages give "4,1,a,2".
 */
#include "game/profiles/NotebookEntry.h"

#include "platform/debug/DebugOutput.h"

#include <algorithm>

namespace Tandry {

std::string NotebookEntry::ToText() const
{
    std::string text = std::to_string(spread) + (newRecord ? ",1" : ",0");
    for (const NotebookRecord& record : records)
        text += "," + record.name + "," + std::to_string(record.pages);
    return text;
}

void NotebookEntry::Parse(StringTokenizer& tokens)
{
    tokens.NextInt(spread);
    int flag = 0;
    if (tokens.NextInt(flag))
        newRecord = flag == 1;
    std::string name;
    // Records are added after those the entry already holds, so a fresh entry reads only the
    // stored ones.
    while (tokens.Next(name)) {
        if (name.empty())
            continue;
        // The count starts at kMinPages, which stays when no count follows.
        NotebookRecord record{name, NotebookRecord::kMinPages};
        tokens.NextInt(record.pages);
        // The diary adds the counts up to find where a new record starts.
        const int stored = record.pages;
        // A stored 0 reads as 1 and 1500 as 1000.
        record.pages = std::clamp(stored, NotebookRecord::kMinPages, NotebookRecord::kMaxPages);
        if (record.pages != stored)
            Platform::OutputDebugText("Notebook record \"" + name + "\": page count " + std::to_string(stored) +
                                      " out of range, read as " + std::to_string(record.pages) + "\n");
        records.push_back(std::move(record));
    }
}

} // namespace Tandry
