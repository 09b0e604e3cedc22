// Documents handed to Ghostscript: they must print without a PostScript error.
#include <gtest/gtest.h>

#include <string>

#include "capture.h"
#include "ghostscript.h"

namespace {

const double kIdentity[] = {1, 0, 0, 1, 0, 0};

void every_call_of_the_output_core() {
  ps_page_comment("First (page)");
  ps_set_pixel_lock(0);
  ps_set_pixel_lock(1);
  ps_gsave();
  ps_setgray(0.5);
  ps_setflat(1);
  ps_setlinewidth(2);
  ps_setlinecap(1);
  ps_setlinejoin(2);
  ps_setmiterlimit(5);
  ps_translate(72, 72, nullptr);
  ps_rotate(10, nullptr);
  ps_scale(1.5, 1.5, nullptr);
  ps_translate(1, 2, kIdentity);
  ps_rotate(5, kIdentity);
  ps_scale(2, 2, kIdentity);
  ps_op2(10, 10, "m");
  ps_rmoveto(5, 5);
  ps_op2(100, 50, "lto");
  ps_closepath();
  ps_op1(0, "pop");  // the matrix forms left their matrices: drop one
  ps_emit_line("clear");
  ps_clip();
  ps_newpath();
  ps_initclip();
  ps_font("Helvetica", 14, 0);
  ps_op2(100, 300, "m");
  ps_show("Parentheses (like these), a backslash \\ and a\rcarriage return");
  ps_emit_string("left on the stack");
  ps_show_top();
  ps_op2(100, 200, "m");
  ps_charpath("Outline", 1);
  ps_newpath();
  ps_op2(100, 150, "m");
  ps_charpath("Outline", 0);
  ps_newpath();
  ps_findfont("Times-Roman");
  ps_scalefont(20);
  ps_setfont();
  ps_findfont("Courier");
  ps_makefont(kIdentity);
  ps_setfont();
  ps_font_matrix("Times-Italic", kIdentity);
  ps_grestore();
  ps_save();
  ps_restore();
  ps_initgraphics();
  ps_set_copies(1);
  ps_end_page();
  ps_page_comment(nullptr);
  ps_font("Helvetica", 12, 24);
  ps_set_draw_mode(0);
  ps_set_bbox(10, 10, 600.5, 780.25);
}

}  // namespace

TEST(Render, EveryCallOfTheOutputCorePrints) {
  std::string document = test::whole_document(1, every_call_of_the_output_core);
  EXPECT_EQ(test::render_errors_of_text(document), "");
}

TEST(Render, UnstructuredAndEncapsulatedDocumentsPrint) {
  EXPECT_EQ(test::render_errors_of_text(test::whole_document(0, every_call_of_the_output_core)),
            "");
  test::reset_library();
  ps_set_writer(test::capture_writer);
  ps_init(1, 1, "Figure", nullptr, nullptr, nullptr, nullptr, "/sq {dup mul} def", 1);
  ps_set_bbox(0, 0, 100, 100);
  ps_end(1);
  std::string eps = test::captured;
  test::reset_library();
  EXPECT_EQ(test::render_errors_of_text(eps), "");
}

TEST(Render, EveryByteOfATextComesBack) {
  // The interpreter reads the literal and prints the code of each character.
  std::string text;
  for (int c = 1; c < 256; ++c) text += static_cast<char>(c);
  text += "\r\n\r";
  std::string document = test::whole_document(0, [&] {
    ps_emit_string(text.c_str());
    ps_emit_line("{ == } forall");
  });
  test::TempDir dir;
  test::write_file(dir.file("bytes.ps"), document);
  test::Outcome outcome = test::ghostscript(dir.file("bytes.ps"));
  std::string expected;
  for (unsigned char c : text) expected += std::to_string(c) + "\n";
  EXPECT_EQ(outcome.out, expected);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
}

TEST(Render, CommentValuesCannotInjectCode) {
  test::reset_library();
  ps_set_writer(test::capture_writer);
  ps_init(1, 1, "x\n(INJECTED) print", "y\r(INJECTED) print", "z\f(INJECTED) print",
          "w\r\n(INJECTED) print", nullptr, nullptr, 0);
  ps_page_comment("p\n(INJECTED) print");
  ps_dsc_comment("Keyword:\n(INJECTED) print", "v");
  ps_font("Helvetica\n(INJECTED) print", 12, 0);
  ps_findfont("Helvetica (INJECTED) print");
  ps_end(1);
  std::string document = test::captured;
  test::reset_library();
  test::TempDir dir;
  test::write_file(dir.file("inject.ps"), document);
  test::Outcome outcome = test::ghostscript(dir.file("inject.ps"));
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
}

TEST(Render, StructuringCommentsSatisfyADscReader) {
  test::reset_library();
  ps_set_writer(test::capture_writer);
  ps_init(1, 1, "Figure", "VELDRIS tests", "today", "Tester", nullptr, nullptr, 1);
  ps_page_comment(nullptr);
  ps_set_bbox(10.5, 20.25, 100.75, 200.125);
  ps_setgray(0.5);
  ps_end(1);
  std::string eps = test::captured;
  test::reset_library();
  test::TempDir dir;
  test::write_file(dir.file("figure.eps"), eps);
  test::Outcome outcome = test::run({"epstool", "--dump", dir.file("figure.eps")});
  ASSERT_EQ(outcome.status, 0) << "epstool (package epstool) is needed: " << outcome.err;
  std::string report = outcome.out + outcome.err;
  EXPECT_EQ(report.find("DSC Error"), std::string::npos) << report;
  EXPECT_EQ(report.find("Warning"), std::string::npos) << report;
  EXPECT_NE(report.find("DSC EPSF"), std::string::npos) << report;
  EXPECT_NE(report.find("boundingbox 10 20 101 201\n"), std::string::npos) << report;
  EXPECT_NE(report.find("hiresboundingbox 10.500000 20.250000 100.750000 200.125000\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("pages 1\n"), std::string::npos) << report;
}
