#include "Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "Analytics.h"
#include "Log.h"
#include "Prefs.h"

namespace zel {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTemporaryMark = ".tmp-";

// What the player is told when the game finds its data directory owned by another game, and
// when its files cannot be written.
constexpr const char* kOpenElsewhereNote =
    "THE GAME IS OPEN IN ANOTHER WINDOW:\nPROGRESS HERE IS NOT KEPT";
constexpr const char* kCannotStoreNote =
    "THE GAME CANNOT STORE ITS FILES:\nPROGRESS MAY NOT BE KEPT";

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

// What a directory entry that is not a plain file is, in words.
std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

std::string notAPlainFile(mode_t mode) {
    std::string kind = kindOf(mode);
    return kind == "not a plain file" ? "it is not a plain file"
                                      : "it is not a plain file (it is " + kind + ")";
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

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

Files::Files(fs::path dataDir, Log* log) : dataDir_(std::move(dataDir)), log_(log) {}

Files::~Files() {
    // Closing the lock file releases the directory for the next game.
    if (lockFd_ >= 0) ::close(lockFd_);
}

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

bool Files::isEngineFileName(const std::string& name) {
    std::string lower = lowerCase(name);
    for (const char* own : {Prefs::kFileName, FileAnalyticsSink::kFileName, kLockFileName})
        if (lower == lowerCase(own)) return true;
    return false;
}

void Files::prepare() {
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    if (ec) {
        noteWriteResult("", false, "", ec.message());
        return;
    }
    if (!takeLock()) return;
    removeLeftoverTemporaries();
    // A file made and removed shows whether the directory takes writes.
    fs::path probe;
    int errorNumber = injectedError_;
    int fd = errorNumber ? -1 : createTemporary(dataDir_ / ".zelvora", probe, errorNumber);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
    }
    noteWriteResult("", fd >= 0, "", reasonOf(errorNumber));
}

// False when another running game holds the lock. A lock file that cannot be made (a
// directory that takes no writes) is no sign of another game: the writes will say what is
// wrong.
bool Files::takeLock() {
    if (lockFd_ >= 0) return true;
    fs::path lock = dataDir_ / kLockFileName;
    int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return true;
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        lockFd_ = fd;
        return true;
    }
    int error = errno;
    ::close(fd);
    if (error != EWOULDBLOCK) return true;
    storing_ = false;
    if (log_)
        log_->warning("another game is running on the data directory " + dataDir_.string() +
                      ": this one plays on but stores nothing (coins, scores and the game in "
                      "progress are not kept); close the other game to keep progress");
    notePlayer(kOpenElsewhereNote);
    return false;
}

// Temporary files of writes killed before their rename; the files they were replacing are
// whole. Only the directory's owner gets here, so no running game's write is among them.
void Files::removeLeftoverTemporaries() {
    std::error_code ec;
    for (fs::directory_iterator it(dataDir_, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::error_code typeError;
        if (!isTemporaryName(name) ||
            it->symlink_status(typeError).type() == fs::file_type::directory)
            continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError) && log_)
            log_->info("removed " + it->path().string() + ", left by an unfinished write");
    }
}

bool Files::exists(const std::string& name) const {
    // A second game looks at a file once, and keeps what it found.
    if (!storing_) return readFile(name).ok();
    auto p = pathOf(name);
    std::error_code ec;
    return p && fs::is_regular_file(*p, ec);
}

int Files::openRegularFile(const fs::path& path, FileRead::Status* status, std::string* problem) {
    auto fail = [&](FileRead::Status s, const std::string& why) {
        if (status) *status = s;
        if (problem) *problem = why;
        return -1;
    };
    // Looked at first, so that a FIFO or a device is never opened at all.
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) {
        int error = errno;
        // A file in a directory that does not exist (or is not a directory) is simply missing.
        if (error == ENOENT || error == ENOTDIR) return fail(FileRead::Status::Missing, "");
        return fail(FileRead::Status::CannotRead, "it cannot be read: " + reasonOf(error));
    }
    if (!S_ISREG(before.st_mode))
        return fail(FileRead::Status::NotAFile, notAPlainFile(before.st_mode));
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        int error = errno;
        if (error == ENOENT || error == ENOTDIR) return fail(FileRead::Status::Missing, "");
        return fail(FileRead::Status::CannotRead, "it cannot be read: " + reasonOf(error));
    }
    // The file may have been swapped for something else since it was looked at.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(FileRead::Status::NotAFile, notAPlainFile(st.st_mode));
    }
    if (status) *status = FileRead::Status::Read;
    return fd;
}

FileRead Files::readRegularFile(const fs::path& path, std::size_t maxBytes) {
    FileRead result;
    int fd = openRegularFile(path, &result.status, &result.problem);
    if (fd < 0) return result;
    auto fail = [&](FileRead::Status s, const std::string& why) {
        ::close(fd);
        result.status = s;
        result.problem = why;
        result.text.clear();
        return result;
    };
    auto tooLarge = [&](std::uintmax_t size) {
        return fail(FileRead::Status::TooLarge,
                    "it is " + std::to_string(size) + " bytes, more than the " +
                        std::to_string(maxBytes) + " bytes such a file may hold");
    };
    struct stat st {};
    ::fstat(fd, &st);
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        return tooLarge(static_cast<std::uintmax_t>(st.st_size));
    std::array<char, 65536> buffer;
    while (true) {
        ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            return fail(FileRead::Status::CannotRead, "it cannot be read: " + reasonOf(errno));
        if (n == 0) break;
        result.text.append(buffer.data(), static_cast<std::size_t>(n));
        // A file that grows while it is read is held to the same limit.
        if (result.text.size() > maxBytes) return tooLarge(result.text.size());
    }
    ::close(fd);
    result.status = FileRead::Status::Read;
    return result;
}

