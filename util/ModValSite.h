// What a marked tunable constant compiles to: one registry entry per use site,
// made during static initialisation (a static member of a class template
// instantiated once per id text), and a read that gives the compiled value
// until a reparse sets one. Only the macros of ModValMacros.h name these.
#pragma once

#include "util/ModValEntry.h"
#include "util/ModValRecord.h"
#include "util/ModValRegister.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Tandry {

// A string literal as a template argument.
template <size_t N>
struct ModValIdText {
    constexpr ModValIdText(const char (&literal)[N])
    {
        for (size_t i = 0; i < N; ++i)
            text[i] = literal[i];
    }
    char text[N];
};

namespace ModValDetail {

// Left undefined for every other type, so marking one does not compile.
template <typename T>
struct ValueType;
template <typename T>
    requires((std::integral<T> && !std::same_as<T, bool>) || std::floating_point<T>)
struct ValueType<T> {
    using type = T;
};
template <size_t N>
struct ValueType<char[N]> {
    using type = const char*;
};

} // namespace ModValDetail

// The type a use of M(v) has: v's own type, or const char* for a literal.
template <typename V>
using ModValValueType = typename ModValDetail::ValueType<std::remove_cvref_t<V>>::type;

namespace ModValDetail {

// A value of T as the bits of the entry's live word, and back. Types wider
// than the word (long double) read their record instead.
template <typename T>
constexpr bool kFitsWord = sizeof(T) <= sizeof(uint64_t);

// Whether the value rides in the low half of the entry's mode word.
template <typename T>
constexpr bool kFitsHalf = sizeof(T) <= sizeof(uint32_t);

template <typename T>
uint64_t ToWord(T value)
{
    if constexpr (kFitsHalf<T>) {
        uint32_t half = 0;
        std::memcpy(&half, &value, sizeof(T));
        return half;
    } else {
        uint64_t word = 0;
        std::memcpy(&word, &value, sizeof(T));
        return word;
    }
}

template <typename T>
[[gnu::always_inline]] inline T FromWord(uint64_t word)
{
    T value;
    if constexpr (kFitsHalf<T>) {
        const auto half = static_cast<uint32_t>(word);
        std::memcpy(&value, &half, sizeof(T));
    } else {
        std::memcpy(&value, &word, sizeof(T));
    }
    return value;
}

template <typename T>
uint64_t Convert(const ModValRecord& record)
{
    if constexpr (kFitsWord<T>)
        return ToWord<T>(record.ReadLive<T>());
    else
        return 0;
}

template <typename T>
[[gnu::always_inline]] inline T ReadLive(const ModValEntry& entry)
{
    if constexpr (kFitsWord<T>)
        return FromWord<T>(entry.live.load(std::memory_order_acquire));
    else
        return entry.record.load(std::memory_order_acquire)->ReadLive<T>();
}

} // namespace ModValDetail

// The first read of a use site, which switches it to a record.
template <typename T>
[[gnu::noinline]] T ModValReadSlow(ModValEntry& entry, T compiled)
{
    if (ModValSwitch(entry, &ModValDetail::Convert<T>) == ModValEntry::kLive)
        return ModValDetail::ReadLive<T>(entry);
    return compiled;
}

// The value of a use site: compiled until a reparse sets one. The first read
// switches the entry to a record; later reads take no lock and allocate
// nothing. An entry is read as one type (a use site has one).
template <typename T>
[[gnu::always_inline]] inline T ModValRead(ModValEntry& entry, T compiled)
{
    // The modes grow in this order, so whole-word comparisons tell them
    // apart without shifting the mode down first.
    static_assert(ModValEntry::kUnswitched < ModValEntry::kCompiled && ModValEntry::kCompiled < ModValEntry::kLive);
    constexpr uint64_t kCompiledWord = uint64_t{ModValEntry::kCompiled} << 32;
    constexpr uint64_t kLiveWord = uint64_t{ModValEntry::kLive} << 32;
    const uint64_t word = entry.word.load(std::memory_order_acquire);
    // The compiled mode's word is exactly this: its low half stays 0.
    if (word == kCompiledWord) [[likely]]
        return compiled;
    if (word >= kLiveWord) [[likely]] {
        if constexpr (ModValDetail::kFitsHalf<T>)
            return ModValDetail::FromWord<T>(word);
        else
            return ModValDetail::ReadLive<T>(entry);
    }
    return ModValReadSlow<T>(entry, compiled);
}

template <ModValIdText Id, typename T>
class ModValSite {
public:
    static T Get(T compiled) { return ModValRead<T>(sEntry, compiled); }

private:
    // Referenced by Get, so every use site that is compiled has one, whether
    // or not its code ever runs.
    static inline ModValEntry sEntry{Id.text};
};

} // namespace Tandry
