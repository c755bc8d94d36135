// Warnings and errors: written to stderr and kept, so that tests can read them.
#pragma once

#include <string>
#include <vector>

namespace zel {

class Log {
  public:
    enum class Level { Info, Warning, Error };
    struct Line {
        Level level;
        std::string text;
    };

    void info(const std::string& text) { write(Level::Info, text); }
    void warning(const std::string& text) { write(Level::Warning, text); }
    void error(const std::string& text) { write(Level::Error, text); }

    const std::vector<Line>& lines() const { return lines_; }
    bool contains(const std::string& fragment) const;
    void clear() { lines_.clear(); }
    // Whether lines also go to stderr (on by default; quiet in tests).
    void setEcho(bool echo) { echo_ = echo; }

  private:
    void write(Level level, const std::string& text);
    std::vector<Line> lines_;
    bool echo_ = true;
};

}  // namespace zel
