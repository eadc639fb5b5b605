/*
 * Remembers NormalCdf results per thread in a 4096-slot direct-mapped table. The bit patterns of
 * eps and z form one 64-bit key, the top 12 bits of its multiplicative hash pick the slot, and a
 * different key overwrites that slot.
 */
#include "OrNormalCdf.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "WynFunc.h"

namespace {

struct TEntry {
    std::uint64_t Key = 0;
    bool Known = false;
    float Value = 0;
};

constexpr std::size_t Entries = 4096;

}  // namespace

float NormalCdfOf(float eps, float z) {
    std::uint32_t e;
    std::uint32_t x;
    std::memcpy(&e, &eps, sizeof e);
    std::memcpy(&x, &z, sizeof x);
    const std::uint64_t key = (std::uint64_t{e} << 32) | x;
    thread_local std::array<TEntry, Entries> memo{};
    TEntry& entry = memo[(key * 0x9E3779B97F4A7C15ULL) >> 52];
    if (!entry.Known || entry.Key != key) {
        entry.Key = key;
        entry.Known = true;
        entry.Value = NormalCdf(eps, z);
    }
    return entry.Value;
}
