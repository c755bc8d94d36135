// Turns the page's touch and mouse events on the canvas into the engine's touch and pointer
// input. Fingers arrive as real touches; the browser's imitation mouse events that follow a
// touch are suppressed, so one finger never counts twice.
#pragma once

#include <emscripten/html5.h>

#include "app/InputMapping.h"

namespace zel {

class PageCanvas;
class Input;

class PageInput {
  public:
    PageInput(PageCanvas& canvas, Input& input);
    ~PageInput();
    PageInput(const PageInput&) = delete;
    PageInput& operator=(const PageInput&) = delete;

  private:
    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* self);
    Vec2 toScreen(long x, long y) const;

    PageCanvas& canvas_;
    Input& input_;
    FingerNumbers fingers_;
    bool mouseHeld_ = false;
};

}  // namespace zel
