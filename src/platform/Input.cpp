#include "Input.h"

#include <algorithm>

namespace zel {

void Input::pointerDown(Vec2 screen) {
    queue_.push_back({Kind::PointerDown, 0, screen});
}
void Input::pointerMove(Vec2 screen) {
    queue_.push_back({Kind::PointerMove, 0, screen});
}
void Input::pointerUp() {
    queue_.push_back({Kind::PointerUp, 0, pointer_});
}
void Input::touchDown(int finger, Vec2 screen) {
    queue_.push_back({Kind::TouchDown, finger, screen});
}
void Input::touchMove(int finger, Vec2 screen) {
    queue_.push_back({Kind::TouchMove, finger, screen});
}
void Input::touchUp(int finger) {
    queue_.push_back({Kind::TouchUp, finger, {}});
}

bool Input::getMouseButton(int button) const {
    return button == 0 && anyDown();
}
bool Input::getMouseButtonDown(int button) const {
    return button == 0 && pressedThisFrame_;
}
bool Input::getMouseButtonUp(int button) const {
    return button == 0 && releasedThisFrame_;
}

Touch Input::getTouch(int index) const {
    if (index < 0 || index >= touchCount()) return {};
    return touches_[index];
}

void Input::beginFrame() {
    bool wasDown = anyDown();
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    pointerAtFrameStart_ = pointer_;
    std::erase_if(realTouches_, [](const TouchState& t) { return t.endDeferred; });
    for (auto& t : realTouches_) {
        t.lastPos = t.pos;
        t.began = false;
    }
    buttonHeldAtFrameStart_ = buttonHeld_ && !releaseDeferred_;
    if (releaseDeferred_) {
        // A press and release within one frame: the press was seen for a frame, now release.
        releaseDeferred_ = false;
        buttonHeld_ = false;
    }
    std::vector<Event> events;
    events.swap(queue_);
    for (const Event& e : events) apply(e);

    bool down = anyDown();
    if (down && !wasDown) {
        pressedThisFrame_ = true;
        stepsSincePress_ = 0;
    }
    if (!down && wasDown) releasedThisFrame_ = true;
    if (!down) stepsSincePress_ = 0;

    touches_.clear();
    for (const auto& t : realTouches_) {
        TouchPhase phase = t.began              ? TouchPhase::Began
                           : t.pos != t.lastPos ? TouchPhase::Moved
                                                : TouchPhase::Stationary;
        touches_.push_back({t.finger, t.pos, t.pos - t.lastPos, phase});
    }
    if (realTouches_.empty() && buttonHeld_) {
        TouchPhase phase = pressedThisFrame_                  ? TouchPhase::Began
                           : pointer_ != pointerAtFrameStart_ ? TouchPhase::Moved
                                                              : TouchPhase::Stationary;
        touches_.push_back({0, pointer_, pointer_ - pointerAtFrameStart_, phase});
    }
}

void Input::afterFixedStep() {
    if (anyDown()) ++stepsSincePress_;
}

void Input::apply(const Event& e) {
    auto touch = std::find_if(realTouches_.begin(), realTouches_.end(),
                              [&](const TouchState& t) { return t.finger == e.finger; });
    switch (e.kind) {
        case Kind::PointerDown:
            pointer_ = e.pos;
            buttonHeld_ = true;
            releaseDeferred_ = false;
            break;
        case Kind::PointerMove:
            pointer_ = e.pos;
            break;
        case Kind::PointerUp:
            // A press that began in this same batch is kept for one frame so that it is seen.
            if (buttonHeld_ && !buttonHeldAtFrameStart_)
                releaseDeferred_ = true;
            else
                buttonHeld_ = false;
            break;
        case Kind::TouchDown:
            if (touch == realTouches_.end())
                realTouches_.push_back({e.finger, e.pos, e.pos, true, false});
            break;
        case Kind::TouchMove:
            if (touch != realTouches_.end()) touch->pos = e.pos;
            break;
        case Kind::TouchUp:
            if (touch == realTouches_.end()) break;
            if (touch->began)
                touch->endDeferred = true;
            else
                realTouches_.erase(touch);
            break;
    }
}

}  // namespace zel
