// A fuzz target that touches the disk works in an empty temporary folder of
// its own, so that a run sees the same files wherever it is started and never
// writes beside the caller's. The folder is made on first use and removed
// when the program exits; each input enters it and leaves it again, so the
// fuzzer's own relative paths (corpus folders, artifacts) keep their meaning.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

class FuzzScratchFolder {
public:
    // Enters the folder for the life of the object.
    FuzzScratchFolder()
        : mStarted(std::filesystem::current_path())
    {
        std::filesystem::current_path(Path());
    }
    ~FuzzScratchFolder() { std::filesystem::current_path(mStarted); }
    FuzzScratchFolder(const FuzzScratchFolder&) = delete;
    FuzzScratchFolder& operator=(const FuzzScratchFolder&) = delete;

    // Writes the bytes as the file at path (relative to the current folder).
    static void Write(const std::string& path, const uint8_t* data, size_t size)
    {
        if (FILE* file = std::fopen(path.c_str(), "wb")) {
            if (size > 0)
                std::fwrite(data, 1, size, file);
            std::fclose(file);
        }
    }

    // Removes everything inside the folder, which stays. The entries are
    // listed before any goes, as a folder changed while it is read may list
    // an entry twice or not at all.
    static void Empty(const std::filesystem::path& folder)
    {
        std::error_code ignored;
        std::vector<std::filesystem::path> inside;
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder, ignored))
            inside.push_back(entry.path());
        for (const std::filesystem::path& path : inside)
            std::filesystem::remove_all(path, ignored);
    }

    // The folder, the same one for the life of the program.
    static const std::filesystem::path& Path()
    {
        static const Made made;
        return made.path;
    }

private:
    struct Made {
        Made()
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "moorglen-fuzz-XXXXXX").string();
            if (mkdtemp(pattern.data()) == nullptr)
                std::abort();
            path = pattern;
        }
        ~Made()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::filesystem::path path;
    };

    std::filesystem::path mStarted;
};
