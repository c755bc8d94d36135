// A guard for tests that must show a FIFO is never waited on. While it lives it opens the FIFO
// for writing over and over and closes it at once: a reader that opened the FIFO and waits for a
// writer is let go (it reads an empty file), so a reader that waits cannot hold the test up, and
// the guard tells that someone did.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace zel::test {

class FifoGuard {
  public:
    explicit FifoGuard(std::filesystem::path fifo)
        : thread_([this, fifo] {
              while (!stop_) {
                  int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) {
                      waitedOn_ = true;
                      ::close(fd);
                  }
                  ::usleep(1000);
              }
          }) {}
    ~FifoGuard() {
        stop_ = true;
        thread_.join();
    }
    bool waitedOn() const { return waitedOn_; }

  private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> waitedOn_{false};
    std::thread thread_;
};

}  // namespace zel::test
