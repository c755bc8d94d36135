// A tap as scripts and tests play it: the press is held until a physics step has seen it, and
// the frames after the release run until a physics step has seen that too, so that taps in a
// row are each a new press to the game.
#pragma once

#include "Math.h"

namespace zel {

class Engine;

// Presses and runs frames until a physics step has seen the press.
void pressUntilSeen(Engine& engine, Vec2 screen);
// Releases and runs frames until a physics step has seen the release.
void releaseUntilSeen(Engine& engine);
// Both, one after the other.
void tapAt(Engine& engine, Vec2 screen);

}  // namespace zel
