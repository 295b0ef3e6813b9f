// The live value of one tunable constant once it has left its compiled value.
// Records are never freed, so a pointer to one stays valid for the whole run.
// Every field is atomic: the reparse writes on the main thread while any
// thread may read, and a reader sees either the old or the new value.
#pragma once

#include "util/ModValValue.h"

#include <atomic>
#include <cmath>
#include <concepts>
#include <limits>
#include <type_traits>

namespace Tandry {

class ModValRecord {
public:
    // 0 while the compiled value is in use, 1 once a reparse set a value.
    std::atomic<int> state{0};
    std::atomic<int> intValue{0};
    std::atomic<double> doubleValue{0.0};
    // A kept text (see ModValKeptTexts): never freed, so readers may hold it.
    std::atomic<const char*> stringValue{""};
    // Which of the three values the last parse filled (ModValValue::Kind).
    std::atomic<int> filled{ModValValue::kNone};

    // Stores a parsed value and sets state 1. The new value is written before
    // the kind changes and the others are cleared only after, so a reader
    // that checks the kind twice never returns a cleared field.
    void Apply(const ModValValue& value);

    // The value a reparse set; only once state is 1.
    template <typename T>
    [[gnu::always_inline]] T ReadLive() const
    {
        for (;;) {
            const int kind = filled.load(std::memory_order_acquire);
            const T value = ReadKind<T>(kind);
            if (filled.load(std::memory_order_acquire) == kind)
                return value;
        }
    }

private:
    template <typename T>
    [[gnu::always_inline]] T ReadKind(int kind) const
    {
        if constexpr (std::is_same_v<T, const char*>) {
            return kind == ModValValue::kString ? stringValue.load(std::memory_order_acquire) : "";
        } else if (kind == ModValValue::kInt) {
            return static_cast<T>(intValue.load(std::memory_order_acquire));
        } else if (kind == ModValValue::kDouble) {
            return FromDouble<T>(doubleValue.load(std::memory_order_acquire));
        } else {
            return T{};
        }
    }

    // Integers truncate toward zero and saturate at the type's range; floats
    // past the float range become infinities instead of an undefined conversion.
    template <typename T>
    [[gnu::noinline]] static T FromDouble(double value)
    {
        if constexpr (std::floating_point<T>) {
            if (std::isfinite(value) && std::fabs(value) > static_cast<double>(std::numeric_limits<T>::max()))
                return value > 0 ? std::numeric_limits<T>::infinity() : -std::numeric_limits<T>::infinity();
            return static_cast<T>(value);
        } else {
            if (std::isnan(value))
                return T{};
            const double truncated = std::trunc(value);
            // The limits as doubles may round up (2^63 - 1 becomes 2^63), so
            // compare with >= and answer the limit itself.
            if (truncated >= static_cast<double>(std::numeric_limits<T>::max()))
                return std::numeric_limits<T>::max();
            if (truncated <= static_cast<double>(std::numeric_limits<T>::min()))
                return std::numeric_limits<T>::min();
            return static_cast<T>(truncated);
        }
    }
};

} // namespace Tandry
