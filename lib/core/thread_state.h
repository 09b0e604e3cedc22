// State of the calling thread: how the library declares it, and what the
// end of a thread gives back.
#pragma once

#include "veldris.h"

namespace veldris {

// Every piece of state the library keeps belongs to the calling thread, so
// that threads write documents of their own at once, without locks.  There
// is one way to declare it:
//
//   VELDRIS_THREAD_LOCAL Record name = constant;   // in the file that owns it
//   extern VELDRIS_THREAD_LOCAL Record name;       // in its header, if shared
//
// The record is plain data with a constant initializer: no constructor, no
// destructor.  Reaching it is then one access beside the thread pointer,
// with no guard to test and no call, in the static and the shared library
// alike.  A thread starts with the initial values.
//
// Heap memory and streams such a record holds are given back when the
// thread ends, by release_thread_state() below, which the C++ runtime runs
// at the thread's exit (and at exit() for the main thread).  A room whose
// record holds memory gives it back there: it adds its release to
// release_thread_state(), or, above core, registers it with
// release_at_thread_end().

// Called for every block the thread takes: makes sure the thread's end
// gives back what it holds.  Cheap after the first call of a thread.
void keep_until_thread_end();

// A room above core whose thread state holds memory: release() runs at the
// end of each thread that called this (once, however often it was asked).
// There is room for a few; rooms register once per thread, before they
// take memory.
using Release = void (*)();
void release_at_thread_end(Release release);

// What the end of the thread does, callable early (the tests use it): an
// open document is abandoned (its file or printer gets what was written so
// far and is closed; no page end, no trailer), and every block the thread
// holds is freed.  The thread may go on using the library after it; it
// starts cold, with the document texts and the output name gone.
void release_thread_state();

}  // namespace veldris
