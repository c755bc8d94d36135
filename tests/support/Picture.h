// A picture the program drew, read back from the PNG it wrote: RGBA pixels, top row first.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/Math.h"

namespace zel::test {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    // The colour at a screen point (pixels, origin bottom left, clamped to the picture),
    // 0..1 per channel.
    Vec3 at(Vec2 screen) const;
};

// The PNG's pixels; an empty picture (0 x 0) when the file is missing or not a PNG.
Picture loadPng(const std::filesystem::path& png);

}  // namespace zel::test
