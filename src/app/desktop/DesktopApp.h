// The desktop front end: an SDL2 window with an OpenGL ES 3.0 context, mouse and touch input,
// OpenAL sound, and the engine's frames paced to its target frame rate.
#pragma once

namespace zel {

struct AppOptions;

// Runs the game in a window until it is closed (or, with a screenshot asked for, until the
// picture is written); returns the process exit status.
int runDesktop(const AppOptions& options);

}  // namespace zel
