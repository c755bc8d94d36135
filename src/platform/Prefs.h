// Key-value preferences. (Being written: the preferences module owns this file.)
#pragma once

#include <string>

namespace zel {

class Files;
class Log;

class Prefs {
  public:
    Prefs(Files& files, Log& log) : files_(files), log_(log) {}
    void load();
    // Writes prefs.json if anything changed since the last write.
    void flushIfChanged();

  private:
    Files& files_;
    Log& log_;
};

}  // namespace zel
