/*
 * Turns pointer and finger positions into screen pixels by scaling them to the drawable and
 * flipping y. Finger numbers are indexes into two parallel lists, where a lifted finger only frees
 * its place, so the others keep their numbers.
 */
#include "InputMapping.h"

namespace zel {

Vec2 windowPointToScreen(Vec2 point, Vec2 windowPoints, Vec2 drawablePixels) {
    // A window side of zero falls back to density 1 instead of dividing by zero. With 540x960
    // points on 1080x1920 pixels, the point (100, 50) becomes (200, 1820).
    Vec2 density(windowPoints.x > 0 ? drawablePixels.x / windowPoints.x : 1.0f,
                 windowPoints.y > 0 ? drawablePixels.y / windowPoints.y : 1.0f);
    Vec2 pixels = point * density;
    return Vec2(pixels.x, drawablePixels.y - pixels.y);
}

Vec2 fingerToScreen(Vec2 normalized, Vec2 drawablePixels) {
    return Vec2(normalized.x * drawablePixels.x, (1.0f - normalized.y) * drawablePixels.y);
}

int FingerNumbers::press(std::int64_t finger) {
    // A finger already down keeps its number and takes no second place.
    if (int known = find(finger); known >= 0) return known;
    for (std::size_t i = 0; i < used_.size(); ++i) {
        if (!used_[i]) {
            used_[i] = true;
            slots_[i] = finger;
            return static_cast<int>(i);
        }
    }
    slots_.push_back(finger);
    used_.push_back(true);
    return static_cast<int>(slots_.size() - 1);
}

int FingerNumbers::find(std::int64_t finger) const {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (used_[i] && slots_[i] == finger) return static_cast<int>(i);
    return -1;
}

int FingerNumbers::release(std::int64_t finger) {
    int number = find(finger);
    if (number >= 0) used_[static_cast<std::size_t>(number)] = false;
    return number;
}

}  // namespace zel
