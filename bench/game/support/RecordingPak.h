// The file layer, noting the name of every file it opened: the game
// benchmarks learn from one untimed run which files their reference must read.
#pragma once

#include "resources/pak/PakInterface.h"

#include <mutex>
#include <set>
#include <string>

namespace BenchGame {

class RecordingPak : public Tandry::PakInterface {
public:
    Tandry::PakFileHandle* Open(const std::string& name, const char* mode) override
    {
        Tandry::PakFileHandle* file = PakInterface::Open(name, mode);
        if (file != nullptr) {
            std::lock_guard lock(mMutex);
            mNames.insert(name);
        }
        return file;
    }
    std::set<std::string> Names()
    {
        std::lock_guard lock(mMutex);
        return mNames;
    }

private:
    std::mutex mMutex;
    std::set<std::string> mNames;
};

} // namespace BenchGame
