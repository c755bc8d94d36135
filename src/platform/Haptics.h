// Haptic pulses on the device's vibration motor. A front end whose device has one gives the
// engine a backend; without one the device has no haptics and pulses go nowhere.
#pragma once

#include <memory>

namespace zel {

class HapticBackend {
  public:
    virtual ~HapticBackend() = default;
    // One pulse of the given length.
    virtual void pulse(int milliseconds) = 0;
};

class Haptics {
  public:
    void setBackend(std::unique_ptr<HapticBackend> backend) { backend_ = std::move(backend); }
    // Whether the device has haptics.
    bool available() const { return backend_ != nullptr; }
    void pulse(int milliseconds) {
        if (backend_ && milliseconds > 0) backend_->pulse(milliseconds);
    }

  private:
    std::unique_ptr<HapticBackend> backend_;
};

}  // namespace zel
