// Where the program finds its authored data: the folder --assets names, or else an "assets"
// folder beside the executable (the build links one there), or else the installed
// share/zelvora/assets beside the executable's bin folder, or else the source tree it was
// built from.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zel {

struct AssetsLocation {
    std::filesystem::path dir;  // empty: none found, the built-in place stays
    std::string error;          // --assets named something that is not a folder of the game's data
};

// The folders tried, in order, for an executable at exe.
std::vector<std::filesystem::path> assetsCandidates(const std::filesystem::path& exe);
AssetsLocation findAssets(const std::string& asked, const std::filesystem::path& exe);
// This program's executable (from /proc/self/exe, else argv0).
std::filesystem::path executablePath(const char* argv0);

}  // namespace zel
