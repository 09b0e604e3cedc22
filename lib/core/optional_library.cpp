// Binding an optional library's functions by name.
#include "core/optional_library.h"

#include <dlfcn.h>

namespace veldris {

bool bind_library(const char *soname, const char *const *names, void **slots, int count) {
  void *handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) return false;
  for (int i = 0; i < count; ++i)
    if (!(slots[i] = dlsym(handle, names[i]))) {
      dlclose(handle);
      return false;
    }
  // Kept open for the life of the process: the library's objects (fonts,
  // buffers) may be given back as late as the end of the last thread.
  return true;
}

}  // namespace veldris
