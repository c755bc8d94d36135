// Runs a check in a child process as an ordinary user. Permission bits do not stop root, so as
// root the child first takes the user and group "nobody" (65534); as anyone else it runs as the
// test's own user. The check returns "" when all is well, or what went wrong. A check that has
// not finished after a minute is ended and reported as hanging (a guard against a test that
// would otherwise wait for ever, not a measure of speed).
#pragma once

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace zel::test {

inline constexpr uid_t kNobody = 65534;

struct ChildResult {
    std::string skipped;  // why the check could not run as an ordinary user
    std::string failure;  // what the check found wrong, or why it did not finish
};

inline ChildResult asPlainUser(const std::function<std::string()>& check) {
    ChildResult result;
    int channel[2];
    if (::pipe(channel) != 0)
        return {"", "no pipe for the child: " + std::string(std::strerror(errno))};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(channel[0]);
        auto say = [&](const std::string& text) {
            std::size_t done = 0;
            while (done < text.size()) {
                ssize_t n = ::write(channel[1], text.data() + done, text.size() - done);
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
        };
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            say(std::string("S") + "root cannot become nobody here (" + std::strerror(errno) +
                "), so permission bits cannot be shown to stop a read");
            ::_exit(0);
        }
        ::alarm(60);
        std::string problem;
        try {
            problem = check();
        } catch (const std::exception& e) {
            problem = std::string("the check threw: ") + e.what();
        }
        say("F" + problem);
        ::_exit(0);
    }
    ::close(channel[1]);
    if (pid < 0) {
        ::close(channel[0]);
        return {"", "cannot fork: " + std::string(std::strerror(errno))};
    }
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status))
        return {"", WTERMSIG(status) == SIGALRM
                        ? "the check did not finish within a minute: it hangs"
                        : "the check died of signal " + std::to_string(WTERMSIG(status))};
    if (said.empty()) return {"", "the check ended without a word"};
    if (said[0] == 'S')
        result.skipped = said.substr(1);
    else
        result.failure = said.substr(1);
    return result;
}

}  // namespace zel::test
