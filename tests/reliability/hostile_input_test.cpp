// Inputs a caller may pass by mistake or from outside: very long texts,
// odd counts and numbers, null pointers.  Nothing may crash, overrun or
// reach the document in a form that changes the program.
#include <gtest/gtest.h>

#include <random>

#include <climits>
#include <cstdlib>
#include <functional>
#include <string>

#include "capture.h"
#include "literals.h"
#include "documents.h"
#include "ghostscript.h"

// Feeds the drawing library overlong texts, null pointers, extreme counts and numbers, and
// malformed UTF-8, and checks what comes out. The first three tests drive one open test::Document:
// each call writes into it, and take() hands over what has gathered since the take() before, so a
// skipped take() would spill into the next comparison. The last two build whole documents with
// test::whole_document and pass them to an interpreter, where an empty error text is success. The
// library keeps its state between calls, ps_error and the precision among it, so the order of
// calls matters.
TEST(HostileInput, HundredThousandCharacterTextsAreWrittenWhole) {
  const std::string text(100000, 'T');
  // The quoted form ends in a space of its own, which is why the expected outputs below show two
  // spaces before an operator.
  const std::string literal = "(" + text + ") ";
  struct Case {
    const char *name;
    std::function<void()> call;
    std::string expected;  // what the call writes around the literal
  };
  const Case cases[] = {
      {"show", [&] { ps_show(text.c_str()); }, literal + " show\n"},
      {"charpath", [&] { ps_charpath(text.c_str(), 1); }, literal + "true charpath\n"},
      {"emit_string", [&] { ps_emit_string(text.c_str()); }, literal + " "},
      {"text", [&] { ps_text(1, 2, 'l', text.c_str()); }, literal + " 1.000 2.000 l \n"},
      {"text_fit", [&] { ps_text_fit(1, 2, 'l', 3, text.c_str()); },
       literal + " 3.000 1.000 2.000 lf\n"},
      {"text_rot", [&] { ps_text_rot(1, 2, 'l', 4, text.c_str()); },
       "4.000 " + literal + " 1.000 2.000 lrot\n"},
      {"text_rotfit", [&] { ps_text_rotfit(1, 2, 'l', 3, 4, text.c_str()); },
       "4.000 " + literal + " 3.000 1.000 2.000 lrotf\n"},
      {"emit", [&] { ps_emit(text.c_str()); }, text + " "},
      // A comment line ends at the conventions' 255 characters.
      {"dsc_comment", [&] { ps_dsc_comment("Title:", text.c_str()); },
       "%%Title: " + text.substr(0, 255 - 9) + "\n"},
      {"findfont", [&] { ps_findfont(text.c_str()); }, "/" + text + " findfont\n"},
      {"op1", [&] { ps_op1(1, text.c_str()); }, "1.000 " + text + "\n"},
  };
  test::Document doc;
  for (const Case &c : cases) {
    c.call();
    // Folded into lines the conventions allow, but where a name or a token
    // of the program's own is longer.
    std::string written = doc.take();
    // The sizes are compared first and the texts inside EXPECT_TRUE, so a failure prints two
    // numbers or a false and not 100,000 characters twice.
    EXPECT_EQ(test::unfolded(written).size(), c.expected.size()) << c.name;
    EXPECT_TRUE(test::unfolded(written) == c.expected) << c.name;
    // Only string literals can be folded, so the line limit is checked where the output opens with
    // one, directly or after the seven characters "4.000 (" of the rotated texts. The bare tokens
    // of emit, findfont and op1 stay on one long line.
    bool foldable = c.expected[0] == '(' || c.expected.compare(0, 7, "4.000 (") == 0;
    if (foldable) EXPECT_TRUE(test::lines_within_limit(written)) << c.name;
  }
  // The caller owns the quoted copy and releases it with free. The assertion must come before the
  // std::string is built, which may not be given a null pointer.
  char *quoted = ps_quote(text.c_str());
  ASSERT_NE(quoted, nullptr);
  EXPECT_EQ(std::string(quoted), literal);
  std::free(quoted);
  // Paragraph words of 5,000 characters, and a long line-printer line.
  std::string words = std::string(5000, 'a') + " " + std::string(5000, 'b');
  ps_paragraph("Times-Roman", 10, 0, 0, 0, 12, 100, 'j', words.c_str());
  std::string paragraph = doc.take();
  // The limit is checked on the raw output, before unfolding joins the lines again. Each word is
  // then expected as a literal of its own, the first still carrying the space that followed it.
  EXPECT_TRUE(test::lines_within_limit(paragraph));
  paragraph = test::unfolded(paragraph);
  EXPECT_NE(paragraph.find("(" + std::string(5000, 'a') + " )  lp"), std::string::npos);
  EXPECT_NE(paragraph.find("(" + std::string(5000, 'b') + ")  lp"), std::string::npos);
  ps_lp_init_default();
  doc.take();
  ps_lp_print('l', text.c_str());
  std::string listed = doc.take();
  EXPECT_EQ(test::unfolded(listed), literal + " 72.000 708.000 l \n");
  EXPECT_TRUE(test::lines_within_limit(listed));
  ps_page_comment(text.c_str());
  // The label is cut so that the page number after it survives: 8 characters of "%%Page: ", 244 of
  // the text and 2 of " 1" make 254.
  EXPECT_EQ(doc.take(), "%%Page: " + std::string(244, 'T') + " 1\n");
}