FileRead Files::readFile(const std::string& name, std::size_t maxBytes) const {
    auto p = pathOf(name);
    if (!p) return {};
    if (!storing_) {
        if (auto it = memory_.find(name); it != memory_.end()) {
            FileRead kept;
            if (it->second) kept = {FileRead::Status::Read, *it->second, ""};
            return kept;
        }
    }
    FileRead file = readRegularFile(*p, maxBytes);
    // A second game keeps what it read, and reads it so from now on.
    if (!storing_ && (file.ok() || file.status == FileRead::Status::Missing))
        memory_[name] = file.ok() ? std::optional<std::string>(file.text) : std::nullopt;
    return file;
}

std::optional<std::string> Files::read(const std::string& name) const {
    return readUpTo(name, kMaxReadBytes);
}

std::optional<std::string> Files::readUpTo(const std::string& name, std::size_t maxBytes,
                                           std::string* problem) const {
    FileRead file = readFile(name, maxBytes);
    if (problem) *problem = file.problem;
    if (!file.ok()) return std::nullopt;
    return std::move(file.text);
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

bool Files::mayChange(const std::string& name) const {
    return storing_ && !leftAlone(name);
}

bool Files::write(const std::string& name, const std::string& contents) {
    auto p = pathOf(name);
    if (p && !storing_ && !leftAlone(name)) memory_[name] = contents;
    if (!p || !mayChange(name)) return false;
    std::string reason;
    bool ok = false;
    if (injectedError_)
        reason = reasonOf(injectedError_);
    else
        ok = writeAtomic(*p, contents, &reason);
    noteWriteResult(name, ok, p->string(), reason);
    return ok;
}

bool Files::append(const std::string& name, const std::string& text) {
    auto p = pathOf(name);
    if (!p || !mayChange(name)) return false;
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    int errorNumber = injectedError_;
    std::string reason;
    bool ok = false;
    if (!errorNumber) {
        // Never blocks on a FIFO, never follows a link, never writes to what is not a file.
        int fd = ::open(
            p->c_str(),
            O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
        struct stat st {};
        if (fd < 0) {
            errorNumber = errno;
            if (errorNumber == ELOOP) reason = "it is a link, and links are not followed";
            if (errorNumber == ENXIO) reason = notAPlainFile(S_IFIFO);
        } else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            reason = notAPlainFile(st.st_mode);
            ::close(fd);
        } else {
            ok = writeAll(fd, text, errorNumber);
            if (::close(fd) != 0 && ok) {
                ok = false;
                errorNumber = errno;
            }
        }
    }
    if (!ok && reason.empty()) reason = reasonOf(errorNumber);
    noteWriteResult(name, ok, p->string(), reason);
    return ok;
}

bool Files::remove(const std::string& name) {
    auto p = pathOf(name);
    if (p && !storing_ && !leftAlone(name)) memory_[name] = std::nullopt;
    if (!p || !mayChange(name)) return false;
    std::error_code ec;
    return fs::remove(*p, ec);
}

void Files::leaveAlone(const std::string& name) {
    leftAlone_.insert(name);
}

void Files::notePlayer(const std::string& text) {
    if (playerNoted_) return;
    playerNoted_ = true;
    playerNote_ = text;
}

std::optional<std::string> Files::takePlayerNote() {
    return std::exchange(playerNote_, std::nullopt);
}

// The first free name of "<name>.broken", ".broken-2", ...; none when the directory cannot be
// searched or every name of the bounded range is taken.
std::optional<fs::path> Files::asideName(const std::string& name) const {
    auto p = pathOf(name);
    if (!p) return std::nullopt;
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        fs::path target = *p;
        target += n == 1 ? std::string(".broken") : ".broken-" + std::to_string(n);
        std::error_code ec;
        fs::file_type type = fs::symlink_status(target, ec).type();
        if (type == fs::file_type::not_found) return target;
        if (ec) return std::nullopt;
    }
    return std::nullopt;
}

std::optional<fs::path> Files::moveAside(const std::string& name) {
    if (!mayChange(name)) return std::nullopt;
    auto p = pathOf(name);
    auto target = asideName(name);
    if (!p || !target) return std::nullopt;
    std::error_code ec;
    fs::rename(*p, *target, ec);
    if (ec) return std::nullopt;
    return target;
}

std::optional<fs::path> Files::copyAside(const std::string& name) {
    if (!storing_) return std::nullopt;
    auto target = asideName(name);
    if (!target) return std::nullopt;
    auto contents = read(name);
    if (!contents || injectedError_ || !writeAtomic(*target, *contents)) return std::nullopt;
    return target;
}

void Files::noteWriteResult(const std::string& name, bool ok, const std::string& what,
                            const std::string& reason) {
    if (ok) {
        writeProblem_.clear();
        failing_.erase(name);
        return;
    }
    writeProblem_ = reason.empty() ? "unknown error" : reason;
    if (failing_.count(name)) {
        failing_[name] = writeProblem_;
        return;
    }
    // A reason the player has already been told of, for a file that still fails, is not news.
    bool told = std::any_of(failing_.begin(), failing_.end(),
                            [&](const auto& entry) { return entry.second == writeProblem_; });
    failing_[name] = writeProblem_;
    if (told) return;
    if (log_)
        log_->error((what.empty() ? "cannot write in the data directory " + dataDir_.string()
                                  : "could not write " + what) +
                    ": " + writeProblem_ +
                    "; the game plays on and keeps what it could not write in memory");
    notePlayer(kCannotStoreNote);
}

}  // namespace zel
