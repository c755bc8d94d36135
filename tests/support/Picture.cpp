#include "support/Picture.h"

#include <algorithm>

// stb_image's reader, private to this file (STB_IMAGE_STATIC): the renderer compiles its own
// copy, and a test that links both must not see the same names twice.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace zel::test {

Vec3 Picture::at(Vec2 screen) const {
    int x = std::clamp(static_cast<int>(screen.x), 0, width - 1);
    int y = std::clamp(height - 1 - static_cast<int>(screen.y), 0, height - 1);
    const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return Vec3(p[0], p[1], p[2]) / 255.0f;
}

Picture loadPng(const std::filesystem::path& png) {
    Picture picture;
    int channels = 0;
    unsigned char* pixels =
        stbi_load(png.string().c_str(), &picture.width, &picture.height, &channels, 4);
    if (!pixels) return Picture{};
    picture.rgba.assign(pixels,
                        pixels + static_cast<std::size_t>(picture.width) * picture.height * 4);
    stbi_image_free(pixels);
    return picture;
}

}  // namespace zel::test
