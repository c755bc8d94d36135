// Turns SDL's mouse and finger events into the engine's pointer and touch input: the mouse as
// the pointer, the fingers of a touch screen as touches numbered from 0 (the engine makes the
// first finger the pointer). A touchpad's fingers are left out: its moves come as the mouse.
#pragma once

#include <SDL2/SDL.h>

#include "app/InputMapping.h"

namespace zel {

class Input;

class SdlInput {
  public:
    explicit SdlInput(SDL_Window* window) : window_(window) {}
    // Feeds the event to input if it is a pointer or finger event; says whether it was.
    bool handle(const SDL_Event& event, Input& input);

  private:
    Vec2 mouseToScreen(int x, int y) const;
    Vec2 drawableSize() const;

    SDL_Window* window_;
    FingerNumbers fingers_;
};

}  // namespace zel
