/*
 * Copies the framebuffer's pixels into memory and encodes them as a PNG held in a string before
 * the file is touched, so a failed read or encode leaves an existing file as it was.
 */
#include "Screenshot.h"

#include <cstdint>
#include <vector>

#include <stb/stb_image_write.h>

#include "Gl.h"
#include "platform/Files.h"

namespace zel::render {

std::string saveScreenshot(const std::filesystem::path& file, int width, int height) {
    if (width <= 0 || height <= 0) return "screenshot " + file.string() + ": nothing drawn yet";
    // Widened to size_t before multiplying, so the byte count is not computed in int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR)
        return "screenshot " + file.string() + ": the picture cannot be read back";

    std::string png;
    // The encoder may deliver the PNG in pieces, so each is appended. Having no captures, the
    // lambda converts to the plain function pointer stb takes, and the string travels as its
    // context.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
    };
    // GL rows run bottom up; a negative stride from the last row writes them top down.
    const std::uint8_t* lastRow = pixels.data() + static_cast<std::size_t>(height - 1) * width * 4;
    if (!stbi_write_png_to_func(append, &png, width, height, 4, lastRow, -width * 4))
        return "screenshot " + file.string() + ": cannot encode the PNG";
    if (!Files::writeAtomic(file, png)) return "screenshot " + file.string() + ": cannot write";
    return {};
}

}  // namespace zel::render
