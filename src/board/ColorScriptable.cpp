/*
 * Picks the label colour for a block face by linearising channels, weighing them into luminance
 * and comparing contrast ratios.
 */
#include "board/ColorScriptable.h"

#include <algorithm>
#include <cmath>

namespace zel {

namespace {

float linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

float relativeLuminance(Color c) {
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// Putting the brighter colour on top makes argument order irrelevant, and 0.05 keeps black from
// dividing by zero.
float contrastRatio(Color a, Color b) {
    float la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// A tie goes to lightLabel.
Color ColorScriptable::labelOn(Color face) const {
    return contrastRatio(face, lightLabel) >= contrastRatio(face, darkLabel) ? lightLabel
                                                                             : darkLabel;
}

}  // namespace zel
