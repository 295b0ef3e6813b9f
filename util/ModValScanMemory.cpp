#include "util/ModValScanMemory.h"

#include "util/ModValEntry.h"
#include "util/ModValFiles.h"
#include "util/ModValParsers.h"
#include "util/ModValRegistry.h"
#include "util/ModValSourcePath.h"

#include <string>

namespace Tandry {

void ModValScanMemory()
{
    ModValFiles::Map& files = ModValFiles::FilesLocked();
    for (ModValEntry* entry : ModValRegistry::EntriesLocked()) {
        std::string path = entry->GetId();
        int line = 0;
        int sequence = 0;
        if (!ModValParseId(path, &line, &sequence))
            continue;
        // One use site per line: the later one (higher sequence) wins, whatever
        // order static initialisation joined them in.
        ModValLinesMap& lines = files[ModValSourcePath(path)].lines;
        const auto found = lines.find(line);
        if (found == lines.end() || found->second.second < sequence)
            lines[line] = {entry, sequence};
    }
}

} // namespace Tandry
