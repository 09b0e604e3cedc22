// Finding the highlighting module and asking it for a highlighter.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "highlight.h"

namespace print {

#ifdef VELDRIS_PRINT_SOURCE_HIGHLIGHT

namespace {

using Entry = Highlighter *(*)(const std::string &, const std::string &, std::string &);

// The module beside the command (where the build puts both), then where
// the installation puts it, found from the command's own place; never a
// path from the environment.
Entry entry(std::string &why) {
  static Entry found = nullptr;
  static bool tried = false;
  if (tried) {
    if (!found) why = "highlighting module not found: printing plain";
    return found;
  }
  tried = true;
  std::string places[2];
  char self[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length > 0) {
    std::string path(self, static_cast<size_t>(length));
    std::string directory = path.substr(0, path.rfind('/') + 1);
    places[0] = directory + VELDRIS_PRINT_MODULE_NAME;
    places[1] = directory + VELDRIS_PRINT_MODULE_DIR "/" VELDRIS_PRINT_MODULE_NAME;
  }
  std::string error;
  for (const std::string &place : places) {
    if (place.empty() || access(place.c_str(), R_OK) != 0) continue;
    // The module stays loaded for the program's life: its highlighters
    // and the definitions it read are used until the end.
    void *module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      const char *message = dlerror();
      error = message ? message : place;
      continue;
    }
    found = reinterpret_cast<Entry>(dlsym(module, "veldris_print_highlighter"));
    if (found) return found;
  }
  why = error.empty() ? "highlighting module not found: printing plain"
                      : "highlighting module: " + error + ": printing plain";
  return nullptr;
}

}  // namespace

bool highlighting_available() { return true; }

std::unique_ptr<Highlighter> highlighter_for(const std::string &file_name,
                                             const std::string &language, std::string &why) {
  Entry make = entry(why);
  if (!make) return nullptr;
  return std::unique_ptr<Highlighter>(make(file_name, language, why));
}

#else

bool highlighting_available() { return false; }

std::unique_ptr<Highlighter> highlighter_for(const std::string &, const std::string &,
                                             std::string &why) {
  why = "built without highlighting (libsource-highlight-dev): printing plain";
  return nullptr;
}

#endif

}  // namespace print