TEST(HostileInput, NullTextsAreRefused) {
  const double matrix[] = {1, 0, 0, 1, 0, 0};
  // Each entry has its null pointer as the one thing wrong, with plausible counts such as 3 beside
  // it, so that a refusal can't come from another argument.
  const std::function<void()> calls[] = {
      [] { ps_emit(nullptr); },
      [] { ps_emit_line(nullptr); },
      [] { ps_emit_string(nullptr); },
      [] { ps_op1(1, nullptr); },
      [] { ps_op2(1, 2, nullptr); },
      [] { ps_op5(1, 2, 3, 4, 5, nullptr); },
      [] { ps_show(nullptr); },
      [] { ps_charpath(nullptr, 1); },
      [] { ps_font(nullptr, 12, 0); },
      [&] { ps_font_matrix(nullptr, matrix); },
      [] { ps_font_matrix("Courier", nullptr); },
      [] { ps_findfont(nullptr); },
      [] { ps_makefont(nullptr); },
      [] { ps_setmatrix(nullptr); },
      [] { ps_text(0, 0, 'l', nullptr); },
      [] { ps_text_fit(0, 0, 'l', 1, nullptr); },
      [] { ps_text_rot(0, 0, 'l', 1, nullptr); },
      [] { ps_text_rotfit(0, 0, 'l', 1, 1, nullptr); },
      [] { ps_paragraph(nullptr, 10, 0, 0, 0, 0, 100, 'l', "text"); },
      [] { ps_paragraph("Times-Roman", 10, 0, 0, 0, 0, 100, 'l', nullptr); },
      [] { ps_lp_print('l', nullptr); },
      [] { ps_polyline(3, nullptr, 0); },
      [] { ps_rpolyline(3, nullptr, 0); },
      [] { ps_bezier(0, 0, 3, nullptr, 0); },
      [] { ps_clip_polygon(3, nullptr); },
      [] { ps_emit_numbers(nullptr, 3); },
      [] { ps_setdash(nullptr, 2, 0); },
  };
  test::Document doc;
  int i = 0;
  for (const auto &call : calls) {
    // Cleared before each call, since an error left by the case before would let a call that
    // reports nothing pass.
    ps_error = PS_OK;
    call();
    EXPECT_EQ(ps_error, PS_ERR_ARGUMENT) << "case " << i;
    EXPECT_EQ(doc.take(), "") << "case " << i;
    ++i;
  }
  // Calls whose texts may be missing take it calmly.
  EXPECT_EQ(ps_quote(nullptr), nullptr);
  EXPECT_EQ(ps_count_char(nullptr, 'x'), 0);
  EXPECT_EQ(ps_find_last(nullptr, nullptr), nullptr);
  EXPECT_EQ(ps_itoa(1, nullptr, 10), nullptr);
  EXPECT_EQ(ps_define_dash(1, nullptr, 3), 0);
  // Nothing is compared for these two; returning without a crash is all that is asked.
  ps_font_list_add(nullptr, "x");
  ps_font_list_add(&ps_state.page_fonts, nullptr);
  EXPECT_EQ(ps_format_array(matrix, 6, nullptr, 10), nullptr);
}

