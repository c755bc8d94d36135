// The engine's handle to a record in a pool of reused slots (the tweens): the slot's index and
// the generation the slot had when the record was made. A slot's generation goes up each time
// its record ends, so the id of an ended record names nothing, even once the slot is reused.
// Records of a pool are no scene objects and have no owner of their own to watch: a weak
// Handle would cost them an allocation each, which the pool is there to avoid.
#pragma once

#include <cstdint>

namespace zel {

struct PoolId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    friend bool operator==(const PoolId&, const PoolId&) = default;
};

}  // namespace zel
