/*
 * Starts one child with its three standard streams tied to this process, then moves input, output
 * and errors in a single poll loop until both output streams end or the deadline passes. The call
 * blocks its thread throughout. Every path after a successful start goes through the closing of
 * the remaining descriptors and waitpid, so a new early return must do both.
 */
#include "admin/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace gwnet {

ChildProcess::Result ChildProcess::Run(const std::vector<std::string>& arguments, const std::string& input,
                                       int deadlineMs) {
  Result result;
  // standard input is a socket, so a write to a child that has quit fails instead of raising SIGPIPE
  int in[2], out[2], err[2];
  // The child gets in[0] and this side keeps in[1]. Close-on-exec removes the originals in the
  // child, while the copies made by dup2 stay open as 0, 1 and 2. If the child inherited in[1], it
  // would never see the end of its own input.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0) return result;
  if (pipe2(out, O_CLOEXEC) != 0) { close(in[0]); close(in[1]); return result; }
  if (pipe2(err, O_CLOEXEC) != 0) { close(in[0]); close(in[1]); close(out[0]); close(out[1]); return result; }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn does not search PATH, so the first argument must be a path to the program.
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The child's ends must be closed here too: while this process held a write end, reading the
  // output would never reach its end.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (spawned != 0) {
    close(in[1]);
    close(out[0]);
    close(err[0]);
    result.error = "cannot start " + arguments[0];
    return result;
  }
  // the input, the output and the errors side by side, so no pipe fills while another waits
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  size_t written = 0;
  int inFd = in[1];
  // With nothing to send, closing at once lets the child read end of file.
  if (input.empty()) { close(inFd); inFd = -1; }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
  int open = 2;
  while (open > 0) {
    // The time left is worked out anew each round, so the deadline covers the whole run and not
    // each wait.
    int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
    if (left <= 0) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    // poll skips an entry with a negative descriptor, so a stream that has ended can keep its
    // place. The input comes last so that a count of 2 leaves it out.
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {inFd, POLLOUT, 0}};
    if (poll(fds, inFd >= 0 ? 3 : 2, left) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      // A hang-up is read as well, since bytes may still be waiting; the stream is closed only
      // when read returns no more.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[65536];
      ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        (i == 0 ? result.output : result.error).append(buffer, static_cast<size_t>(got));
      } else {
        close(fds[i].fd);
        (i == 0 ? out[0] : err[0]) = -1;
        --open;
      }
    }
    if (inFd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t put = send(inFd, input.data() + written, input.size() - written, MSG_NOSIGNAL);
      if (put > 0) written += static_cast<size_t>(put);
      // Closing after the last byte tells the child its input is complete. A failed send also ends
      // the input, but the output is still collected.
      if (put < 0 || written == input.size()) { close(inFd); inFd = -1; }
    }
    if (out[0] < 0 && err[0] < 0) break;
  }
  for (int fd : {inFd, out[0], err[0]}) if (fd >= 0) close(fd);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!result.timedOut && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

}  // namespace gwnet
