/*
 * Feeds SDL's mouse and finger events to the engine's Input, with positions converted for the size
 * of the drawable. handle first drops fingers that are not on a screen, then passes the left
 * button and mouse motion on as the pointer and fingers as numbered touches. A finger keeps its
 * number in fingers_ from press to release, so one SdlInput must see its down, motion and up
 * events in that order.
 */
#include "SdlInput.h"

#include "platform/Input.h"

namespace zel {

Vec2 SdlInput::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return Vec2(static_cast<float>(w), static_cast<float>(h));
}

// SDL gives mouse positions in window points, but the picture is measured in pixels: a window 800
// points wide may be 1600 pixels wide on a dense display. Both sizes are asked for at each call,
// so a resize needs no extra handling.
Vec2 SdlInput::mouseToScreen(int x, int y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return windowPointToScreen(Vec2(static_cast<float>(x), static_cast<float>(y)),
                               Vec2(static_cast<float>(w), static_cast<float>(h)), drawableSize());
}

namespace {
// Only a touch screen's fingers are touches at their place on the window; a touchpad reports
// fingers too, at places on the pad, and its moves already reach the game as the mouse.
bool onTheScreen(const SDL_TouchFingerEvent& finger) {
    return SDL_GetTouchDeviceType(finger.touchId) == SDL_TOUCH_DEVICE_DIRECT;
}
}  // namespace

bool SdlInput::handle(const SDL_Event& event, Input& input) {
    bool finger = event.type == SDL_FINGERDOWN || event.type == SDL_FINGERMOTION ||
                  event.type == SDL_FINGERUP;
    if (finger && !onTheScreen(event.tfinger)) return false;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL makes from touches carry SDL_TOUCH_MOUSEID; taking them too
            // would report one finger twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return false;
            input.pointerDown(mouseToScreen(event.button.x, event.button.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return false;
            // pointerUp takes no position, so the pointer is first moved to where the button came
            // up.
            input.pointerMove(mouseToScreen(event.button.x, event.button.y));
            input.pointerUp();
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            input.pointerMove(mouseToScreen(event.motion.x, event.motion.y));
            return true;
        case SDL_FINGERDOWN: {
            int number = fingers_.press(event.tfinger.fingerId);
            input.touchDown(number,
                            fingerToScreen(Vec2(event.tfinger.x, event.tfinger.y), drawableSize()));
            return true;
        }
        case SDL_FINGERMOTION: {
            int number = fingers_.find(event.tfinger.fingerId);
            // A negative number means that no press is on record for this finger, so there is no
            // touch to move.
            if (number < 0) return false;
            input.touchMove(number,
                            fingerToScreen(Vec2(event.tfinger.x, event.tfinger.y), drawableSize()));
            return true;
        }
        case SDL_FINGERUP: {
            int number = fingers_.find(event.tfinger.fingerId);
            if (number < 0) return false;
            input.touchMove(number,
                            fingerToScreen(Vec2(event.tfinger.x, event.tfinger.y), drawableSize()));
            // The number is given up last, because the final move above still needs it.
            input.touchUp(fingers_.release(event.tfinger.fingerId));
            return true;
        }
        default:
            return false;
    }
}

}  // namespace zel
