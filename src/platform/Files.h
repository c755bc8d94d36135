// Whole-file access under the persistent data directory. Writes are atomic: the new contents
// go to a temporary file that is then renamed over the old one, so no half-written file is
// ever visible. Temporary files are created exclusively under an unpredictable name and never
// through a link; appends refuse a file that is a link or not a plain file.
//
// Every read takes plain files only: a FIFO, a device, a folder or a link to one is refused
// without being read (it is checked before it is opened, opened without blocking, and checked
// again once open), and so is a file past the reader's size limit.
//
// One running game owns a data directory: prepare() takes an advisory lock on a file in it. A
// second game on the same directory gets no lock and stores nothing (it says so once): it plays
// from memory, each file as it first read it and then as it changed it itself, so that the
// owner's later writes never reach it and its own never reach the disk. Only the owner removes
// the temporary files that killed writes left behind.
//
// A file that exists but cannot be read is not broken: a reader may leave it alone, and from
// then on it is neither written over nor removed. Each file whose writes fail is reported once,
// with the reason, until a write of it succeeds; failures for a reason already reported for
// another file stay quiet.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace zel {

class Log;

// What reading a file found.
struct FileRead {
    enum class Status {
        Read,        // text holds the whole file
        Missing,     // nothing by that name (or a name the files refuse)
        CannotRead,  // it exists but cannot be opened or read (permissions, an I/O error)
        NotAFile,    // a folder, a FIFO, a device or a socket, or a link to one
        TooLarge,    // larger than the reader takes
    };
    Status status = Status::Missing;
    std::string text;
    std::string problem;  // why it was not read, in words ("it cannot be read: ..."); empty when
                          // read or missing

    bool ok() const { return status == Status::Read; }
    // The file is there but out of reach: not a sign of a damaged file.
    bool outOfReach() const { return status == Status::CannotRead || status == Status::NotAFile; }
};

class Files {
  public:
    // The lock file that marks the data directory's owner.
    static constexpr const char* kLockFileName = "zelvora.lock";
    // What a read without a limit of its own takes at most.
    static constexpr std::size_t kMaxReadBytes = 64u * 1024 * 1024;
    // How many "<name>.broken-N" names are tried for a file kept aside.
    static constexpr int kMaxAsideNames = 1000;

    explicit Files(std::filesystem::path dataDir, Log* log = nullptr);
    ~Files();
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    // $XDG_DATA_HOME/zelvora, or ~/.local/share/zelvora; with neither variable set, a folder
    // in the working directory, and then note (when given) says so and where.
    static std::filesystem::path defaultDataDir(std::string* note = nullptr);

    const std::filesystem::path& dataDir() const { return dataDir_; }
    // The path of a file in the data directory. Only plain file names are accepted: a name
    // with a directory part, "." or ".." is refused (an empty optional).
    std::optional<std::filesystem::path> pathOf(const std::string& name) const;

    // At start: makes the data directory and takes its lock. The owner then removes temporary
    // files that a killed write left behind and checks that the directory can be written
    // (reported once if not); a game that finds the lock taken stores nothing.
    void prepare();
    // False once another running game was found to own the data directory: every write,
    // append and removal then fails quietly, and writes and removals change only the game's
    // own view of its files (see above).
    bool storing() const { return storing_; }

    bool exists(const std::string& name) const;
    // Reads a whole plain file of at most maxBytes.
    FileRead readFile(const std::string& name, std::size_t maxBytes = kMaxReadBytes) const;
    std::optional<std::string> read(const std::string& name) const;
    // Reads a file of at most maxBytes. An empty optional when the file is missing, cannot be
    // read, is not a plain file or is larger; then problem (when given) says which, or stays
    // empty if missing.
    std::optional<std::string> readUpTo(const std::string& name, std::size_t maxBytes,
                                        std::string* problem = nullptr) const;
    bool write(const std::string& name, const std::string& contents);
    // Adds text at the end of a file, creating it; refuses a file that is a link or not a
    // plain file.
    bool append(const std::string& name, const std::string& text);
    bool remove(const std::string& name);
    // Renames an unusable file to "<name>.broken" (or .broken-2, -3, ...), keeping it;
    // returns the new path.
    std::optional<std::filesystem::path> moveAside(const std::string& name);
    // Copies a file to "<name>.broken" (or .broken-2, ...), leaving it in place.
    std::optional<std::filesystem::path> copyAside(const std::string& name);

    // Leaves a file that could not be read where it is: from now on it is not written over,
    // appended to, moved or removed (those calls fail quietly; the reader has said why).
    void leaveAlone(const std::string& name);
    bool leftAlone(const std::string& name) const { return leftAlone_.count(name) > 0; }

    // What the player should be told about the storage, once: the first problem that means
    // progress may not be kept sets it, and it is handed out a single time.
    void notePlayer(const std::string& text);
    std::optional<std::string> takePlayerNote();

    // The reason the last write failed, or empty when it succeeded.
    const std::string& writeProblem() const { return writeProblem_; }
    // For tests: every write and append fails with this error number (0: none).
    void failWritesWith(int errorNumber) { injectedError_ = errorNumber; }

    // Atomic write of any path (used for files outside the data directory, like screenshots).
    // On failure, error (when given) says why.
    static bool writeAtomic(const std::filesystem::path& path, const std::string& contents,
                            std::string* error = nullptr);
    // Whole-file read of any path, plain files only (authored data, sounds, fonts).
    static FileRead readRegularFile(const std::filesystem::path& path, std::size_t maxBytes);
    // Opens a plain file for reading without blocking on what is not one; -1, with problem
    // (when given) saying why, when it is missing, not a plain file or cannot be opened.
    static int openRegularFile(const std::filesystem::path& path, FileRead::Status* status,
                               std::string* problem);
    // Whether a file name is one of the temporary files that writeAtomic makes.
    static bool isTemporaryName(const std::string& name);
    // Whether a file name is one the engine keeps in the data directory for itself (the
    // preferences, the analytics log, the lock), in any mix of cases.
    static bool isEngineFileName(const std::string& name);

  private:
    std::optional<std::filesystem::path> asideName(const std::string& name) const;
    // Whether a change to the named file may go ahead: false while another game owns the
    // directory or the file is left alone.
    bool mayChange(const std::string& name) const;
    bool takeLock();
    void removeLeftoverTemporaries();
    void noteWriteResult(const std::string& name, bool ok, const std::string& what,
                         const std::string& reason);

    std::filesystem::path dataDir_;
    Log* log_;
    int lockFd_ = -1;
    bool storing_ = true;
    std::set<std::string> leftAlone_;
    // The files whose last write failed, with the reason ("" stands for the directory itself).
    std::map<std::string, std::string> failing_;
    std::string writeProblem_;
    // A second game's view of its files: what it first read of each, or last wrote (nothing:
    // missing or removed).
    mutable std::map<std::string, std::optional<std::string>> memory_;
    std::optional<std::string> playerNote_;
    bool playerNoted_ = false;
    int injectedError_ = 0;
};

}  // namespace zel
