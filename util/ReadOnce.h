// A setting read the first time a run asks for it and kept for the rest of
// the run, as the game reads its tuning values; Reset forgets it, so that a
// test that changes the settings reads them afresh. Not guarded: the main
// thread alone reads these values.
#pragma once

#include <optional>
#include <utility>

namespace Tandry {

template <typename T>
class ReadOnce {
public:
    // The kept value; read() gives it on the first call after a Reset.
    template <typename Read>
    const T& Get(Read&& read)
    {
        if (!mValue)
            mValue = std::forward<Read>(read)();
        return *mValue;
    }
    void Reset() { mValue.reset(); }

private:
    std::optional<T> mValue;
};

} // namespace Tandry
