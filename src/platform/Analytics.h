// Analytics events. (Being written: the analytics module owns this file.)
#pragma once

namespace zel {

class Files;
class Log;

class Analytics {
  public:
    Analytics(Files& files, Log& log) : files_(files), log_(log) {}

  private:
    Files& files_;
    Log& log_;
};

}  // namespace zel
