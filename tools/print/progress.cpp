// The progress line.
#include "progress.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace print {

namespace {

double now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

Progress::Progress() : on_(isatty(STDERR_FILENO) == 1), start_(now()), last_(start_) {}

Progress::~Progress() {
  if (shown_) std::fputs("\r\033[K", stderr);
}

void Progress::page_done(unsigned long long bytes) {
  ++pages_;
  bytes_ = bytes_before_ + bytes;
  if (!on_) return;
  double t = now();
  // Short jobs say nothing; long ones a few times a second.
  if (t - start_ < 1 || t - last_ < 0.25) return;
  last_ = t;
  show();
}

void Progress::file_done(unsigned long long bytes) {
  bytes_before_ += bytes;
  bytes_ = bytes_before_;
}

void Progress::show() {
  std::fprintf(stderr, "\rveldris-print: %d file%s, %ld pages, %.1f MB\033[K", files_,
               files_ == 1 ? "" : "s", pages_, static_cast<double>(bytes_) / 1e6);
  shown_ = true;
}

}  // namespace print
