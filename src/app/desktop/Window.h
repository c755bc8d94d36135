// The SDL window and its OpenGL ES 3.0 context, opened and closed together.
#pragma once

#include <string>

#include <SDL2/SDL.h>

#include "platform/Math.h"

namespace zel {

class Window {
  public:
    // Opens a resizable, high-density-aware window of size points. On failure, ok() is
    // false and error() says why.
    Window(const std::string& title, Vec2 size, bool vsync);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }
    SDL_Window* sdl() const { return window_; }

    // The size of the picture in pixels (more than the window's points on a dense display).
    Vec2 drawableSize() const;
    void toggleFullScreen();
    void present() { SDL_GL_SwapWindow(window_); }

  private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool sdlStarted_ = false;
    std::string error_;
};

}  // namespace zel
