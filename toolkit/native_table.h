#pragma once

#include <array>
#include <cstddef>

namespace toolkit {

// One value of the core and the native value a toolkit has for it. A
// backend keeps a constant table of these; the lookups below are the only
// mapping code, in both directions.
template <typename Native, typename Core>
struct NativePair {
    Native native;
    Core core;
};

template <typename Native, typename Core, std::size_t N>
constexpr Core fromNative(const std::array<NativePair<Native, Core>, N>& table, Native native,
                          Core otherwise) {
    for (const NativePair<Native, Core>& pair : table) {
        if (pair.native == native) {
            return pair.core;
        }
    }
    return otherwise;
}

// The first native value the table gives for core, or the first row's.
template <typename Native, typename Core, std::size_t N>
constexpr Native toNative(const std::array<NativePair<Native, Core>, N>& table, Core core) {
    for (const NativePair<Native, Core>& pair : table) {
        if (pair.core == core) {
            return pair.native;
        }
    }
    return table.front().native;
}

// The core values of every row whose native value is held, joined by |:
// modifiers, for instance, as a bit set.
template <typename Native, typename Core, std::size_t N, typename Held>
Core heldOf(const std::array<NativePair<Native, Core>, N>& table, Held held) {
    Core set{};
    for (const NativePair<Native, Core>& pair : table) {
        if (held(pair.native)) {
            set = set | pair.core;
        }
    }
    return set;
}

}  // namespace toolkit
