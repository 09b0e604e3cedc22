/*
 * Runs a program with its standard streams on pipes, and gives tests temporary directories and
 * whole-file reads and writes. run() forks; the child sets up its streams, directory and
 * environment before it becomes the program, while the parent sends input and collects both
 * outputs in one poll loop, then waits for the exit status.
 */
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char **environ;

namespace test {

Outcome run(const std::vector<std::string> &argv, const std::string &input,
            const std::string &dir, const std::vector<std::string> &env) {
  int in[2], out[2], err[2];
  if (pipe(in) || pipe(out) || pipe(err)) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // The child must not keep the write end of its own input, or it would never see end of file
    // there.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
    // putenv keeps the pointer it is given, hence the copy. Only the child's environment changes.
    for (const std::string &setting : env) putenv(strdup(setting.c_str()));
    std::vector<char *> args;
    for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // _exit leaves the parent's exit handlers and buffered output alone.
    _exit(127);
  }
  // While the parent held the write ends of the outputs, its reads would never reach end of file.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  Outcome outcome;
  std::size_t sent = 0;
  if (input.empty()) close(in[1]);
  bool in_open = !input.empty(), out_open = true, err_open = true;
  // A child that exits without reading its input then makes write fail instead of killing the test
  // process. The setting outlasts the call.
  signal(SIGPIPE, SIG_IGN);
  while (out_open || err_open) {
    pollfd fds[3];
    int n = 0;
    if (out_open) fds[n++] = {out[0], POLLIN, 0};
    if (err_open) fds[n++] = {err[0], POLLIN, 0};
    if (in_open) fds[n++] = {in[1], POLLOUT, 0};
    if (poll(fds, n, -1) < 0) break;
    for (int i = 0; i < n; ++i) {
      if (!fds[i].revents) continue;
      if (fds[i].fd == in[1]) {
        ssize_t w = write(in[1], input.data() + sent, input.size() - sent);
        if (w > 0) sent += static_cast<std::size_t>(w);
        if (w < 0 || sent == input.size()) {
          close(in[1]);
          in_open = false;
        }
        continue;
      }
      char chunk[65536];
      ssize_t r = read(fds[i].fd, chunk, sizeof chunk);
      std::string &into = fds[i].fd == out[0] ? outcome.out : outcome.err;
      if (r > 0) {
        into.append(chunk, static_cast<std::size_t>(r));
      } else {
        close(fds[i].fd);
        (fds[i].fd == out[0] ? out_open : err_open) = false;
      }
    }
  }
  // The child may close its outputs with input still unsent; it gets end of file before the wait.
  if (in_open) close(in[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "veldris-XXXXXX").string();
  // mkdtemp fills in the pattern in place. On failure the path stays empty, which the destructor
  // checks before removing anything.
  path_ = mkdtemp(pattern.data()) ? pattern : std::string();
}

TempDir::~TempDir() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

// A file that can't be opened reads as an empty string.
std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const std::string &path, const std::string &text, bool executable) {
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // mode changes.
  std::ofstream(path, std::ios::binary) << text;
  if (executable) chmod(path.c_str(), 0755);
}

}  // namespace test
