// The headless front end: the whole game without a window, driven by a script.
#pragma once

namespace zel {

struct AppOptions;

// Runs the game headless as the options say; returns the process exit status.
int runHeadless(const AppOptions& options);

}  // namespace zel
