#pragma once
// A child process ended by SIGKILL, as a crash ends the game: nothing in it closes, flushes or
// runs a destructor. The child reports to the test over a pipe.

#include <gtest/gtest.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <utility>

namespace test {

class KilledChild {
public:
    // Forks; the child runs `body` with the pipe's write end. A body that returns ends the
    // child with status 0, which the checks below count as not killed.
    template <class Body>
    explicit KilledChild(Body&& body) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        _pid = ::fork();
        if (_pid == 0) {
            ::close(fds[0]);
            std::forward<Body>(body)(fds[1]);
            _exit(0);
        }
        ::close(fds[1]);
        _reportFd = fds[0];
        if (_pid < 0) Close();
    }
    ~KilledChild() {
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
        Close();
    }
    KilledChild(const KilledChild&) = delete;
    KilledChild& operator=(const KilledChild&) = delete;

    bool Started() const { return _pid > 0; }
    int ReportFd() const { return _reportFd; }

    // Kills the child and waits for it: success only when the kill is what ended it.
    ::testing::AssertionResult Kill() {
        if (_pid > 0) ::kill(_pid, SIGKILL);
        return Wait();
    }
    // Waits for a child that kills itself.
    ::testing::AssertionResult Wait() {
        if (_pid <= 0) return ::testing::AssertionFailure() << "no child";
        int status = 0;
        const pid_t pid = _pid;
        const pid_t reaped = ::waitpid(pid, &status, 0);
        _pid = -1;
        if (reaped != pid) return ::testing::AssertionFailure() << "waitpid gave " << reaped;
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "status " << status;
    }
    void Close() {
        if (_reportFd >= 0) ::close(_reportFd);
        _reportFd = -1;
    }

private:
    pid_t _pid = -1;
    int _reportFd = -1;
};

}  // namespace test
