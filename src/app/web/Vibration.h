// The phone's vibration motor through the browser's navigator.vibrate, where it offers one.
#pragma once

#include <memory>

#include "platform/Haptics.h"

namespace zel {

class Vibration : public HapticBackend {
  public:
    // The motor, or nullptr when the browser has no vibration (the device has no haptics).
    static std::unique_ptr<Vibration> open();
    void pulse(int milliseconds) override;
};

}  // namespace zel
