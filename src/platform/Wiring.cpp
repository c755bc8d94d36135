/*
 * Reports a missing object through the running engine's log, or on stderr when there is no engine,
 * before asserting in debug builds.
 */
#include "platform/Wiring.h"

#include <cassert>
#include <cstdio>

#include "platform/Engine.h"

namespace zel {

void reportMissing(const std::string& what) {
    std::string text = "wiring: " + what + " is missing";
    if (Engine::hasCurrent())
        Engine::current().log().error(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
    assert(!"a manager or an authored object is missing");
}

}  // namespace zel
