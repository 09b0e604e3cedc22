// The progress line of a long job: files, pages and bytes so far, on
// standard error when it is a terminal, from the second second on.
#pragma once

namespace print {

class Progress {
 public:
  Progress();
  ~Progress();  // clears the line
  void file_begun() { ++files_; }
  // A page was laid out; bytes of the current file read so far.
  void page_done(unsigned long long bytes);
  void file_done(unsigned long long bytes);

 private:
  void show();
  bool on_ = false, shown_ = false;
  int files_ = 0;
  long pages_ = 0;
  unsigned long long bytes_before_ = 0, bytes_ = 0;
  double start_ = 0, last_ = 0;
};

}  // namespace print
