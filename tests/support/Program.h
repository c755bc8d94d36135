// The zelvora program run as a child process, as a player or a script would run it: commands
// written to its input, its printed lines read one by one, its error output kept in a file,
// signals sent to it. Every wait has a deadline, so that a program that hangs fails the test
// instead of holding the suite up.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ReadFile.h"

namespace zel::test {

class Program {
  public:
    // Starts the program with these arguments (after its path) and these variables added to
    // its environment ("NAME=value"); its error output goes to errorFile.
    Program(const std::string& path, const std::vector<std::string>& args,
            std::filesystem::path errorFile, const std::vector<std::string>& environment = {})
        : errorFile_(std::move(errorFile)) {
        int toChild[2], fromChild[2];
        if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            int err = ::open(errorFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err < 0) ::_exit(126);
            ::dup2(toChild[0], 0);
            ::dup2(fromChild[1], 1);
            ::dup2(err, 2);
            for (const std::string& variable : environment) {
                auto equals = variable.find('=');
                ::setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(),
                         1);
            }
            std::vector<std::string> all = args;
            all.insert(all.begin(), path);
            std::vector<char*> argv;
            for (auto& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        in_ = toChild[1];
        out_ = fromChild[0];
        ::signal(SIGPIPE, SIG_IGN);  // a write to a program that has ended fails instead
    }
    Program(const Program&) = delete;
    ~Program() {
        closeInput();
        if (out_ >= 0) ::close(out_);
        if (pid_ > 0 && !finished_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    bool started() const { return pid_ > 0; }

    void send(const std::string& text) {
        std::size_t done = 0;
        while (in_ >= 0 && done < text.size()) {
            ssize_t n = ::write(in_, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }
    void closeInput() {
        if (in_ >= 0) ::close(in_);
        in_ = -1;
    }
    void signal(int number) { ::kill(pid_, number); }

    // The next line the program prints, or nothing when it ends first or the deadline passes.
    std::optional<std::string> readLine(std::chrono::seconds within = std::chrono::seconds(60)) {
        auto deadline = std::chrono::steady_clock::now() + within;
        char buffer[65536];
        while (true) {
            if (auto end = pending_.find('\n'); end != std::string::npos) {
                std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return line;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd fd{out_, POLLIN, 0};
            int ready = ::poll(&fd, 1, static_cast<int>(left.count()) + 1);
            if (ready < 0 && errno == EINTR) continue;
            if (ready == 0) continue;
            ssize_t n = ::read(out_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return std::nullopt;
            pending_.append(buffer, static_cast<std::size_t>(n));
        }
    }

    // Waits for the program to end: its exit status, or -1 when it was ended by a signal or
    // had to be killed at the deadline (then hung says so).
    int finish(std::chrono::seconds within = std::chrono::seconds(60), bool* hung = nullptr) {
        auto deadline = std::chrono::steady_clock::now() + within;
        int status = 0;
        while (true) {
            pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_) break;
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                if (hung) *hung = true;
                finished_ = true;
                return -1;
            }
            ::usleep(10000);
        }
        finished_ = true;
        if (hung) *hung = false;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string errors() const { return readFile(errorFile_); }

  private:
    std::filesystem::path errorFile_;
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    bool finished_ = false;
    std::string pending_;
};

}  // namespace zel::test
