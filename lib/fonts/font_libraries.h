// HarfBuzz, its subsetter and fontconfig, the libraries of loaded fonts,
// bound the first time a font is loaded or looked for (see
// core/optional_library.h).  Included in place of their headers.
#pragma once

#ifdef VELDRIS_HAVE_HARFBUZZ
#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include "core/optional_library.h"

#define VELDRIS_HARFBUZZ(X, T)                                                                  \
  X(T, hb_blob_create_from_file_or_fail) X(T, hb_blob_destroy) X(T, hb_blob_get_data)           \
  X(T, hb_buffer_add_utf32) X(T, hb_buffer_allocation_successful)                               \
  X(T, hb_buffer_clear_contents) X(T, hb_buffer_create) X(T, hb_buffer_destroy)                 \
  X(T, hb_buffer_get_glyph_infos) X(T, hb_buffer_get_glyph_positions)                           \
  X(T, hb_buffer_guess_segment_properties) X(T, hb_buffer_set_direction)                        \
  X(T, hb_buffer_set_flags) X(T, hb_buffer_set_script) X(T, hb_face_count) X(T, hb_face_create) \
  X(T, hb_face_destroy) X(T, hb_face_get_glyph_count) X(T, hb_face_reference_table)             \
  X(T, hb_font_create) X(T, hb_font_destroy) X(T, hb_font_get_glyph_extents)                    \
  X(T, hb_font_get_glyph_h_advance) X(T, hb_font_get_glyph_h_advances)                          \
  X(T, hb_font_get_glyph_name) X(T, hb_font_get_nominal_glyph) X(T, hb_map_get)                 \
  X(T, hb_ot_metrics_get_position) X(T, hb_ot_name_get_utf8)                                    \
  X(T, hb_script_get_horizontal_direction) X(T, hb_set_add) X(T, hb_shape)                      \
  X(T, hb_unicode_funcs_get_default) X(T, hb_unicode_general_category) X(T, hb_unicode_script)
#define VELDRIS_HARFBUZZ_SUBSET(X, T)                                                \
  X(T, hb_subset_input_create_or_fail) X(T, hb_subset_input_destroy)                 \
  X(T, hb_subset_input_glyph_set) X(T, hb_subset_input_set_flags)                    \
  X(T, hb_subset_plan_create_or_fail) X(T, hb_subset_plan_destroy)                   \
  X(T, hb_subset_plan_execute_or_fail) X(T, hb_subset_plan_old_to_new_glyph_mapping) \
  X(T, hb_subset_preprocess)

namespace veldris {
VELDRIS_OPTIONAL_LIBRARY(HarfBuzz, harfbuzz_library, VELDRIS_HARFBUZZ)
VELDRIS_OPTIONAL_LIBRARY(HarfBuzzSubset, harfbuzz_subset_library, VELDRIS_HARFBUZZ_SUBSET)
}  // namespace veldris
#endif

#ifdef VELDRIS_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>

#define VELDRIS_FONTCONFIG(X, T)                                                              \
  X(T, FcCharSetAddChar) X(T, FcCharSetCreate) X(T, FcCharSetDestroy) X(T, FcCharSetHasChar)  \
  X(T, FcConfigSubstitute) X(T, FcDefaultSubstitute) X(T, FcFontMatch) X(T, FcFontSetDestroy) \
  X(T, FcFontSort) X(T, FcInit) X(T, FcPatternAddCharSet) X(T, FcPatternAddString)            \
  X(T, FcPatternCreate) X(T, FcPatternDestroy) X(T, FcPatternGetCharSet)                      \
  X(T, FcPatternGetInteger) X(T, FcPatternGetString) X(T, FcStrCmpIgnoreCase)

namespace veldris {
VELDRIS_OPTIONAL_LIBRARY(Fontconfig, fontconfig_library, VELDRIS_FONTCONFIG)
}  // namespace veldris
#endif

namespace veldris {

// Whether fonts can be loaded: HarfBuzz and its subsetter are there.
bool fonts_available();
// Whether fonts can be looked for by family or character: fontconfig too.
bool font_search_available();

}  // namespace veldris
