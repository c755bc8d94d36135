#include "Vibration.h"

#include <emscripten.h>

namespace zel {

std::unique_ptr<Vibration> Vibration::open() {
    // clang-format off
    bool offered = EM_ASM_INT({
        return (typeof navigator == "object" && typeof navigator.vibrate == "function") ? 1 : 0;
    });
    // clang-format on
    return offered ? std::make_unique<Vibration>() : nullptr;
}

void Vibration::pulse(int milliseconds) {
    // A page the player has not touched yet may not vibrate; the browser then refuses quietly.
    EM_ASM({ navigator.vibrate($0); }, milliseconds);
}

}  // namespace zel
