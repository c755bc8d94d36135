/*
 * Turns queued pointer, touch and key events into two views of the input, one per frame and one
 * per fixed step. beginFrame drains the queue, updates the frame's state and files presses and
 * releases under their contact. beginFixedStep then hands out at most one of these changes per
 * contact, so a quick tap still reaches two separate steps. Between beginFixedStep and
 * afterFixedStep the mouse and touch queries answer from the step view, otherwise from the frame
 * view. Keys have a frame view only.
 */
#include "Input.h"

#include <algorithm>

namespace zel {

void Input::pointerDown(Vec2 screen) {
    queue_.push_back({Kind::PointerDown, kMouse, screen});
}
void Input::pointerMove(Vec2 screen) {
    queue_.push_back({Kind::PointerMove, kMouse, screen});
}
void Input::pointerUp() {
    queue_.push_back({Kind::PointerUp, kMouse, {}});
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

namespace {

constexpr struct {
    Key key;
    const char* name;
} kKeyNames[] = {
    {Key::Digit1, "1"},    {Key::Digit2, "2"},      {Key::Digit3, "3"},    {Key::Digit4, "4"},
    {Key::Digit5, "5"},    {Key::Digit6, "6"},      {Key::Digit7, "7"},    {Key::Digit8, "8"},
    {Key::Digit9, "9"},    {Key::Left, "Left"},     {Key::Right, "Right"}, {Key::Enter, "Enter"},
    {Key::Space, "Space"}, {Key::Escape, "Escape"}, {Key::F11, "F11"},
};

}  // namespace

// The match is exact, case included: "Left" is found, "left" gives an empty optional.
std::optional<Key> keyNamed(std::string_view name) {
    for (const auto& entry : kKeyNames)
        if (name == entry.name) return entry.key;
    return std::nullopt;
}

std::string keyNames() {
    std::string names;
    for (const auto& entry : kKeyNames)
        names += (names.empty() ? "" : ", ") + std::string(entry.name);
    return names;
}

void Input::keyDown(Key key) {
    // The key travels in the event's finger field; apply casts it back.
    queue_.push_back({Kind::KeyDown, static_cast<int>(key), {}});
}

bool Input::getKeyDown(Key key) const {
    return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

std::vector<const Input::StepContact*> Input::seenInStep() const {
    std::vector<const StepContact*> seen;
    const StepContact* mouse = nullptr;
    for (const StepContact& c : stepContacts_) {
        if (!c.seen()) continue;
        if (c.id == kMouse)
            mouse = &c;
        else
            seen.push_back(&c);
    }
    // The mouse is listed only when no finger is, so a held mouse beside two fingers still gives a
    // count of 2.
    if (seen.empty() && mouse) seen.push_back(mouse);
    return seen;
}

bool Input::getMouseButton(int button) const {
    if (button != 0) return false;
    if (inStep()) return !seenInStep().empty();
    return anyDown();
}

bool Input::getMouseButtonDown(int button) const {
    if (button != 0) return false;
    // In a step each contact's press counts, even a second finger's. The frame view reports a
    // press only when nothing was down before.
    if (inStep())
        return std::any_of(stepContacts_.begin(), stepContacts_.end(),
                           [](const StepContact& c) { return c.seen() && c.began; });
    return pressedThisFrame_;
}

bool Input::getMouseButtonUp(int button) const {
    if (button != 0) return false;
    // A release whose press was taken stays hidden here, because the taken mark outlives the
    // press.
    if (inStep())
        return std::any_of(stepContacts_.begin(), stepContacts_.end(),
                           [](const StepContact& c) { return c.ended && !c.taken; });
    return releasedThisFrame_;
}

Vec2 Input::mousePosition() const {
    return inStep() ? stepPointer_ : pointer_;
}

int Input::touchCount() const {
    if (inStep()) return static_cast<int>(seenInStep().size());
    return static_cast<int>(touches_.size());
}

Touch Input::getTouch(int index) const {
    // The index is checked against the view that is read below, since touchCount switches views in
    // the same way.
    if (index < 0 || index >= touchCount()) return {};
    if (!inStep()) return touches_[index];
    const StepContact& c = *seenInStep()[index];
    TouchPhase phase = c.began              ? TouchPhase::Began
                       : c.pos != c.lastPos ? TouchPhase::Moved
                                            : TouchPhase::Stationary;
    // A contact that just began reports no movement, as lastPos may still hold where its previous
    // press ended. The mouse appears as finger 0.
    return {c.id == kMouse ? 0 : c.id, c.pos, c.began ? Vec2(0.0f) : c.pos - c.lastPos, phase};
}

bool Input::changesWaitingForSteps() const {
    return std::any_of(stepContacts_.begin(), stepContacts_.end(),
                       [](const StepContact& c) { return !c.waiting.empty(); });
}

void Input::take(int contact) {
    for (StepContact& c : stepContacts_) {
        if (c.id != contact) continue;
        // Searching from the newest change finds a press that no step has seen yet. For a waiting
        // press and release, the release is passed over and the press marked. Only when no press
        // is waiting is the contact that the steps already hold marked instead.
        for (auto it = c.waiting.rbegin(); it != c.waiting.rend(); ++it) {
            if (it->down) {
                it->taken = true;
                return;
            }
        }
        if (c.down) c.taken = true;
        return;
    }
}

Input::StepContact& Input::stepContact(int id) {
    auto found = std::find_if(stepContacts_.begin(), stepContacts_.end(),
                              [&](const StepContact& c) { return c.id == id; });
    if (found != stepContacts_.end()) return *found;
    StepContact& c = stepContacts_.emplace_back();
    c.id = id;
    return c;
}

void Input::queueChange(int id, bool down, Vec2 pos) {
    StepContact& c = stepContact(id);
    // A repeated press or release is dropped here, so a contact's waiting changes strictly
    // alternate between down and up.
    if (c.liveDown == down) return;
    c.liveDown = down;
    c.livePos = pos;
    c.waiting.push_back({down, pos, false});
    // Only a stopped clock lets changes pile up; the oldest taps go first, a press with its
    // release, so the changes still alternate.
    if (c.waiting.size() > kMaxWaitingChanges)
        c.waiting.erase(c.waiting.begin(), c.waiting.begin() + 2);
    if (down) newPresses_.push_back({id, pos});
}

// Moves are not queued: only the latest position is kept, and a step reads it once the contact has
// no change waiting.
void Input::moveLive(int id, Vec2 pos) {
    auto found = std::find_if(stepContacts_.begin(), stepContacts_.end(),
                              [&](const StepContact& c) { return c.id == id; });
    if (found != stepContacts_.end() && found->liveDown) found->livePos = pos;
}

void Input::beginFrame() {
    // Must be read before deferred releases are carried out and events applied, or the comparisons
    // below would miss this frame's press or release.
    bool wasDown = anyDown();
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    newPresses_.clear();
    keysDown_.clear();
    pointerAtFrameStart_ = mouse_;
    // These fingers were lifted in the frame they touched down; they have now been shown for that
    // one frame.
    std::erase_if(realTouches_, [](const TouchState& t) { return t.endDeferred; });
    for (auto& t : realTouches_) {
        t.lastPos = t.pos;
        t.began = false;
    }
    // A deferred release counts as not held, so a new press in this frame that is also released in
    // it is deferred again.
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
        // Counts the fixed steps finished since the press; it returns to zero whenever nothing is
        // down.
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
    // With no finger on the screen, a held mouse button is presented as a single touch with finger
    // 0.
    if (realTouches_.empty() && buttonHeld_) {
        TouchPhase phase = pressedThisFrame_                ? TouchPhase::Began
                           : mouse_ != pointerAtFrameStart_ ? TouchPhase::Moved
                                                            : TouchPhase::Stationary;
        touches_.push_back({0, mouse_, mouse_ - pointerAtFrameStart_, phase});
    }
    // The first finger on the screen is the pointer while fingers touch it; it stays where the
    // last finger let go until the mouse moves.
    if (!realTouches_.empty()) pointer_ = realTouches_.front().pos;
}

void Input::beginFixedStep() {
    // A released contact survives the step that reports its release and is dropped at the start of
    // the next one.
    std::erase_if(stepContacts_,
                  [](const StepContact& c) { return !c.down && !c.liveDown && c.waiting.empty(); });
    for (StepContact& c : stepContacts_) {
        c.lastPos = c.pos;
        c.began = false;
        c.ended = false;
        // One change per step: after a tap within one frame, the first step sees began and the
        // second sees ended. The position comes from the change itself, since livePos may already
        // have moved on.
        if (!c.waiting.empty()) {
            Change change = c.waiting.front();
            c.waiting.erase(c.waiting.begin());
            c.down = change.down;
            c.began = change.down;
            c.ended = !change.down;
            // Only a press sets the mark; a release keeps it, which is how getMouseButtonUp knows
            // to ignore it.
            if (change.down) c.taken = change.taken;
            c.pos = change.pos;
        } else if (c.down) {
            c.pos = c.livePos;
        }
    }
    inStep_ = true;
    std::vector<const StepContact*> seen = seenInStep();
    // The first contact listed leads the pointer; with none listed and no release to show, the
    // pointer stays where it was.
    if (!seen.empty()) {
        stepPointer_ = seen.front()->pos;
    } else {
        // A release leaves the pointer where the contact let go.
        for (const StepContact& c : stepContacts_)
            if (c.ended && !c.taken) stepPointer_ = c.pos;
    }
}

void Input::afterFixedStep() {
    inStep_ = false;
    if (anyDown()) ++stepsSincePress_;
}

// Runs once per queued event, in arrival order. The finger lookup is also made for mouse and key
// events, but only the touch cases use its result.
void Input::apply(const Event& e) {
    auto touch = std::find_if(realTouches_.begin(), realTouches_.end(),
                              [&](const TouchState& t) { return t.finger == e.finger; });
    switch (e.kind) {
        case Kind::PointerDown:
            mouse_ = pointer_ = e.pos;
            buttonHeld_ = true;
            // A press after a release in the same batch cancels the deferral, so down, up, down
            // leaves the button held.
            releaseDeferred_ = false;
            queueChange(kMouse, true, e.pos);
            break;
        case Kind::PointerMove:
            mouse_ = pointer_ = e.pos;
            moveLive(kMouse, e.pos);
            break;
        case Kind::PointerUp:
            // A press that began in this same batch is kept for one frame so that it is seen.
            if (buttonHeld_ && !buttonHeldAtFrameStart_)
                releaseDeferred_ = true;
            else
                buttonHeld_ = false;
            // The steps get the release at once even when the frame view defers it, because their
            // queue already keeps press and release apart.
            queueChange(kMouse, false, mouse_);
            break;
        case Kind::TouchDown:
            // A second down for a finger already listed is ignored.
            if (touch == realTouches_.end()) {
                realTouches_.push_back({e.finger, e.pos, e.pos, true, false});
                queueChange(e.finger, true, e.pos);
            }
            break;
        case Kind::TouchMove:
            if (touch != realTouches_.end()) {
                touch->pos = e.pos;
                moveLive(e.finger, e.pos);
            }
            break;
        case Kind::KeyDown:
            keysDown_.push_back(static_cast<Key>(e.finger));
            break;
        case Kind::TouchUp:
            if (touch == realTouches_.end()) break;
            // A touch release carries no position, so the finger's last known one is used. This
            // must come before the erase below, which invalidates the iterator.
            queueChange(e.finger, false, touch->pos);
            if (touch->began)
                touch->endDeferred = true;
            else
                realTouches_.erase(touch);
            break;
    }
}

}  // namespace zel
