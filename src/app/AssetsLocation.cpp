/*
 * Picks the data folder by looking for game.json in it. A folder asked for by name is either
 * accepted or refused with an error, without falling back to the others; if none is asked for, the
 * first candidate that holds the file wins.
 */
#include "app/AssetsLocation.h"

namespace zel {

namespace fs = std::filesystem;

namespace {

// With an error_code a missing or unreadable folder gives false instead of an exception.
bool holdsGameData(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "game.json", ec);
}

}  // namespace

// For /usr/bin/zelvora: /usr/bin/assets, then /usr/share/zelvora/assets, then the folder compiled
// in.
std::vector<fs::path> assetsCandidates(const fs::path& exe) {
    fs::path bin = exe.parent_path();
    return {bin / "assets", bin.parent_path() / "share" / "zelvora" / "assets",
            fs::path(ZEL_ASSETS_DIR)};
}

AssetsLocation findAssets(const std::string& asked, const fs::path& exe) {
    if (!asked.empty()) {
        std::error_code ec;
        fs::path dir = fs::absolute(asked, ec);
        if (ec || !fs::is_directory(dir, ec))
            return {dir, "option --assets needs a folder, and " + dir.string() + " is not one"};
        if (!holdsGameData(dir))
            return {dir, "option --assets: " + dir.string() + " holds no game.json"};
        return {dir, ""};
    }
    auto candidates = assetsCandidates(exe);
    for (const fs::path& dir : candidates)
        if (holdsGameData(dir)) return {dir, ""};
    // None holds the data: the built-in place stays, and loading names the full path of what
    // is missing there.
    return {};
}

fs::path executablePath(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return self;
    // A relative argv0 is completed from the current directory; PATH is not searched.
    return fs::absolute(argv0 ? argv0 : "zelvora", ec);
}

}  // namespace zel
