// HarfBuzz, its subsetter and fontconfig, the libraries of loaded fonts,
// bound the first time a font is loaded or looked for (see
// core/optional_library.h).  Included in place of their headers.
#pragma once

#ifdef VELDRIS_HAVE_HARFBUZZ
#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include "core/optional_library.h"

#define VELDRIS_HARFBUZZ(X)                                                                    \
  X(hb_blob_create_from_file_or_fail) X(hb_blob_destroy) X(hb_blob_get_data)                  \
  X(hb_buffer_add_utf32) X(hb_buffer_allocation_successful) X(hb_buffer_clear_contents)       \
  X(hb_buffer_create) X(hb_buffer_destroy) X(hb_buffer_get_glyph_infos)                       \
  X(hb_buffer_get_glyph_positions) X(hb_buffer_guess_segment_properties)                      \
  X(hb_buffer_set_direction) X(hb_buffer_set_flags) X(hb_buffer_set_script) X(hb_face_count)  \
  X(hb_face_create) X(hb_face_destroy) X(hb_face_get_glyph_count) X(hb_face_reference_table)  \
  X(hb_font_create) X(hb_font_destroy) X(hb_font_get_glyph_extents)                           \
  X(hb_font_get_glyph_h_advance) X(hb_font_get_glyph_h_advances) X(hb_font_get_glyph_name)    \
  X(hb_font_get_nominal_glyph) X(hb_map_get) X(hb_ot_metrics_get_position)                    \
  X(hb_ot_name_get_utf8) X(hb_script_get_horizontal_direction) X(hb_set_add) X(hb_shape)      \
  X(hb_unicode_funcs_get_default) X(hb_unicode_general_category) X(hb_unicode_script)
#define VELDRIS_HARFBUZZ_SUBSET(X)                                                 \
  X(hb_subset_input_create_or_fail) X(hb_subset_input_destroy)                    \
  X(hb_subset_input_glyph_set) X(hb_subset_input_set_flags)                       \
  X(hb_subset_plan_create_or_fail) X(hb_subset_plan_destroy)                      \
  X(hb_subset_plan_execute_or_fail) X(hb_subset_plan_old_to_new_glyph_mapping)    \
  X(hb_subset_preprocess)

namespace veldris {
VELDRIS_OPTIONAL_LIBRARY(HarfBuzz, harfbuzz_library, VELDRIS_HARFBUZZ)
VELDRIS_OPTIONAL_LIBRARY(HarfBuzzSubset, harfbuzz_subset_library, VELDRIS_HARFBUZZ_SUBSET)
#define VELDRIS_HARFBUZZ_CALL(name) VELDRIS_LIBRARY_CALL(HarfBuzz, name)
#define VELDRIS_HARFBUZZ_SUBSET_CALL(name) VELDRIS_LIBRARY_CALL(HarfBuzzSubset, name)
VELDRIS_HARFBUZZ(VELDRIS_HARFBUZZ_CALL)
VELDRIS_HARFBUZZ_SUBSET(VELDRIS_HARFBUZZ_SUBSET_CALL)
#undef VELDRIS_HARFBUZZ_CALL
#undef VELDRIS_HARFBUZZ_SUBSET_CALL
}  // namespace veldris
#endif

#ifdef VELDRIS_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>

#define VELDRIS_FONTCONFIG(X)                                                             \
  X(FcCharSetAddChar) X(FcCharSetCreate) X(FcCharSetDestroy) X(FcCharSetHasChar)          \
  X(FcConfigSubstitute) X(FcDefaultSubstitute) X(FcFontMatch) X(FcFontSetDestroy)         \
  X(FcFontSort) X(FcInit) X(FcPatternAddCharSet) X(FcPatternAddString) X(FcPatternCreate) \
  X(FcPatternDestroy) X(FcPatternGetCharSet) X(FcPatternGetInteger) X(FcPatternGetString) \
  X(FcStrCmpIgnoreCase)

namespace veldris {
VELDRIS_OPTIONAL_LIBRARY(Fontconfig, fontconfig_library, VELDRIS_FONTCONFIG)
#define VELDRIS_FONTCONFIG_CALL(name) VELDRIS_LIBRARY_CALL(Fontconfig, name)
VELDRIS_FONTCONFIG(VELDRIS_FONTCONFIG_CALL)
#undef VELDRIS_FONTCONFIG_CALL
}  // namespace veldris
#endif

namespace veldris {

// Whether fonts can be loaded: HarfBuzz and its subsetter are there.
bool fonts_available();
// Whether fonts can be looked for by family or character: fontconfig too.
bool font_search_available();

}  // namespace veldris
