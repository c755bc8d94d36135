// The one seeded random source of the game. The same seed gives the same sequence on every
// platform (the ranges are computed here, not by the standard library's distributions).
#pragma once

#include <cstdint>
#include <random>

#include "Math.h"

namespace zel {

class Random {
  public:
    explicit Random(std::uint32_t seed = 1) : gen_(seed) {}
    void setSeed(std::uint32_t seed) { gen_.seed(seed); }

    // Uniform integer from min to max − 1; min when the range is empty.
    int range(int min, int maxExclusive);
    // Uniform float from min to max, both ends possible.
    float range(float min, float max);
    // Uniform float from 0 to 1, both ends possible.
    float value();
    // A point inside the sphere of radius 1 around the origin.
    Vec3 insideUnitSphere();

    std::uint32_t nextRaw() { return static_cast<std::uint32_t>(gen_()); }

  private:
    std::mt19937 gen_;
};

}  // namespace zel
