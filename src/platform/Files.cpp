#include "Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "Log.h"

namespace zel {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTemporaryMark = ".tmp-";

// Sixteen hex digits that another process cannot guess, so that no one can plant a link or a
// file at the name of a temporary file before it is made.
std::string unpredictableSuffix() {
    std::uint64_t bits = 0;
    try {
        std::random_device device;
        bits = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    } catch (const std::exception&) {
    }
    // Mixed with the clock and a counter, in case the random device gives nothing.
    static std::atomic<std::uint64_t> counter{0};
    bits ^=
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) *
            0x9E3779B97F4A7C15ull +
        (++counter << 17) + static_cast<std::uint64_t>(::getpid());
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
    return text;
}

std::string reasonOf(int errorNumber) {
    return std::strerror(errorNumber);
}

// Creates a new temporary file beside path, exclusively and never through a link.
int createTemporary(const fs::path& path, fs::path& tmp, int& errorNumber) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = path;
        tmp += kTemporaryMark + unpredictableSuffix();
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        errorNumber = errno;
        if (errorNumber != EEXIST) return -1;
    }
    return -1;
}

bool writeAll(int fd, const std::string& contents, int& errorNumber) {
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            errorNumber = n < 0 ? errno : ENOSPC;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

Files::Files(fs::path dataDir, Log* log) : dataDir_(std::move(dataDir)), log_(log) {}

fs::path Files::defaultDataDir(std::string* note) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "zelvora";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "zelvora";
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    fs::path dir = (ec ? fs::path(".") : here) / "zelvora-data";
    if (note)
        *note = "neither XDG_DATA_HOME nor HOME is set: saved games and preferences are kept in " +
                dir.string() + " (choose another place with --data-dir DIR)";
    return dir;
}

std::optional<fs::path> Files::pathOf(const std::string& name) const {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\") != std::string::npos || name.find('\0') != std::string::npos) {
        if (log_) log_->error("refused file name '" + name + "': not a plain file name");
        return std::nullopt;
    }
    return dataDir_ / name;
}

bool Files::isTemporaryName(const std::string& name) {
    auto mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0) return false;
    std::string suffix = name.substr(mark + std::strlen(kTemporaryMark));
    return !suffix.empty() &&
           suffix.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

void Files::prepare() {
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    if (ec) {
        noteWriteResult(false, "", ec.message());
        return;
    }
    for (fs::directory_iterator it(dataDir_, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::error_code typeError;
        if (!isTemporaryName(name) ||
            it->symlink_status(typeError).type() == fs::file_type::directory)
            continue;
        // A write killed before its rename; the file it was replacing is whole.
        std::error_code removeError;
        if (fs::remove(it->path(), removeError) && log_)
            log_->info("removed " + it->path().string() + ", left by an unfinished write");
    }
    // A file made and removed shows whether the directory takes writes.
    fs::path probe;
    int errorNumber = injectedError_;
    int fd = errorNumber ? -1 : createTemporary(dataDir_ / ".zelvora", probe, errorNumber);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
    }
    noteWriteResult(fd >= 0, "", reasonOf(errorNumber));
}

bool Files::exists(const std::string& name) const {
    auto p = pathOf(name);
    std::error_code ec;
    return p && fs::is_regular_file(*p, ec);
}

std::optional<std::string> Files::read(const std::string& name) const {
    return readUpTo(name, static_cast<std::size_t>(-1));
}

std::optional<std::string> Files::readUpTo(const std::string& name, std::size_t maxBytes,
                                           std::string* problem) const {
    if (problem) problem->clear();
    auto p = pathOf(name);
    if (!p) return std::nullopt;
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    int fd = ::open(p->c_str(), O_RDONLY | O_CLOEXEC);
    // A file in a directory that does not exist (or is not a directory) is simply missing.
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? std::nullopt
                                                   : fail("it cannot be read: " + reasonOf(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("it is not a plain file");
    }
    auto tooLarge = [&](std::size_t size) {
        return fail("it is " + std::to_string(size) + " bytes, more than the " +
                    std::to_string(maxBytes) + " bytes such a file may hold");
    };
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return tooLarge(static_cast<std::size_t>(st.st_size));
    }
    std::string text;
    std::array<char, 65536> buffer;
    while (true) {
        ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int error = errno;
            ::close(fd);
            return fail("it cannot be read: " + reasonOf(error));
        }
        if (n == 0) break;
        text.append(buffer.data(), static_cast<std::size_t>(n));
        // A file that grows while it is read is held to the same limit.
        if (text.size() > maxBytes) {
            ::close(fd);
            return tooLarge(text.size());
        }
    }
    ::close(fd);
    return text;
}

