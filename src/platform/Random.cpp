/*
 * Turns the generator's raw draws into ranges and points; redraws make the number used vary, so an
 * added call shifts later results of a seeded run.
 */
#include "Random.h"

namespace zel {

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened before subtracting, since the full int range overflows 32 bits. A span of 6 gives
    // limit 4294967292, so the top four raw values are redrawn.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection sampling keeps every value equally likely.
    std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t r;
    do {
        r = nextRaw();
    } while (r >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float Random::value() {
    return static_cast<float>(nextRaw() / 4294967295.0);
}

float Random::range(float min, float max) {
    return min + (max - min) * value();
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace zel
