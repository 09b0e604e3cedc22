// Where the font libraries' functions come from: their shared objects,
// loaded on first use, when the build names them; else the link.
#include "fonts/font_libraries.h"

namespace veldris {

#ifdef VELDRIS_HAVE_HARFBUZZ
#ifdef VELDRIS_HARFBUZZ_SONAME
VELDRIS_LOAD_LIBRARY(HarfBuzz, harfbuzz_library, VELDRIS_HARFBUZZ, VELDRIS_HARFBUZZ_SONAME)
VELDRIS_LOAD_LIBRARY(HarfBuzzSubset, harfbuzz_subset_library, VELDRIS_HARFBUZZ_SUBSET,
                     VELDRIS_HARFBUZZ_SUBSET_SONAME)
#else
VELDRIS_LINK_LIBRARY(HarfBuzz, harfbuzz_library, VELDRIS_HARFBUZZ)
VELDRIS_LINK_LIBRARY(HarfBuzzSubset, harfbuzz_subset_library, VELDRIS_HARFBUZZ_SUBSET)
#endif
#endif

#ifdef VELDRIS_HAVE_FONTCONFIG
#ifdef VELDRIS_FONTCONFIG_SONAME
VELDRIS_LOAD_LIBRARY(Fontconfig, fontconfig_library, VELDRIS_FONTCONFIG, VELDRIS_FONTCONFIG_SONAME)
#else
VELDRIS_LINK_LIBRARY(Fontconfig, fontconfig_library, VELDRIS_FONTCONFIG)
#endif
#endif

bool fonts_available() {
#ifdef VELDRIS_HAVE_HARFBUZZ
  return harfbuzz_library() && harfbuzz_subset_library();
#else
  return false;
#endif
}

bool font_search_available() {
#ifdef VELDRIS_HAVE_FONTCONFIG
  return fonts_available() && fontconfig_library();
#else
  return false;
#endif
}

}  // namespace veldris
