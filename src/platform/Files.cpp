#include "Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Log.h"

namespace zel {

namespace fs = std::filesystem;

Files::Files(fs::path dataDir, Log* log) : dataDir_(std::move(dataDir)), log_(log) {}

fs::path Files::defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "zelvora";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "zelvora";
    return fs::current_path() / "zelvora-data";
}

std::optional<fs::path> Files::pathOf(const std::string& name) const {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\") != std::string::npos || name.find('\0') != std::string::npos) {
        if (log_) log_->error("refused file name '" + name + "': not a plain file name");
        return std::nullopt;
    }
    return dataDir_ / name;
}

bool Files::exists(const std::string& name) const {
    auto p = pathOf(name);
    std::error_code ec;
    return p && fs::is_regular_file(*p, ec);
}

std::optional<std::string> Files::read(const std::string& name) const {
    auto p = pathOf(name);
    if (!p) return std::nullopt;
    std::ifstream in(*p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool Files::writeAtomic(const fs::path& path, const std::string& contents) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    fs::path tmp = path;
    tmp += ".tmp-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* data = contents.data();
    std::size_t left = contents.size();
    bool ok = true;
    while (ok && left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) {
            data += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    // No fsync: the preferences are written at the end of any frame that changed them (every
    // frame while coins land), and a flush to flash storage there would cost the frame. The
    // rename alone keeps readers from ever seeing a half-written file.
    ok = (::close(fd) == 0) && ok;
    if (ok) fs::rename(tmp, path, ec);
    if (!ok || ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

bool Files::write(const std::string& name, const std::string& contents) {
    auto p = pathOf(name);
    if (!p) return false;
    bool ok = writeAtomic(*p, contents);
    if (!ok && log_) log_->error("could not write " + p->string());
    return ok;
}

bool Files::remove(const std::string& name) {
    auto p = pathOf(name);
    std::error_code ec;
    return p && fs::remove(*p, ec);
}

std::optional<fs::path> Files::moveAside(const std::string& name) {
    auto p = pathOf(name);
    if (!p) return std::nullopt;
    fs::path target = *p;
    target += ".broken";
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n) {
        target = *p;
        target += ".broken-" + std::to_string(n);
    }
    fs::rename(*p, target, ec);
    if (ec) return std::nullopt;
    return target;
}

}  // namespace zel
