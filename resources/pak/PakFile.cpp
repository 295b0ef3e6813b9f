/*
 * Routes the C-style Pak* calls used across the game. Opening and directory listing go through the
 * shared PakInterface when one is published, and straight to disk otherwise. Every stream call
 * forwards to the handle itself and maps a null handle to a zero, -1 or end-of-file answer.
 * PakReadWholeFile chains open, seek, tell and read into one heap buffer, and the codec and seek
 * callbacks adapt the same calls to fixed signatures.
 */
#include "resources/pak/PakFile.h"

#include "resources/pak/PakInterface.h"

#include <memory>
#include <new>

namespace Tandry {

// Opening and listing ask the published interface, since only it knows the
// packs; without one they see the disk alone. Everything done with a handle
// is the handle's own, whether or not an interface is published. A null
// handle, the result of a failed open, answers as a file that cannot be read.

PakFileHandle* PakOpen(const std::string& name, const char* mode)
{
    PakInterface* pak = GetSharedPakInterface();
    if (pak == nullptr)
        return PakFileHandle::OpenLoose(name, mode);
    // The candidate filter accepts every name, so each step of the prefix, plain name and alias
    // order is actually opened.
    return pak->OpenInOrder(name, mode, [](const std::string&) { return true; });
}

void PakClose(PakFileHandle* file)
{
    delete file;
}

void PakCloseIfOpen(PakFileHandle* file)
{
    if (file != nullptr)
        PakClose(file);
}

size_t PakRead(void* buffer, size_t elementSize, size_t count, PakFileHandle* file)
{
    return file == nullptr ? 0 : file->Read(buffer, elementSize, count);
}

size_t PakReadBytes(PakFileHandle* file, void* buffer, size_t count)
{
    return PakRead(buffer, 1, count, file);
}

int PakSeek(PakFileHandle* file, int64_t offset, int origin)
{
    return file == nullptr ? -1 : file->Seek(offset, origin);
}

int64_t PakTell(PakFileHandle* file)
{
    return file == nullptr ? -1 : file->Tell();
}

int PakGetChar(PakFileHandle* file)
{
    return file == nullptr ? -1 : file->GetChar();
}

int PakUngetChar(int c, PakFileHandle* file)
{
    return file == nullptr ? -1 : file->UngetChar(c);
}

bool PakAtEnd(PakFileHandle* file)
{
    return file == nullptr || file->AtEnd();
}
char* PakReadWholeFile(const std::string& name)
{
    PakFileHandle* file = PakOpen(name);
    if (file == nullptr)
        return nullptr;
    PakSeek(file, 0, 2);
    const int64_t length = PakTell(file);
    char* buffer = nullptr;
    // A length of 0 or -1 leaves buffer null, so an empty file or a failed tell returns null just
    // like a missing file.
    if (length > 0)
        buffer = new (std::nothrow) char[static_cast<size_t>(length) + 1];
    if (buffer == nullptr) {
        PakClose(file);
        return nullptr;
    }
    PakSeek(file, 0, 0);
    // The file is read as one element of length bytes, so a short read counts 0 whole elements and
    // everything is freed.
    if (PakRead(buffer, static_cast<size_t>(length), 1, file) != 1) {
        delete[] buffer;
        PakClose(file);
        return nullptr;
    }
    // The extra byte makes the result a C string, which the caller frees with delete[].
    buffer[length] = '\0';
    PakClose(file);
    return buffer;
}

int PakSeekCallback(PakFileHandle* file, int64_t offset, int origin)
{
    return PakSeek(file, offset, origin);
}

size_t PakCodecRead(void* buffer, size_t size, PakFileHandle* file)
{
    return PakRead(buffer, 1, size, file);
}

int PakCodecSeek(PakFileHandle* file, int64_t offset)
{
    // Offsets from a codec are absolute, always measured from the start of the file.
    return PakSeek(file, offset, 0);
}

PakFindRecord* PakFindFirst(const std::string& pattern, Platform::FindData& data)
{
    if (PakInterface* pak = GetSharedPakInterface())
        return pak->FindFirst(pattern, data);
    auto find = std::make_unique<PakFindRecord>();
    find->diskPattern = pattern;
    // Without an interface only the disk is listed, and the record is handed over only when a
    // first entry was found.
    return find->ListDisk(data) ? find.release() : nullptr;
}

bool PakFindNext(PakFindRecord* find, Platform::FindData& data)
{
    if (PakInterface* pak = GetSharedPakInterface())
        return pak->FindNext(find, data);
    return find != nullptr && find->findHandle != nullptr && find->findHandle->Next(data);
}

void PakFindClose(PakFindRecord* find)
{
    delete find;
}

} // namespace Tandry
