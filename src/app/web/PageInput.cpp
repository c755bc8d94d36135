/*
 * Listens to touch and mouse events on the canvas and passes them to Input in screen coordinates.
 * Both handlers are static functions that get the object back through the user data pointer, and
 * both convert positions through toScreen. Touches go through fingers_, which ties the browser's
 * identifiers to finger numbers, while the mouse needs only mouseHeld_.
 */
#include "PageInput.h"

#include "PageCanvas.h"
#include "platform/Input.h"

namespace zel {

// The page keeps the bare this pointer, so the object must stay where it is until its destructor
// runs, and the canvas must outlive it.
PageInput::PageInput(PageCanvas& canvas, Input& input) : canvas_(canvas), input_(input) {
    const char* target = canvas.selector();
    emscripten_set_touchstart_callback(target, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(target, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(target, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(target, this, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(target, this, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(target, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(target, this, EM_TRUE, onMouse);
}

PageInput::~PageInput() {
    const char* target = canvas_.selector();
    // A null callback removes the handler; left in place, the next event would reach a destroyed
    // object.
    emscripten_set_touchstart_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(target, nullptr, EM_TRUE, nullptr);
}

// Event positions are CSS pixels from the canvas's top left.
Vec2 PageInput::toScreen(long x, long y) const {
    return windowPointToScreen(Vec2(static_cast<float>(x), static_cast<float>(y)),
                               canvas_.pageSize(), canvas_.pixelSize());
}

EM_BOOL PageInput::onTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    auto& me = *static_cast<PageInput*>(self);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The list also holds fingers that are down but did not cause this event.
        if (!touch.isChanged) continue;
        Vec2 screen = me.toScreen(touch.targetX, touch.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            me.input_.touchDown(me.fingers_.press(touch.identifier), screen);
            continue;
        }
        int number = me.fingers_.find(touch.identifier);
        // A finger without a number did not start on this canvas or was already released.
        if (number < 0) continue;
        // An ending touch is moved first too, so the finger lifts at its last position.
        me.input_.touchMove(number, screen);
        if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
            me.input_.touchUp(me.fingers_.release(touch.identifier));
    }
    return EM_TRUE;  // no page scroll, zoom or imitation mouse events
}

EM_BOOL PageInput::onMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    auto& me = *static_cast<PageInput*>(self);
    // Only the left button plays. Moves are exempt because their button field does not tell which
    // button is held. EM_FALSE leaves other buttons to the browser.
    if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && event->button != 0) return EM_FALSE;
    Vec2 screen = me.toScreen(event->targetX, event->targetY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            me.mouseHeld_ = true;
            me.input_.pointerDown(screen);
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            // A release whose press was not seen here is dropped, so pointerUp always follows a
            // pointerDown.
            if (!me.mouseHeld_) break;
            me.mouseHeld_ = false;
            me.input_.pointerMove(screen);
            me.input_.pointerUp();
            break;
        default:
            // Moves are passed on with no button held as well.
            me.input_.pointerMove(screen);
            break;
    }
    return EM_TRUE;
}

}  // namespace zel
