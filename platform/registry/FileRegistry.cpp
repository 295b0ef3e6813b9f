/*
 * Reads the settings file into the base store once and writes it back whole whenever Persist is
 * called. A missing file is a first run. A directory, an unreadable file, or a damaged file that
 * cannot be renamed clears mWritable, so every later Persist fails and the file on disk is left
 * untouched.
 */
#include "platform/registry/FileRegistry.h"

#include "platform/debug/DebugOutput.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/FindData.h"
#include "platform/fs/ReadWholeFile.h"
#include "platform/fs/SafeWrite.h"
#include "platform/registry/RegistryFile.h"

#include <optional>

namespace Platform {

FileRegistry::FileRegistry(std::string filePath)
    : mFilePath(std::move(filePath))
{
    if (mFilePath.empty())
        OutputDebugText("Registry: no settings folder; settings are kept in memory for this run only\n");
    else
        Load();
}

FileRegistry::~FileRegistry()
{
    Flush();
}

void FileRegistry::Load()
{
    uint32_t attributes = GetFileAttributes(mFilePath);
    if (attributes == kInvalidFileAttributes)
        return; // a first run: nothing stored yet
    std::optional<std::string> text;
    // A directory at the path is treated like an unreadable file.
    if ((attributes & kFileAttributeDirectory) == 0)
        text = ReadWholeFile(mFilePath);
    if (!text) {
        OutputDebugText("Registry: cannot read " + mFilePath + "; it is left as it is and nothing is saved\n");
        mWritable = false;
        return;
    }
    std::string error;
    RegistryStore loaded;
    bool closed = false;
    if (ParseRegistryFile(*text, loaded, error, closed)) {
        if (!closed)
            OutputDebugText("Registry: " + mFilePath +
                            " has no closing \";end\" line but every line reads; its settings are kept\n");
        // Parsing runs without the lock, which is held only to swap the result in.
        std::lock_guard<std::mutex> hold(Lock());
        Store() = std::move(loaded);
        return;
    }
    SetAside(error);
}

void FileRegistry::SetAside(const std::string& error)
{
    // Each damaged copy keeps its own name: the first is the one players and
    // support already know, later ones are numbered after it.
    constexpr int kMostCopies = 1000;
    const std::string first = mFilePath + ".corrupt";
    std::string aside = first;
    // Names are tried as .corrupt, then .corrupt.1 up to .corrupt.999; if all of them exist, the
    // loop gives up when number reaches 1000.
    for (int number = 1; GetFileAttributes(aside) != kInvalidFileAttributes; ++number) {
        if (number >= kMostCopies) {
            OutputDebugText("Registry: " + mFilePath + " is damaged (" + error +
                            ") and every name to move it aside to is taken; it is left as it is and nothing is "
                            "saved\n");
            mWritable = false;
            return;
        }
        aside = first + "." + std::to_string(number);
    }
    if (!RenameOver(mFilePath, aside)) {
        OutputDebugText("Registry: " + mFilePath + " is damaged (" + error +
                        ") and cannot be moved aside; it is left as it is and nothing is saved\n");
        mWritable = false;
        return;
    }
    OutputDebugText("Registry: " + mFilePath + " is damaged (" + error + "); it was renamed to " + aside +
                    " and the settings start empty\n");
}

bool FileRegistry::Persist(const RegistryStore& store)
{
    // Without a path there is nothing to write, and this counts as success.
    if (mFilePath.empty())
        return true;
    // Refusing keeps the file that could not be read or moved aside.
    if (!mWritable)
        return false;
    // The folders below the settings folder appear with the first save.
    for (size_t slash = mFilePath.find('/', 1); slash != std::string::npos; slash = mFilePath.find('/', slash + 1))
        MakeFolder(mFilePath.substr(0, slash));
    std::string text = FormatRegistryFile(store);
    if (!SafeWrite::WriteBytes(mFilePath, text.data(), text.size())) {
        // Said once: the retries of an unwritable folder would repeat it.
        if (!mSaveFailureTold)
            OutputDebugText("Registry: cannot save " + mFilePath +
                            "; the previous file is kept, and saving is tried again now and then\n");
        mSaveFailureTold = true;
        return false;
    }
    // Cleared so that a later failure is told again.
    mSaveFailureTold = false;
    return true;
}

} // namespace Platform
