#include "app/QuitSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace zel {

namespace {

volatile sig_atomic_t gQuitSignalled = 0;

// Sets the flag, and puts the end of input in place of the commands: a program waiting for
// its next command, or about to, reads no further (open, dup2 and close are safe here).
void onQuitSignal(int) {
    gQuitSignalled = 1;
    int saved = errno;
    int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nothing >= 0) {
        ::dup2(nothing, STDIN_FILENO);
        ::close(nothing);
    }
    errno = saved;
}

}  // namespace

void catchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked read returns
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

bool quitSignalled() {
    return gQuitSignalled != 0;
}

}  // namespace zel
