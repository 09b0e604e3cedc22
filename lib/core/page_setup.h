// The set-up a page owes before its first token.
#pragma once

#include "veldris.h"

namespace veldris {

// A page that begins after a page break the library made itself (the
// line-printer mode's) starts in the interpreter's default system, without
// its page comment, orientation, axis or font.  Whoever breaks the page
// says what the page needs; the emitter writes it before the page's first
// token, so that a document whose last page break is its end writes
// nothing more.
using PageSetup = void (*)();
extern VELDRIS_THREAD_LOCAL PageSetup owed_page_setup;  // nullptr: nothing is owed

inline void owe_page_setup(PageSetup setup) { owed_page_setup = setup; }
inline void forget_page_setup() { owed_page_setup = nullptr; }

// What a page that follows any page end needs so that it agrees with the
// library's orientation and axis; the page geometry sets it when those
// change (nullptr until then).  ps_end_page owes it to the next page.
extern VELDRIS_THREAD_LOCAL PageSetup page_geometry;

// Writes what is owed, once.
inline void write_owed_page_setup() {
  PageSetup setup = owed_page_setup;
  owed_page_setup = nullptr;
  setup();
}

}  // namespace veldris
