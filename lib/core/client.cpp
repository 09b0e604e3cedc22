// A program the document is piped to, started directly with an argument
// vector (never through a shell).
#include "core/client.h"

#include <cerrno>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace veldris {

namespace {

// A client that exits early closes the pipe, and the next write would raise
// SIGPIPE, whose default action ends the whole program.  The signal is held
// back for the write and discarded, so the write just reports its failure.
class HoldSigpipe {
 public:
  HoldSigpipe() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &saved_);
  }
  ~HoldSigpipe() {
    if (!was_pending_) {
      const timespec now = {0, 0};
      while (sigtimedwait(&pipe_, nullptr, &now) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
  }

 private:
  sigset_t pipe_, saved_;
  bool was_pending_;
};

pid_t start(const char *const *argv, int input, int output) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return -1;
  posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  if (output >= 0) posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char *const *>(argv),
                   environ) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The stream's buffer reaches the pipe only here, so the signal is held back
// once per block of the document, not once per token.
ssize_t write_to_client(void *cookie, const char *bytes, size_t size) {
  int fd = *static_cast<int *>(cookie);
  HoldSigpipe hold;
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return done ? static_cast<ssize_t>(done) : -1;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

int close_pipe(void *cookie) {
  int fd = *static_cast<int *>(cookie);
  *static_cast<int *>(cookie) = -1;
  return close(fd);
}

}  // namespace

FILE *client_open(Client &client, const char *const *argv, int output) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return nullptr;
  client.pid = start(argv, ends[0], output);
  close(ends[0]);
  FILE *stream = nullptr;
  if (client.pid >= 0) {
    client.input = ends[1];
    stream = fopencookie(&client.input, "w", {nullptr, write_to_client, nullptr, close_pipe});
  }
  if (!stream) {
    close(ends[1]);
    client.input = -1;
    if (client.pid >= 0) waitpid(client.pid, nullptr, 0);
    client.pid = -1;
  }
  return stream;
}

bool client_close(Client &client, FILE *stream) {
  bool closed = std::fclose(stream) == 0;
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(client.pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  client.pid = -1;
  return closed && waited >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace veldris
