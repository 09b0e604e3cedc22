// Automatic painting, for the calls whose shapes paint themselves: how a
// shape's path is filled or stroked, with which fill pattern, and whether
// the path survives.  In line, as the lines of the shape's own run.
#pragma once

#include "core/always_inline.h"
#include "core/page_resources.h"
#include "core/run.h"

namespace veldris {

// Whether the fill patterns are painted as uncolored tiling patterns in the
// current color ("N spt") rather than as halftone screens ("N sp").
extern VELDRIS_THREAD_LOCAL bool tiling_patterns;

// The tiling form of the prolog's sixteen patterns, defined on each page
// that paints with one.  Each cell is the pattern's 8 by 8 bits, as large
// on the page as the halftone form's cell (18.75 cells an inch) and fixed
// to the page as a screen is.  "spt" paints the bits in the current color:
// in the color space of the current color, or in the one under a pattern
// installed before; after a gradient, in black.
constexpr char kTilingPatterns[] =
    "/spt where { pop } { /vtiles [ gsave initmatrix FillPatterns { /vtb exch def\n"
    "<< /PatternType 1 /PaintType 2 /TilingType 1 /BBox [ 0 0 8 8 ] /XStep 8 /YStep 8\n"
    "/PaintProc [ /pop load 8 8 true [ 1 0 0 -1 0 8 ] vtb /imagemask load ] cvx >>\n"
    "[ 0.48 0 0 0.48 0 0 ] makepattern } forall grestore ] def\n"
    "/spt { vtiles exch get currentcolorspace dup 0 get /Pattern eq\n"
    "{ dup length 1 gt { 1 get [ currentcolor pop ] } { pop /DeviceGray [ 0 ] } ifelse }\n"
    "{ [ currentcolor ] } ifelse\n"
    "exch [ /Pattern 3 -1 roll ] setcolorspace aload length 1 add -1 roll setcolor } bind def\n"
    "} ifelse";

// Halftone screens are lost in a PDF, tiling patterns kept: a document
// that becomes a PDF uses the tiling form whatever the setting.
inline bool tiles_patterns() {
  const OutputBlock &block = output_block;
  return tiling_patterns || (block.stream && block.kind == OutputBlock::Kind::pdf);
}

// The pattern as the painting's color.
VELDRIS_INLINE void install_pattern(Run &run) {
  if (tiles_patterns())
    run.count_line(ps_state.pattern, "spt");
  else
    run.count_line(ps_state.pattern, "sp");
}

// One painting: "fill" or "sk", with the pattern when this kind of painting
// uses it.  The outer bracket confines the pattern's screen and gray to this
// painting unless the other kind uses the pattern too; the inner one, for
// keep_path, brings back the path that the painting consumes.
template <std::size_t N>
VELDRIS_INLINE void paint_with(Run &run, const char (&op)[N], int16_t uses_pattern,
                               int16_t other_uses_pattern) {
  bool pattern = uses_pattern == 1 && ps_state.pattern != 1;
  bool confine = pattern && other_uses_pattern == 0;
  bool keep = ps_state.keep_path == 1;
  if (confine) run.line("gs");
  if (pattern) install_pattern(run);
  if (keep) run.line("gs");
  run.line(op);
  if (keep) run.line("gr");
  if (confine) run.line("gr");
}

// Whether the painting of kind fills (else it strokes).
VELDRIS_INLINE bool fills(ps_paint_kind kind) {
  return kind == 1 || (kind != 0 && ps_state.fill_mode == 1);
}

// The tiling patterns, where the painting of kind paints with one and the
// page has them not yet.  Written before the painting, which may stand in
// a procedure that the printer runs only when there is a path.
VELDRIS_INLINE void define_patterns(Run &run, ps_paint_kind kind) {
  if (ps_state.pattern == 1 || !tiles_patterns()) return;
  int16_t uses = fills(kind) ? ps_state.pattern_on_fill : ps_state.pattern_on_stroke;
  if (uses == 1 && page_needs("tiling patterns")) run.line(kTilingPatterns);
}

// The fill or stroke that kind and the painting modes ask for.
VELDRIS_INLINE void painting(Run &run, ps_paint_kind kind) {
  bool fill = fills(kind);
  if (fill)
    paint_with(run, "fill", ps_state.pattern_on_fill, ps_state.pattern_on_stroke);
  else
    paint_with(run, "sk", ps_state.pattern_on_stroke, ps_state.pattern_on_fill);
}

// What ps_paint writes, as lines of the caller's run: the painting between
// "cpxy" and "cpm", which keep the current point.
VELDRIS_INLINE void paint(Run &run, ps_paint_kind kind) {
  if (ps_state.draw_mode != 1) return;
  define_patterns(run, kind);
  run.line("cpxy");
  painting(run, kind);
  run.line("cpm");
}

}  // namespace veldris

