// Small functions of the in-place path that must not cost a call.
#pragma once

#if defined(__GNUC__)
#define VELDRIS_INLINE inline __attribute__((always_inline))
#else
#define VELDRIS_INLINE inline
#endif
