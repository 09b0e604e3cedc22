// Where the image libraries' functions come from: their shared objects,
// loaded on first use, when the build names them; else the link.
#include "image/image_libraries.h"

namespace veldris {

#ifdef VELDRIS_HAVE_PNG
#ifdef VELDRIS_PNG_SONAME
VELDRIS_LOAD_LIBRARY(Png, png_library, VELDRIS_PNG, VELDRIS_PNG_SONAME)
#else
VELDRIS_LINK_LIBRARY(Png, png_library, VELDRIS_PNG)
#endif
#endif

#ifdef VELDRIS_HAVE_JPEG
#ifdef VELDRIS_JPEG_SONAME
VELDRIS_LOAD_LIBRARY(Jpeg, jpeg_library, VELDRIS_JPEG, VELDRIS_JPEG_SONAME)
#else
VELDRIS_LINK_LIBRARY(Jpeg, jpeg_library, VELDRIS_JPEG)
#endif
#endif

#ifdef VELDRIS_HAVE_ZLIB
#ifdef VELDRIS_ZLIB_SONAME
VELDRIS_LOAD_LIBRARY(Zlib, zlib_library, VELDRIS_ZLIB, VELDRIS_ZLIB_SONAME)
#else
VELDRIS_LINK_LIBRARY(Zlib, zlib_library, VELDRIS_ZLIB)
#endif
#endif

}  // namespace veldris
