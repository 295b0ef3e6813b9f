// The classic 15-bit generator of the game's rand, written again from its
// formula, so tests predict the draws without calling the code under test.
#pragma once

#include <cstdint>

namespace HogTest {

class ClassicRand {
public:
    explicit ClassicRand(uint32_t seed) : mState(seed) {}
    int Next()
    {
        mState = mState * 214013u + 2531011u;
        return static_cast<int>((mState >> 16) & 0x7FFF);
    }

private:
    uint32_t mState;
};

} // namespace HogTest
