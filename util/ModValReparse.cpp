/*
 * ModValReparse takes the registry mutex and lets ReparseLocked re-read every scanned source file
 * and apply the values found on its known use-site lines. Any error or warning box is shown only
 * after the lock is released. On the first call the last change time is 0, so it is seeded from
 * the program file's write time, and ModValScanMemory files each use site under its source line.
 * The result is true only when some file is newer than the latest time seen and every file was
 * read and parsed.
 */
#include "util/ModValReparse.h"

#include "platform/Platform.h"
#include "platform/fs/ReadWholeFile.h"
#include "util/GetFileWriteTime.h"
#include "util/ModValEntry.h"
#include "util/ModValFiles.h"
#include "util/ModValRecord.h"
#include "util/ModValRegister.h"
#include "util/ModValRegistry.h"
#include "util/ModValScanMemory.h"
#include "util/ModValSourceLines.h"
#include "util/ModValSourceScanner.h"

#include <mutex>
#include <optional>
#include <string>

namespace Tandry {

namespace {

struct Box {
    std::string text;
    std::string caption;
    uint32_t flags;
};

// The reparse under the lock; the box it asks for is shown after the lock is
// released, so a first use on another thread never waits for the developer.
bool ReparseLocked(std::optional<Box>& box)
{
    // A reference, so raising it below updates the shared time that ModValResetForTests sets back
    // to 0.
    int64_t& lastChangeTime = ModValFiles::LastChangeTimeLocked();
    if (lastChangeTime == 0) {
        lastChangeTime = GetFileWriteTime(Platform::GetPlatform().GetProcess().GetModuleFileName());
        ModValScanMemory();
    }
    bool changed = false;
    std::string fileList;
    for (auto& [path, info] : ModValFiles::FilesLocked()) {
        if (!info.scan)
            continue;
        const int64_t writeTime = GetFileWriteTime(path);
        // Each file is compared with the running latest time. For example, with a last time of 6
        // and files written at 5 and 7, the second raises it to 7 and marks a change.
        if (writeTime > lastChangeTime) {
            lastChangeTime = writeTime;
            changed = true;
        }
        if (!fileList.empty())
            fileList += "\r\n  ";
        fileList += path;
        const std::optional<std::string> text = Platform::ReadWholeFile(path);
        if (!text) {
            box = Box{"ERROR: Unable to open " + path + " for reparsing.", "MODVAL ERROR!", Platform::MB_ICONERROR};
            return false;
        }
        // info.lines decides which lines' values are parsed; openings on other lines are passed
        // over.
        const ModValScanResult result = ModValScanSource(path, ModValSourceLines(*text), info.lines);
        // Values before an error stay applied, as they would scanning line by line.
        for (const auto& [entry, value] : result.values)
            ModValApplyLocked(*entry, value);
        if (result.failed) {
            box = Box{result.error, "MODVAL ERROR", Platform::MB_ICONERROR};
            return false;
        }
    }
    // The values found are already applied when this warning is raised; only the result and the
    // box report that nothing changed.
    if (!changed) {
        box = Box{"WARNING: No file changes detected.  Files parsed: \r\n  " + (fileList.empty() ? "none" : fileList),
                  "MODVAL WARNING!", Platform::MB_ICONWARNING};
        return false;
    }
    return true;
}

} // namespace

bool ModValReparse()
{
    std::optional<Box> box;
    bool changed = false;
    {
        std::lock_guard<std::mutex> guard(ModValRegistry::Mutex());
        changed = ReparseLocked(box);
    }
    // Shown outside the lock, so a first use on another thread can still switch its entry while
    // the box waits.
    if (box)
        Platform::GetPlatform().GetDialogs().MessageBoxA(nullptr, box->text, box->caption, box->flags);
    return changed;
}

} // namespace Tandry