TEST(HostileInput, OddCountsAndNumbers) {
  const ps_point points[6] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
  const double lengths[6] = {1, 2, 3, 4, 5, 6};
  const double huge = 1e300;
  test::Document doc;
  // The order matters: 3 comes last and stays in force after the loop, where the exact text with
  // three decimals is compared.
  for (int precision : {0, 17, 3}) {
    ps_set_precision(precision);
    for (int count : {INT_MIN, -1, 0}) {
      ps_polyline(count, points, 1);
      ps_rpolyline(count, points, 1);
      ps_bezier(0, 0, count, points, 1);
      ps_clip_polygon(count, points);
      ps_emit_numbers(lengths, count);
      ps_setdash(lengths, count, 0);
      ps_define_dash(8, lengths, count);
    }
    // The array holds just six numbers, so the count has to be cut down before anything is read,
    // or the call would run past its end.
    EXPECT_EQ(ps_define_dash(8, lengths, INT_MAX), 1);  // six lengths at most
    EXPECT_EQ(ps_dash_table[8].count, 6);
    ps_repeat(0, 0, INT_MAX, 0, 0, 0, 0, 0);
    ps_end_repeat();
    ps_repeat(0, 0, INT_MIN, 0, 0, 0, 0, 0);
    ps_end_repeat();
    ps_set_copies(-5);
    ps_end_page();
    ps_setlinecap(INT_MIN);
    ps_itoa(INT16_MIN, std::string(8, ' ').data(), 16);
    // Products of such values leave the range of a double: 1e300 squared is infinite, 1e-300
    // squared is zero, and infinity less infinity is not a number.
    for (double v : {huge, -huge, 0.0, 1e-300}) {
      ps_setgray(v);
      ps_translate(v, v, points[0].x ? lengths : nullptr);
      ps_scale(v, v, nullptr);
      ps_arc(v, v, v, v, v);
      // A zero radius would be refused and write nothing, so 1 stands in when v is 0 and the other
      // zeros still reach the output.
      ps_ellipse(v, v, 0, 360, v ? v : 1, 1, v);
      ps_text_rotfit(v, v, 'c', v, v, "x");
      ps_font("Courier", v, v);
      ps_paragraph("Courier", v, v, v, v, v, v, 'j', "a b");
      ps_lp_set_position(v, v);
      ps_set_bbox(v, v, v, v);
      ps_repeat(v, v, 2, v, v, v, v, v);
      ps_end_repeat();
    }
    std::string written = doc.take();
    // PostScript would read either word as a name to execute, not as a number. The search covers
    // the whole output, so the texts passed above must not contain these letters themselves.
    EXPECT_EQ(written.find("inf"), std::string::npos) << precision;
    EXPECT_EQ(written.find("nan"), std::string::npos) << precision;
  }
  // Zero radii are refused, zero scale factors written as they are.
  ps_error = PS_OK;
  ps_ellipse(0, 0, 0, 360, 0, 0, 0);
  EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
  ps_scale(0, 0, nullptr);
  ps_arc(1, 1, 0, 360, 0);
  // The refused ellipse leaves no trace here, while the arc of radius zero is written. Its radius
  // is the last argument of the call but the third operand of arc, so (1, 1, 0, 360, 0) becomes 1
  // 1 0 0 360.
  EXPECT_EQ(doc.take(), "0.000 0.000 sc\nnp\n1.000 1.000 0.000 0.000 360.000 arc\ncpxy\nsk\ncpm\n");
}

