// The shared colour table: the colour of block number n is entry n (entry 0 is never shown).
#pragma once

#include <vector>

#include "platform/Math.h"

namespace zel {

struct ColorScriptable {
    std::vector<Color> NumbersColor;

    bool has(int number) const {
        return number >= 0 && number < static_cast<int>(NumbersColor.size());
    }
};

}  // namespace zel
