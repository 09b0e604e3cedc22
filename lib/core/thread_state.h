// State of the calling thread: how the library declares it, and what the
// end of a thread gives back.
#pragma once

#include "veldris.h"

namespace veldris {

// Every piece of state the library keeps belongs to the calling thread, so
// that threads write documents of their own at once, without locks.  A
// thread starts with the initial values.  The rule, in the file that owns
// the state:
//
//   - Plain data (no constructor, no destructor) with a constant
//     initializer is VELDRIS_THREAD_LOCAL, and so is its extern declaration
//     in a header when other files reach it:
//
//       VELDRIS_THREAD_LOCAL Record name = constant;
//
//     Reaching it is one access beside the thread pointer, with no guard
//     and no call, in the static and the shared library alike; the hot
//     paths' state is all of this kind.
//
//   - An object that owns memory (a Buffer, a record of Buffers) is a
//     thread_local object of its file, whose destructor gives the memory
//     back when the thread ends:
//
//       thread_local Buffer name;
//
//     The C++ runtime destroys it then (and at exit() for the main thread).
//     Reaching it tests a guard, so keep it out of the hot paths and out of
//     headers.
//
// Core's plain records that hold heap blocks or a stream (ps_state's texts,
// lists and loop frames, the open document, the output block) are given
// back by core's own end of the thread, which mem_alloc arms.

// Called for every block the thread takes: makes sure the end of the
// thread gives back what core's plain records hold, and leaves an open
// document as it stands (its file or printer gets what was written so far
// and is closed; no page end, no trailer).  Cheap after the first call of
// a thread.
void keep_until_thread_end();

}  // namespace veldris