TEST(HostileInput, EveryCallAtTheExtremesOfPrecisionPrints) {
  for (int precision : {1, 17}) {
    std::string document = test::whole_document(1, [&] {
      ps_set_precision(precision);
      for (const test::Call &call : test::writing_calls())
        if (std::string(call.name) != "showpage" && std::string(call.name) != "end_page" &&
            std::string(call.name) != "write_header" && std::string(call.name) != "clip" &&
            std::string(call.name) != "show_top") {
          // Each call starts in a graphics state of its own with a current point, which operators
          // such as show need.
          ps_gsave();
          ps_moveto(10, 10);
          call.run();
          // Empties the operand stack, unwinds any graphics states the call left saved and resets
          // the rest, so that one call's leftovers can't cause or hide an error in the next.
          ps_emit_line("clear grestoreall initgraphics");
        }
    });
    EXPECT_EQ(test::render_errors_of_text(document), "") << "precision " << precision;
  }
}

// Bytes that are not UTF-8, overlong forms, surrogates, U+FFFF and random
// bytes without NUL, in every text call and font kind: the interpreter takes
// every document.
TEST(HostileInput, TextsThatAreNotUtf8) {
  // A fixed seed, with the generator's numbers used directly, gives the same texts on every run
  // and with every standard library, so a failure can be repeated.
  std::mt19937 random(1312);
  std::vector<std::string> texts = {"\xc0\xaf\xe0\x80\xaf", "\xed\xa0\x80\xed\xbf\xbf",
                                    "\xef\xbf\xbf\xef\xbf\xbe", "\xf4\x90\x80\x80",
                                    "\xe2\x82", "\x80\xbf\xff\xfe", "(\\)\r\xe2\x80\x83 \xc2\xa0"};
  for (int i = 0; i < 20; ++i) {
    std::string t;
    // Bytes run from 1 to 255, as a NUL would end the text early in c_str(). The length is 0 to
    // 79, so an empty text can occur.
    for (int n = static_cast<int>(random() % 80); n > 0; --n) t += static_cast<char>(1 + random() % 255);
    texts.push_back(t);
  }
  for (int printer_safe = 0; printer_safe <= 1; ++printer_safe) {
    std::string document = test::whole_document(1, [&] {
      ps_set_printer_safe(printer_safe);
      ps_page_comment(nullptr);
      for (const char *font : {"Helvetica", "Symbol", "ZapfDingbats", "Optima"}) {
        ps_font(font, 10, 0);
        for (const std::string &t : texts) {
          ps_text(10, 10, 'l', t.c_str());
          ps_text_rotfit(10, 10, 'c', 100, 30, t.c_str());
          ps_moveto(10, 10);
          ps_show(t.c_str());
          ps_charpath(t.c_str(), 1);
          // Drops the outline charpath added, which would otherwise go on growing from text to
          // text.
          ps_emit_line("newpath");
          // Optima alone may answer -1 for the width; the other three fonts must give a real one.
          // The std::string makes this compare characters, not addresses.
          EXPECT_GE(ps_text_width(font, 10, t.c_str()), font == std::string("Optima") ? -1 : 0);
        }
        // Seven fixed texts come first, so index 7 is the first random one.
        ps_paragraph(font, 10, 0, 10, 700, 12, 300, 'j', texts[7].c_str());
      }
    });
    EXPECT_EQ(test::render_errors_of_text(document), "") << "printer-safe " << printer_safe;
  }
  // Longer than the glyphs a call keeps in place, in two scripts.
  std::string huge;
  // Every third character is from one script and the two after it from the other, so no run is
  // longer than two. At two bytes each, the text comes to 200,000 bytes.
  for (int i = 0; i < 100000; ++i) huge += i % 3 ? "\xce\xb1" : "\xd0\x96";
  std::string document = test::whole_document(0, [&] {
    ps_text(10, 10, 'l', huge.c_str());
    ps_paragraph("Times-Roman", 10, 0, 10, 700, 12, 300, 'l', huge.c_str());
  });
  // The calls above name no such font, so its presence shows that the library brought it in by
  // itself.
  EXPECT_NE(document.find("/Courier-UC"), std::string::npos);
  EXPECT_EQ(test::render_errors_of_text(document), "");
}
