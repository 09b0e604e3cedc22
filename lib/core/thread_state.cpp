// The end of a thread: what core's plain records held for it is given back.
#include "core/thread_state.h"

#include <initializer_list>

#include "core/memory.h"
#include "core/output.h"
#include "core/page_setup.h"

namespace veldris {

namespace {

void free_text(char *&text) {
  mem_free(text);
  text = nullptr;
}

// The open document is left as it stands: what was written reaches its
// file or the printer, and the stream is closed.  A page end or a trailer
// would make an unfinished document look whole, and a writer of the
// program's own may be gone with the thread, so nothing more is written.
void abandon_document() {
  ps_state_t &s = ps_state;
  if (s.is_open) output_abandon();
  s.output = nullptr;
  s.is_open = 0;
  forget_page_setup();
  for (ps_loop_frame *&frame : s.loop_frames) {
    mem_free(frame);
    frame = nullptr;
  }
  s.loop_depth = 0;
}

void release_thread_state() {
  abandon_document();
  ps_state_t &s = ps_state;
  for (char **text : {&s.output_name, &s.title, &s.creator, &s.creation_date, &s.printed_for,
                      &s.document_fonts, &s.page_fonts})
    free_text(*text);
  release_output_block();
}

// Made at a thread's first block, which has the C++ runtime destroy it when
// the thread ends.
struct ThreadEnd {
  ThreadEnd() = default;
  ThreadEnd(const ThreadEnd &) = delete;
  ThreadEnd &operator=(const ThreadEnd &) = delete;
  ~ThreadEnd() { release_thread_state(); }
};
thread_local ThreadEnd end;

}  // namespace

void keep_until_thread_end() { (void)&end; }

}  // namespace veldris
