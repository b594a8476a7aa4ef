#pragma once
// Runs a piece of a test in a forked child: for conditions a test must not impose on its own process (another
// user, lowered limits) and for calls that might hang. The child reports one text back through a pipe.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>

namespace tavolin_test {

struct ChildOutcome {
  bool finished = false;  // false: the child was still running at the deadline and was killed
  std::string report;     // what the child wrote, or how it ended when it wrote nothing
};

inline ChildOutcome run_in_child(const std::function<std::string()>& body,
                                 std::chrono::milliseconds deadline = std::chrono::seconds(20)) {
  int channel[2];
  if (::pipe(channel) != 0) return {true, "pipe failed"};
  const pid_t child = ::fork();
  if (child < 0) return {true, "fork failed"};
  if (child == 0) {
    ::close(channel[0]);
    const std::string report = body();
    std::size_t done = 0;
    while (done < report.size()) {
      const ssize_t written = ::write(channel[1], report.data() + done, report.size() - done);
      if (written <= 0) break;
      done += static_cast<std::size_t>(written);
    }
    ::_exit(0);  // no test framework teardown in the child
  }
  ::close(channel[1]);

  ChildOutcome outcome;
  const auto give_up_at = std::chrono::steady_clock::now() + deadline;
  char buffer[4096];
  while (true) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(give_up_at - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd watched{channel[0], POLLIN, 0};
    const int ready = ::poll(&watched, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    const ssize_t count = ::read(channel[0], buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      outcome.finished = true;
      break;
    }
    outcome.report.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(channel[0]);
  if (!outcome.finished) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (outcome.finished && WIFSIGNALED(status)) {
    outcome.report += "[child ended by signal " + std::to_string(WTERMSIG(status)) + "]";
  }
  return outcome;
}

}  // namespace tavolin_test
