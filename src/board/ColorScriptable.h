// The shared colour table: the colour of block number n is entry n (entry 0 is never shown).
// A block's digits are white or dark, whichever stands out more against its face.
#pragma once

#include <vector>

#include "platform/Math.h"

namespace zel {

// Relative luminance of an sRGB colour (alpha ignored), 0 for black to 1 for white.
float relativeLuminance(Color c);
// How far two colours stand apart for reading text, from 1 (same) to 21 (black on white).
float contrastRatio(Color a, Color b);

struct ColorScriptable {
    std::vector<Color> NumbersColor;
    Color lightLabel{1.0f, 1.0f, 1.0f, 1.0f};
    Color darkLabel{34.0f / 255.0f, 36.0f / 255.0f, 60.0f / 255.0f, 1.0f};

    bool has(int number) const {
        return number >= 0 && number < static_cast<int>(NumbersColor.size());
    }
    // The digits' colour for a face of this colour.
    Color labelOn(Color face) const;
};

}  // namespace zel
