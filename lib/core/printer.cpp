// The printer: the document is piped to the system print spooler's client,
// started directly with an argument vector (never through a shell).
#include <cerrno>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "core/internal.h"

extern char **environ;

namespace veldris {

namespace {

pid_t client = -1;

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

pid_t start_client(const char *program, int input) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return -1;
  posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  char *argv[] = {const_cast<char *>(program), nullptr};
  pid_t pid = -1;
  if (posix_spawnp(&pid, program, &actions, nullptr, argv, environ) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

}  // namespace

FILE *spooler_open() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return nullptr;
  client = start_client("lp", ends[0]);
  if (client < 0) client = start_client("lpr", ends[0]);
  close(ends[0]);
  FILE *stream = client < 0 ? nullptr : fdopen(ends[1], "w");
  if (!stream) {
    close(ends[1]);
    if (client >= 0) waitpid(client, nullptr, 0);
    client = -1;
  }
  return stream;
}

bool spooler_write(FILE *pipe, const char *text) {
  HoldSigpipe hold;
  return std::fputs(text, pipe) != EOF;
}

bool spooler_close(FILE *pipe) {
  bool closed;
  {
    HoldSigpipe hold;
    closed = std::fclose(pipe) == 0;
  }
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(client, &status, 0);
  } while (waited < 0 && errno == EINTR);
  client = -1;
  return closed && waited >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace veldris
