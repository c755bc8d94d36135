/*
 * Opens a WebGL2 context on a page element and sizes its drawing buffer in device pixels. The
 * constructor makes the context current and does the first fit; later calls of fitToPage follow
 * changes of size or density.
 */
#include "PageCanvas.h"

#include <cmath>

namespace zel {

PageCanvas::PageCanvas(const char* selector) : selector_(selector) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    // As on the desktop: no multisampling, which software WebGL pays for dearly.
    attributes.antialias = EM_FALSE;
    attributes.alpha = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    context_ = emscripten_webgl_create_context(selector, &attributes);
    // Zero or a negative value means failure; storing 0 makes the destructor skip the context.
    if (context_ <= 0) {
        error_ = "this browser cannot give the game WebGL2";
        context_ = 0;
        return;
    }
    emscripten_webgl_make_context_current(context_);
    fitToPage();
}

PageCanvas::~PageCanvas() {
    if (context_) emscripten_webgl_destroy_context(context_);
}

Vec2 PageCanvas::pageSize() const {
    double w = 0, h = 0;
    emscripten_get_element_css_size(selector_, &w, &h);
    return Vec2(static_cast<float>(w), static_cast<float>(h));
}

Vec2 PageCanvas::fitToPage() {
    Vec2 page = pageSize();
    double density = emscripten_get_device_pixel_ratio();
    // 411 CSS pixels at density 2.625 give 1078.875, so 1079; a collapsed element still gets 1.
    int w = std::max(1, static_cast<int>(std::lround(page.x * density)));
    int h = std::max(1, static_cast<int>(std::lround(page.y * density)));
    // Setting a canvas's size clears it even when nothing changes, so equal sizes are skipped.
    // pixels_ starts at zero and w and h are at least 1, so the first call sets it.
    if (w != static_cast<int>(pixels_.x) || h != static_cast<int>(pixels_.y)) {
        emscripten_set_canvas_element_size(selector_, w, h);
        pixels_ = Vec2(static_cast<float>(w), static_cast<float>(h));
    }
    return pixels_;
}

}  // namespace zel
