// Whole documents and a table of every public call, for the tests that
// run them against failing writers and failing allocations.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace test {

struct Call {
  const char *name;
  std::function<void()> run;
};

// Every public call that writes, with ordinary arguments, each run inside
// an open document.  What they write is a valid program when each starts
// with a current point and the operand stack is cleared after it.
const std::vector<Call> &writing_calls();

// The demo's documents, one per menu choice, drawn in-process between
// ps_init_default (or ps_init on the writer alone) and ps_end.
struct DemoDocument {
  const char *name;
  std::function<void()> draw;
};
const std::vector<DemoDocument> &demo_documents();

// Draws demo document d: the page comment, the small logo, the page, the
// document's end.  The document must be open.
void draw_demo(const DemoDocument &d);

}  // namespace test