bool Files::writeAtomic(const fs::path& path, const std::string& contents, std::string* error) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    fs::path tmp;
    int errorNumber = 0;
    int fd = createTemporary(path, tmp, errorNumber);
    if (fd < 0) {
        if (error) *error = reasonOf(errorNumber);
        return false;
    }
    bool ok = writeAll(fd, contents, errorNumber);
    // No fsync: the preferences are written at the end of any frame that changed them (every
    // frame while coins land), and a flush to flash storage there would cost the frame. The
    // rename alone keeps readers from ever seeing a half-written file.
    if (::close(fd) != 0 && ok) {
        ok = false;
        errorNumber = errno;
    }
    // A rename replaces a link at path itself; it never writes through it.
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        errorNumber = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        if (error) *error = reasonOf(errorNumber);
    }
    return ok;
}

bool Files::write(const std::string& name, const std::string& contents) {
    auto p = pathOf(name);
    if (!p) return false;
    std::string reason;
    bool ok = false;
    if (injectedError_)
        reason = reasonOf(injectedError_);
    else
        ok = writeAtomic(*p, contents, &reason);
    noteWriteResult(ok, p->string(), reason);
    return ok;
}

bool Files::append(const std::string& name, const std::string& text) {
    auto p = pathOf(name);
    if (!p) return false;
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    int errorNumber = injectedError_;
    bool ok = false;
    if (!errorNumber) {
        int fd = ::open(p->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            errorNumber = errno;
        } else {
            ok = writeAll(fd, text, errorNumber);
            if (::close(fd) != 0 && ok) {
                ok = false;
                errorNumber = errno;
            }
        }
    }
    std::string reason =
        errorNumber == ELOOP ? "it is a link, and links are not followed" : reasonOf(errorNumber);
    noteWriteResult(ok, p->string(), reason);
    return ok;
}

bool Files::remove(const std::string& name) {
    auto p = pathOf(name);
    std::error_code ec;
    return p && fs::remove(*p, ec);
}

std::optional<fs::path> Files::asideName(const std::string& name) const {
    auto p = pathOf(name);
    if (!p) return std::nullopt;
    fs::path target = *p;
    target += ".broken";
    std::error_code ec;
    for (int n = 2; fs::symlink_status(target, ec).type() != fs::file_type::not_found; ++n) {
        target = *p;
        target += ".broken-" + std::to_string(n);
    }
    return target;
}

std::optional<fs::path> Files::moveAside(const std::string& name) {
    auto p = pathOf(name);
    auto target = asideName(name);
    if (!p || !target) return std::nullopt;
    std::error_code ec;
    fs::rename(*p, *target, ec);
    if (ec) return std::nullopt;
    return target;
}

std::optional<fs::path> Files::copyAside(const std::string& name) {
    auto target = asideName(name);
    if (!target) return std::nullopt;
    auto contents = read(name);
    if (!contents || injectedError_ || !writeAtomic(*target, *contents)) return std::nullopt;
    return target;
}

void Files::noteWriteResult(bool ok, const std::string& what, const std::string& reason) {
    if (ok) {
        writeProblem_.clear();
        return;
    }
    bool first = writeProblem_.empty();
    writeProblem_ = reason.empty() ? "unknown error" : reason;
    if (first && log_)
        log_->error((what.empty() ? "cannot write in the data directory " + dataDir_.string()
                                  : "could not write " + what) +
                    ": " + writeProblem_ +
                    "; the game plays on and keeps what it could not write in memory");
}

}  // namespace zel
