// The page's canvas: its WebGL2 context, and its drawing size kept at the device's pixel
// density as the page is resized or the phone turned.
#pragma once

#include <string>

#include <emscripten/html5.h>

#include "platform/Math.h"

namespace zel {

class PageCanvas {
  public:
    // Opens WebGL2 (OpenGL ES 3.0) on the element matched by selector ("#canvas"). On
    // failure ok() is false and error() says why.
    explicit PageCanvas(const char* selector);
    ~PageCanvas();
    PageCanvas(const PageCanvas&) = delete;
    PageCanvas& operator=(const PageCanvas&) = delete;

    bool ok() const { return context_ > 0; }
    const std::string& error() const { return error_; }
    const char* selector() const { return selector_; }

    // Matches the drawing buffer to the element's size on the page times the pixel density;
    // returns the size in pixels.
    Vec2 fitToPage();
    // The element's size on the page, in CSS pixels.
    Vec2 pageSize() const;
    // The drawing buffer's size, in pixels.
    Vec2 pixelSize() const { return pixels_; }

  private:
    const char* selector_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    Vec2 pixels_{0.0f};
    std::string error_;
};

}  // namespace zel
