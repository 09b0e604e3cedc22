#include "documents.h"

#include "pages.h"
#include "veldris.h"

namespace test {

namespace {

const double kMatrix[] = {1, 0, 0.2, 1, 5, 5};
const ps_point kPoints[] = {{0, 0}, {72, 0}, {72, 72}, {0, 72}, {36, 100}, {10, 10}, {20, 30}};
const double kDash[] = {3, 1, 1, 1};

}  // namespace

const std::vector<Call> &writing_calls() {
  static const std::vector<Call> calls = {
      {"set_draw_mode", [] {
         ps_set_draw_mode(0);
         ps_moveto(0, 0);
         ps_lto(5, 5);
         ps_set_draw_mode(1);
       }},
      {"set_pattern", [] { ps_set_pattern(3), ps_set_pattern(1); }},
      {"set_pixel_lock", [] { ps_set_pixel_lock(0); }},
      {"end_page", [] { ps_end_page(); }},
      {"emit", [] { ps_emit("1"), ps_emit("pop"); }},
      {"emit_line", [] { ps_emit_line("2 pop"); }},
      {"emit_numbers", [] { ps_emit_numbers(kMatrix, 6); }},
      {"emit_char", [] { ps_emit_char('3'), ps_emit_char('='); }},
      {"emit_string", [] { ps_emit_string("a(b)\\c\r"); }},
      {"op1", [] { ps_op1(1, "pop"); }},
      {"op2", [] { ps_op2(1, 2, "pop pop"); }},
      {"op5", [] { ps_op5(1, 2, 3, 4, 5, "pop pop pop pop pop"); }},
      {"write_header", [] { ps_write_header("%%Extra: 1"); }},
      {"page_comment", [] { ps_page_comment("label"); }},
      {"dsc_comment", [] { ps_dsc_comment("Key:", "value"); }},
      {"show", [] { ps_moveto(0, 0), ps_show("text"); }},
      {"show_top", [] { ps_moveto(0, 0), ps_emit_string("x"), ps_show_top(); }},
      {"charpath", [] { ps_moveto(0, 0), ps_charpath("text", 1); }},
      {"rmoveto", [] { ps_moveto(0, 0), ps_rmoveto(1, 2); }},
      {"newpath", [] { ps_newpath(); }},
      {"closepath", [] { ps_closepath(); }},
      {"showpage", [] { ps_showpage(); }},
      {"setgray", [] { ps_setgray(0.5); }},
      {"setflat", [] { ps_setflat(1); }},
      {"setlinewidth", [] { ps_setlinewidth(2); }},
      {"setlinecap", [] { ps_setlinecap(1); }},
      {"setlinejoin", [] { ps_setlinejoin(1); }},
      {"setmiterlimit", [] { ps_setmiterlimit(4); }},
      {"clip", [] { ps_clip(); }},
      {"initclip", [] { ps_initclip(); }},
      {"initgraphics", [] { ps_initgraphics(); }},
      {"gsave", [] { ps_gsave(); }},
      {"grestore", [] { ps_grestore(); }},
      {"save and restore", [] { ps_save(), ps_restore(); }},
      {"translate", [] { ps_translate(1, 2, nullptr), ps_translate(1, 2, kMatrix); }},
      {"rotate", [] { ps_rotate(5, nullptr), ps_rotate(5, kMatrix); }},
      {"scale", [] { ps_scale(2, 2, nullptr), ps_scale(2, 2, kMatrix); }},
      {"moveto", [] { ps_moveto(1, 2); }},
      {"lto", [] { ps_lto(1, 2); }},
      {"rlt", [] { ps_rlt(1, 2); }},
      {"curveto", [] { ps_curveto(1, 2, 3, 4, 5, 6); }},
      {"arc_op", [] { ps_arc_op(1, 2, 3, 4, 5); }},
      {"arcn_op", [] { ps_arcn_op(1, 2, 3, 4, 5); }},
      {"arcto_op", [] { ps_arcto_op(1, 2, 3, 4, 5); }},
      {"line", [] { ps_line(1, 2, 3, 4); }},
      {"lineto", [] { ps_lineto(1, 2); }},
      {"rlineto", [] { ps_rlineto(1, 2); }},
      {"rectangle", [] { ps_set_keep_path(1), ps_rectangle(1, 2, 3, 4); }},
      {"filled_rectangle", [] { ps_set_pattern(5), ps_filled_rectangle(1, 2, 3, 4); }},
      {"arc", [] { ps_arc(1, 2, 0, 90, 5); }},
      {"ellipse", [] { ps_ellipse(1, 2, 0, 360, 5, 10, 30); }},
      {"curve", [] { ps_curve(1, 2, 3, 4, 5, 6, 7, 8); }},
      {"polyline", [] { ps_polyline(7, kPoints, 1); }},
      {"rpolyline", [] { ps_rpolyline(7, kPoints, 0); }},
      {"bezier", [] { ps_bezier(0, 0, 7, kPoints, 1); }},
      {"clip_polygon", [] { ps_clip_polygon(7, kPoints); }},
      {"paint", [] { ps_set_pattern_use(1, 1), ps_set_pattern(7), ps_paint(2); }},
      {"setpattern", [] { ps_setpattern(4); }},
      {"stroke", [] { ps_stroke(); }},
      {"fill", [] { ps_fill(); }},
      {"set_dash", [] { ps_set_dash(4, 2, 1); }},
      {"setdash", [] { ps_setdash(kDash, 4, 0); }},
      {"set_orientation", [] { ps_set_orientation(792, 612, 2); }},
      {"invert_y", [] { ps_invert_y(792); }},
      {"setmatrix", [] { ps_setmatrix(kMatrix); }},
      {"initmatrix", [] { ps_initmatrix(); }},
      {"lp", [] {
         ps_lp_init(11, 8.5, 2);
         for (int i = 0; i < 45; ++i) ps_lp_print('l', "line");
         ps_lp_set_page_size(8.5, 11, 1);
         ps_lp_form_feed();
         ps_lp_print('c', "after");
       }},
      {"lp compact", [] {
         ps_lp_set_compact(1);
         ps_lp_init(8.5, 11, 1);
         ps_lp_set_leading(0.15);
         for (int i = 0; i < 70; ++i) ps_lp_print(i % 9 == 4 ? 'r' : 'l', i % 5 ? "line (x)" : "Grüße");
         ps_lp_set_compact(0);
       }},
      {"repeat", [] { ps_repeat(1, 2, 3, 4, 5, 6, 7, 8), ps_line(0, 0, 1, 1), ps_end_repeat(); }},
      {"font", [] { ps_font("Helvetica", 12, 0); }},
      {"font_matrix", [] { ps_font_matrix("Helvetica", kMatrix); }},
      {"findfont", [] { ps_findfont("Courier"); }},
      {"makefont", [] { ps_findfont("Courier"), ps_makefont(kMatrix), ps_setfont(); }},
      {"scalefont", [] { ps_findfont("Courier"), ps_scalefont(10), ps_setfont(); }},
      {"text", [] { ps_text(1, 2, 'c', "text"); }},
      {"text_fit", [] { ps_text_fit(1, 2, 'l', 30, "text"); }},
      {"text_rot", [] { ps_text_rot(1, 2, 'r', 45, "text"); }},
      {"text_rotfit", [] { ps_text_rotfit(1, 2, 'c', 30, 45, "text"); }},
      {"paragraph", [] { ps_paragraph("Times-Roman", 10, 0, 0, 100, 12, 80, 'j', "A few  words (here)."); }},
      // Texts beyond ASCII: one re-encoded font, a composite one, Latin-1
      // bytes, the font's own codes.
      {"text_unicode", [] { ps_text(1, 2, 'l', "Grüße (Köln) €"); }},
      {"text_fit_unicode", [] { ps_text_fit(1, 2, 'r', 30, "Łódź — Αθήνα — Москва ✓"); }},
      {"show_unicode", [] { ps_moveto(0, 0), ps_show("Ξεσκεπάζω\xe2\x80\x83∑"); }},
      {"charpath_unicode", [] { ps_moveto(0, 0), ps_charpath("Съешь", 0); }},
      {"text_latin1", [] { ps_text_rot(1, 2, 'c', 45, "Gr\xfc\xdf" "e"); }},
      {"text_bytes", [] { ps_set_text_bytes(1), ps_text(1, 2, 'l', "\xe9"), ps_set_text_bytes(0); }},
      {"declare_unicode", [] { ps_declare_text("Łódź — Αθήνα ✓"), ps_text(1, 2, 'l', "Łódź"); }},
      {"paragraph_unicode", [] {
         ps_paragraph("Times-Roman", 10, 0, 0, 100, 12, 80, 'j', "Zażółć gęślą — Ξεσκεπάζω  την (ψυχή).");
       }},
      {"lp_unicode", [] {
         ps_lp_init(8.5, 11, 1);
         for (int i = 0; i < 60; ++i) ps_lp_print('l', i % 2 ? "Ξεσκεπάζω" : "Pchnąć w tę łódź");
       }},
      // Color and images.
      {"setrgbcolor", [] { ps_setrgbcolor(1, 0.5, 0); }},
      {"setcmykcolor", [] { ps_setcmykcolor(0, 0.5, 1, 0.1); }},
      {"setspotcolor", [] {
         ps_setspotcolor("Spot (one)", 1, 0, 0.9, 0.8, 0);
         ps_setspotcolor("Spot (one)", 0.5, 0, 0.9, 0.8, 0);
       }},
      {"tiling patterns", [] {
         ps_set_tiling_patterns(1);
         ps_setrgbcolor(0, 0, 1);
         ps_set_pattern(13);
         ps_filled_rectangle(0, 0, 20, 20);
         ps_set_pattern(1);
         ps_set_tiling_patterns(0);
       }},
      {"image samples", [] {
         static const unsigned char samples[] = {0, 80, 160, 240, 255, 0, 10, 20, 30, 40, 50, 60};
         int image = ps_load_samples(2, 2, PS_COLOR_RGB, samples);
         ps_draw_image(image, 10, 10, 20, 20);
         ps_draw_image(image, 40, 10, 20, 20);
         ps_free_image(image);
       }},
  };
  return calls;
}

const std::vector<DemoDocument> &demo_documents() {
  static const std::vector<DemoDocument> documents = {
      {"graphics", test_graphics},
      {"text", test_text},
      {"line printer", test_line_printer},
      {"looping", test_looping},
      {"pixel lock", test_pixel_lock},
      {"dash patterns", test_dash_patterns},
      {"logo", [] { draw_logo(4.0, 306.0, 396.0); }},
      {"fill patterns", test_fill_patterns},
      {"inverted y", test_inverted_y},
  };
  return documents;
}

void draw_demo(const DemoDocument &d) {
  ps_page_comment(nullptr);
  draw_logo(0.5, 540.0, 720.0);
  d.draw();
  ps_end(1);
}

}  // namespace test
