// Small functions of the in-place path that must not cost a call, and
// rarer paths kept out of a hot caller, so that it saves no more
// registers than its usual work needs.
#pragma once

#if defined(__GNUC__)
#define VELDRIS_INLINE inline __attribute__((always_inline))
#define VELDRIS_NOINLINE __attribute__((noinline))
#else
#define VELDRIS_INLINE inline
#define VELDRIS_NOINLINE
#endif
