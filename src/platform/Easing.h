// Standard easing functions (the Penner set): each maps normalized time 0..1 to progress,
// 0 at the start and 1 at the end (Back and Elastic overshoot on the way).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zel {

enum class Ease : std::uint8_t {
    Unset,  // no easing named: the tween manager's default easing applies
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Eased progress at normalized time t (clamped to 0..1). Unset is evaluated as Linear here;
// tweens replace it by the manager's default before they get this far.
float ease(Ease ease, float t);

// The easing of an authored name such as "OutQuad"; nullopt for an unknown name ("Unset"
// included: authored data always names a real easing).
std::optional<Ease> easeFromName(std::string_view name);
std::string_view easeName(Ease ease);

}  // namespace zel
