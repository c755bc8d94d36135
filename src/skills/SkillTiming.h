// When the towers merge what a skill has left next to each other.
#pragma once

namespace zel::skills {

// Every tower looks for equal neighbours this long after a bomb's second hit, a change's
// exchange and a shuffle's deal.
inline constexpr float kCheckMergeSeconds = 1.0f;

}  // namespace zel::skills
