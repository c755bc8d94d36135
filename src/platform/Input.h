// Pointer and touch input. Front ends queue events; the engine applies them at the start of a
// frame. A mouse acts as touch 0 while its button is held, so drags and flicks work with a
// mouse too. Screen coordinates are pixels with the origin at the bottom left.
#pragma once

#include <vector>

#include "Math.h"

namespace zel {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};
    Vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    // Mouse (or the single pointer of a headless script).
    void pointerDown(Vec2 screen);
    void pointerMove(Vec2 screen);
    void pointerUp();
    // Real touches, by finger id.
    void touchDown(int finger, Vec2 screen);
    void touchMove(int finger, Vec2 screen);
    void touchUp(int finger);

    // Button 0 is the primary pointer button; a touch on the screen reports as it too.
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    Vec2 mousePosition() const { return pointer_; }

    // Touches that are down (a touch that ended this frame is not counted).
    int touchCount() const { return static_cast<int>(touches_.size()); }
    Touch getTouch(int index) const;

    // Physics steps that have run since the current press began (0 when nothing is pressed).
    int fixedStepsSincePress() const { return stepsSincePress_; }

    // Engine side.
    void beginFrame();
    void afterFixedStep();

  private:
    enum class Kind { PointerDown, PointerMove, PointerUp, TouchDown, TouchMove, TouchUp };
    struct Event {
        Kind kind;
        int finger;
        Vec2 pos;
    };
    struct TouchState {
        int finger;
        Vec2 pos;
        Vec2 lastPos;
        bool began;
        bool endDeferred;
    };
    void apply(const Event& e);
    bool anyDown() const { return buttonHeld_ || !realTouches_.empty(); }

    std::vector<Event> queue_;
    std::vector<TouchState> realTouches_;
    std::vector<Touch> touches_;
    Vec2 pointer_{0.0f};
    Vec2 pointerAtFrameStart_{0.0f};
    bool buttonHeld_ = false;
    bool buttonHeldAtFrameStart_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    bool releaseDeferred_ = false;
    int stepsSincePress_ = 0;
};

}  // namespace zel
