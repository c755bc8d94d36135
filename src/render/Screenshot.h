// Saves what the current framebuffer shows as a PNG image.
#pragma once

#include <filesystem>
#include <string>

namespace zel::render {

// Reads width x height pixels of the framebuffer being drawn and writes them, top row first,
// to file (atomically). Returns an empty string, or an error naming the file.
std::string saveScreenshot(const std::filesystem::path& file, int width, int height);

}  // namespace zel::render
