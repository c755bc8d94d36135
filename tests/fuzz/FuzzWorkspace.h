// A data directory for the fuzz targets, emptied before each input.
#pragma once

#include <filesystem>

namespace zel::fuzz {

struct Workspace {
    // The directory, made on first use and emptied of what the last input left.
    static const std::filesystem::path& fresh();
};

}  // namespace zel::fuzz
