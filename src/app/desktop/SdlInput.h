// Turns SDL's mouse and finger events into the engine's pointer and touch input.
#pragma once

#include <SDL2/SDL.h>

#include "../InputMapping.h"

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
