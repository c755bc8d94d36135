// Whole-file access under the persistent data directory. Writes are atomic: the new contents
// go to a temporary file that is then renamed over the old one, so no half-written file is
// ever visible. Temporary files are created exclusively under an unpredictable name and never
// through a link; appends refuse a file that is a link. A directory that cannot be written is
// reported once, with the reason; later failed writes stay quiet until a write succeeds again.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace zel {

class Log;

class Files {
  public:
    explicit Files(std::filesystem::path dataDir, Log* log = nullptr);

    // $XDG_DATA_HOME/zelvora, or ~/.local/share/zelvora; with neither variable set, a folder
    // in the working directory, and then note (when given) says so and where.
    static std::filesystem::path defaultDataDir(std::string* note = nullptr);

    const std::filesystem::path& dataDir() const { return dataDir_; }
    // The path of a file in the data directory. Only plain file names are accepted: a name
    // with a directory part, "." or ".." is refused (an empty optional).
    std::optional<std::filesystem::path> pathOf(const std::string& name) const;

    // At start: makes the data directory, removes temporary files that a killed write left
    // behind, and checks that the directory can be written (reported once if not).
    void prepare();

    bool exists(const std::string& name) const;
    std::optional<std::string> read(const std::string& name) const;
    // Reads a file of at most maxBytes. An empty optional when the file is missing, cannot be
    // read or is larger; then problem (when given) says which, or stays empty if missing.
    std::optional<std::string> readUpTo(const std::string& name, std::size_t maxBytes,
                                        std::string* problem = nullptr) const;
    bool write(const std::string& name, const std::string& contents);
    // Adds text at the end of a file, creating it; refuses a file that is a link.
    bool append(const std::string& name, const std::string& text);
    bool remove(const std::string& name);
    // Renames an unreadable file to "<name>.broken" (or .broken-2, -3, ...), keeping it;
    // returns the new path.
    std::optional<std::filesystem::path> moveAside(const std::string& name);
    // Copies a file to "<name>.broken" (or .broken-2, ...), leaving it in place.
    std::optional<std::filesystem::path> copyAside(const std::string& name);

    // The reason the data directory could not be written last time, or empty while writes
    // succeed.
    const std::string& writeProblem() const { return writeProblem_; }
    // For tests: every write and append fails with this error number (0: none).
    void failWritesWith(int errorNumber) { injectedError_ = errorNumber; }

    // Atomic write of any path (used for files outside the data directory, like screenshots).
    // On failure, error (when given) says why.
    static bool writeAtomic(const std::filesystem::path& path, const std::string& contents,
                            std::string* error = nullptr);
    // Whether a file name is one of the temporary files that writeAtomic makes.
    static bool isTemporaryName(const std::string& name);

  private:
    std::optional<std::filesystem::path> asideName(const std::string& name) const;
    void noteWriteResult(bool ok, const std::string& what, const std::string& reason);

    std::filesystem::path dataDir_;
    Log* log_;
    std::string writeProblem_;
    int injectedError_ = 0;
};

}  // namespace zel
