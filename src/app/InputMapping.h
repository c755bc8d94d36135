// Converting the window system's pointer and finger positions to the engine's screen pixels:
// drawable pixels with the origin at the bottom left, whatever the window size and pixel
// density.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace zel {

// A mouse position in window points (origin top left) to screen pixels. On a high-density
// display the drawable has more pixels than the window has points.
Vec2 windowPointToScreen(Vec2 point, Vec2 windowPoints, Vec2 drawablePixels);
// A finger position, normalised 0..1 over the window (origin top left), to screen pixels.
Vec2 fingerToScreen(Vec2 normalized, Vec2 drawablePixels);

// Gives each finger on the screen a small number for as long as it is down: the lowest
// number not in use, so the first finger is 0 and a lifted finger's number is reused.
class FingerNumbers {
  public:
    int press(std::int64_t finger);
    // The finger's number, or -1 if it is not down.
    int find(std::int64_t finger) const;
    // Forgets the finger; returns the number it had, or -1.
    int release(std::int64_t finger);

  private:
    std::vector<std::int64_t> slots_;
    std::vector<bool> used_;
};

}  // namespace zel
