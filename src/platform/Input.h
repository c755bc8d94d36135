// Pointer and touch input. Front ends queue events; the engine applies them at the start of a
// frame. A mouse acts as touch 0 while its button is held, so drags and flicks work with a
// mouse too. Screen coordinates are pixels with the origin at the bottom left.
//
// Two views of the same contacts (the mouse button and each finger):
// - Frames (update, the user interface) see the state of the frame; a press and release that
//   arrive together are seen as held for one frame.
// - Physics steps (fixedUpdate) see every change in order, one change of a contact per step: a
//   press is held until a step has seen it and a release until a step has seen that, however
//   short the tap and whatever the frame rate. While a contact still has changes waiting, a step
//   sees the position the change happened at; then it follows the contact live.
// A press that the user interface took (it landed on a button or a panel) is left out of the
// physics steps' view for as long as it lasts, so the world only gets the presses no element
// took.
//
// The pointer (mousePosition) is the mouse, or the first finger down while fingers touch the
// screen, so a tap of a finger aims where the finger is.
//
// Keys of a keyboard, where the device has one, are seen by frames: a key pressed between two
// frames is down in the next frame only (getKeyDown), however short the press. What a key does
// to the world it does through the pointer or a button, which carry it to the physics steps.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Math.h"

namespace zel {

enum class TouchPhase { Began, Moved, Stationary, Ended };

// The keys the game listens to.
enum class Key {
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Left,
    Right,
    Enter,
    Space,
    Escape,
    F11,
};

// A key by its name in scripts ("1" to "9", "Left", "Right", "Enter", "Space",
// "Escape", "F11"), or nothing for a name no key has; and every name, for error messages.
std::optional<Key> keyNamed(std::string_view name);
std::string keyNames();

struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};
    Vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    // The contact id of the mouse button in newPresses() and take().
    static constexpr int kMouse = -1;
    // The most changes a contact keeps waiting for physics steps (at time scale 0 no step runs);
    // older taps beyond that are dropped in pairs.
    static constexpr std::size_t kMaxWaitingChanges = 16;

    // Mouse (or the single pointer of a headless script).
    void pointerDown(Vec2 screen);
    void pointerMove(Vec2 screen);
    void pointerUp();
    // Real touches, by finger id.
    void touchDown(int finger, Vec2 screen);
    void touchMove(int finger, Vec2 screen);
    void touchUp(int finger);

    // A key went down (key repeats are not presses).
    void keyDown(Key key);
    // Whether the device has a keyboard (front ends say so before the scene is built).
    void setKeyboard(bool present) { keyboard_ = present; }
    bool hasKeyboard() const { return keyboard_; }
    // The key went down since the frame before this one.
    bool getKeyDown(Key key) const;

    // Button 0 is the primary pointer button; a touch on the screen reports as it too.
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    Vec2 mousePosition() const;

    // Touches that are down (a touch that ended this frame or step is not counted).
    int touchCount() const;
    Touch getTouch(int index) const;

    // Physics steps that have run since the current press began (0 when nothing is pressed).
    int fixedStepsSincePress() const { return stepsSincePress_; }
    // Whether some press or release still waits for a physics step to see it.
    bool changesWaitingForSteps() const;

    // The user interface's side: the contacts pressed in this frame, with where they landed,
    // and taking one of them away from the physics steps.
    struct Press {
        int contact;  // a finger id, or kMouse
        Vec2 position;
    };
    const std::vector<Press>& newPresses() const { return newPresses_; }
    void take(int contact);

    // Engine side.
    void beginFrame();
    void beginFixedStep();
    void afterFixedStep();

  private:
    enum class Kind { PointerDown, PointerMove, PointerUp, TouchDown, TouchMove, TouchUp, KeyDown };
    struct Event {
        Kind kind;
        int finger;  // the key, for KeyDown
        Vec2 pos;
    };
    struct TouchState {
        int finger;
        Vec2 pos;
        Vec2 lastPos;
        bool began;
        bool endDeferred;
    };
    // A press or release of a contact, as physics steps see it.
    struct Change {
        bool down;
        Vec2 pos;
        bool taken;
    };
    // A contact as physics steps see it.
    struct StepContact {
        int id;
        bool liveDown = false;  // the contact's state now
        Vec2 livePos{0.0f};
        std::vector<Change> waiting;  // oldest first
        bool down = false;            // as the current step sees it
        bool taken = false;           // the current press belongs to the user interface
        bool began = false;
        bool ended = false;
        Vec2 pos{0.0f};
        Vec2 lastPos{0.0f};
        bool seen() const { return down && !taken; }
    };

    void apply(const Event& e);
    bool anyDown() const { return buttonHeld_ || !realTouches_.empty(); }
    StepContact& stepContact(int id);
    void queueChange(int id, bool down, Vec2 pos);
    void moveLive(int id, Vec2 pos);
    // The contacts a physics step sees, in the order of their presses (the mouse only while no
    // finger is seen, as touch 0).
    std::vector<const StepContact*> seenInStep() const;
    bool inStep() const { return inStep_; }

    std::vector<Event> queue_;
    std::vector<TouchState> realTouches_;
    std::vector<Touch> touches_;
    std::vector<Press> newPresses_;
    std::vector<Key> keysDown_;              // this frame's
    std::vector<StepContact> stepContacts_;  // in the order of their presses
    Vec2 mouse_{0.0f};
    Vec2 pointer_{0.0f};
    Vec2 pointerAtFrameStart_{0.0f};
    Vec2 stepPointer_{0.0f};
    bool buttonHeld_ = false;
    bool buttonHeldAtFrameStart_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    bool releaseDeferred_ = false;
    bool inStep_ = false;
    bool keyboard_ = false;
    int stepsSincePress_ = 0;
};

}  // namespace zel
