// A tap as scripts and tests play it. The engine holds a press until a physics step has seen it
// and a release until one has seen that, so a tap is a press and a release together; the frames
// after it run until the physics steps have seen both, so that what follows sees the tap done.
#pragma once

#include "Input.h"
#include "Math.h"

namespace zel {

class Engine;

// Presses and runs frames until a physics step has seen the press.
void pressUntilSeen(Engine& engine, Vec2 screen);
// Releases and runs frames until a physics step has seen the release.
void releaseUntilSeen(Engine& engine);
// A press and a release in the same frame, then frames until the physics steps have seen both.
void tapAt(Engine& engine, Vec2 screen);
// A key press: one frame sees it, then frames run until the physics steps have seen what it
// did through the pointer (a key that taps a tower).
void pressKey(Engine& engine, Key key);

}  // namespace zel
