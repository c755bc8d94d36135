// The zelvora page's program: starts the game once the page's storage is loaded (the storage
// script holds main back until then), and exports the page's hooks.
#include <emscripten.h>

#include "WebApp.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* zel_web_state() {
    return zel::webGameState().c_str();
}

EMSCRIPTEN_KEEPALIVE const char* zel_web_run(const char* line) {
    return zel::webGameRun(line ? line : "").c_str();
}

EMSCRIPTEN_KEEPALIVE void zel_web_put_aside() {
    zel::webGamePutAside();
}

}  // extern "C"

int main() {
    std::string problem = zel::startWebGame("#canvas");
    if (!problem.empty()) {
        EM_ASM(
            {
                if (Module['zelShowProblem']) Module['zelShowProblem'](UTF8ToString($0));
            },
            problem.c_str());
        return 1;
    }
    return 0;
}
