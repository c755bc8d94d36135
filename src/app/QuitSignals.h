// The signals that end the program the way a quit does: SIGTERM (a shutdown, `kill`), SIGINT
// (Ctrl-C) and SIGHUP (the terminal closed). Their handler only sets a flag; the front end's
// main loop reads it and leaves by its usual quit path, so the game in progress and the
// preferences are saved and the program exits normally.
#pragma once

namespace zel {

// Installs the handler for the three signals. It ends the standard input (what is read of it
// after the signal is its end) and does not restart an interrupted read, so a program waiting
// for its next command wakes at once.
void catchQuitSignals();
// Whether one of the signals has arrived.
bool quitSignalled();

}  // namespace zel
