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

// The value of a use site once it left the fast paths: its first read, which
// switches it to a record, or a value of another kind than its type's.
template <typename T>
[[gnu::noinline]] T ModValReadSlow(ModValEntry& entry, T compiled)
{
    ModValRecord* record = entry.mode.load(std::memory_order_acquire) == ModValEntry::kUnswitched
                               ? ModValRegister(entry)
                               : entry.record.load(std::memory_order_acquire);
    // A reparse may have set the value since the mode was read.
    return record->Read<T>(compiled);
}

// The value of a use site: compiled until a reparse sets one. The first read
// switches the entry to a record; later reads take no lock and allocate nothing.
template <typename T>
[[gnu::always_inline]] inline T ModValRead(ModValEntry& entry, T compiled)
{
    const int mode = entry.mode.load(std::memory_order_acquire);
    if (mode == ModValEntry::kCompiled) [[likely]]
        return compiled;
    if (mode == ModValEntry::LiveMode(ModValRecord::kNativeKind<T>)) {
        const T value = entry.record.load(std::memory_order_acquire)->ReadNative<T>();
        // A reparse that changed the kind meanwhile may have cleared the field.
        if (entry.mode.load(std::memory_order_acquire) == mode) [[likely]]
            return value;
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
