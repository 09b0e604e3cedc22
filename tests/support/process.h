// Running programs from tests, always with an argument vector.
#pragma once

#include <string>
#include <vector>

namespace test {

struct Outcome {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// Runs argv[0] (searched on PATH) with argv, feeding input on its standard
// input, in directory dir when given, with extra "NAME=value" settings added
// to the environment.
Outcome run(const std::vector<std::string> &argv, const std::string &input = "",
            const std::string &dir = "", const std::vector<std::string> &env = {});

// A fresh empty directory, removed with its files at destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string &path() const { return path_; }
  std::string file(const std::string &name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string read_file(const std::string &path);
void write_file(const std::string &path, const std::string &text, bool executable = false);

}  // namespace test
