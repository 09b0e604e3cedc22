// Random sequences of the drawing-level calls with hostile arguments, for
// the tests and the fuzzer that run their documents through Ghostscript.
// Every sequence a caller could make of these calls must give a document
// the interpreter runs without an error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test {

// Where the random choices come from: a seeded generator in the tests,
// the input's bytes in the fuzzer.
class Choices {
 public:
  virtual ~Choices() = default;
  virtual uint32_t next() = 0;
  // A choice from 0 to n - 1.
  unsigned below(unsigned n) { return n ? next() % n : 0; }
};

// A reproducible stream of choices from a seed.
class SeededChoices : public Choices {
 public:
  explicit SeededChoices(uint64_t seed) : state_(seed) {}
  uint32_t next() override;

 private:
  uint64_t state_;
};

// Makes up to count calls in the open document, each appended to log as
// the C call it is.  Page ends, orientation changes, loops left open and
// the line-printer mode are among them; a call that ends the document ends
// the sequence.  Returns the number of calls made.
int random_calls(Choices &choices, int count, std::vector<std::string> &log);

}  // namespace test
