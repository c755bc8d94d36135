// Whole-file access under the persistent data directory. Writes are atomic: the new contents
// go to a temporary file that is then renamed over the old one, so no half-written file is
// ever visible.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zel {

class Log;

class Files {
  public:
    explicit Files(std::filesystem::path dataDir, Log* log = nullptr);

    // $XDG_DATA_HOME/zelvora, or ~/.local/share/zelvora.
    static std::filesystem::path defaultDataDir();

    const std::filesystem::path& dataDir() const { return dataDir_; }
    // The path of a file in the data directory. Only plain file names are accepted: a name
    // with a directory part, "." or ".." is refused (an empty optional).
    std::optional<std::filesystem::path> pathOf(const std::string& name) const;

    bool exists(const std::string& name) const;
    std::optional<std::string> read(const std::string& name) const;
    bool write(const std::string& name, const std::string& contents);
    bool remove(const std::string& name);
    // Renames an unreadable file to "<name>.broken" (or .broken-2, -3, ...), keeping it;
    // returns the new path.
    std::optional<std::filesystem::path> moveAside(const std::string& name);

    // Atomic write of any path (used for files outside the data directory, like screenshots).
    static bool writeAtomic(const std::filesystem::path& path, const std::string& contents);

  private:
    std::filesystem::path dataDir_;
    Log* log_;
};

}  // namespace zel
