#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "capture.h"
#include "literals.h"

namespace {

struct Case {
  const char *name;
  std::function<int()> call;
  const char *line;  // without its newline
  int precision = 3;
};

const double kIdentity[] = {1, 0, 0, 1, 0, 0};
const double kSkewed[] = {2, 0.5, -0.5, 2, 10, -20};

}  // namespace

TEST(Operators, EachCallWritesItsLine) {
  const Case cases[] = {
      {"show", [] { return ps_show("Hello"); }, "(Hello)  show"},
      {"show empty", [] { return ps_show(""); }, "()  show"},
      {"show escapes", [] { return ps_show("a(b)c\\d\re"); }, "(a\\(b\\)c\\\\d\\re)  show"},
      {"show top", [] { return ps_show_top(); }, "show"},
      {"charpath true", [] { return ps_charpath("Hi (x)", 1); }, "(Hi \\(x\\)) true charpath"},
      {"charpath false", [] { return ps_charpath("a\\b", 0); }, "(a\\\\b) false charpath"},
      {"charpath 2", [] { return ps_charpath("a", 2); }, "(a) false charpath"},
      {"charpath cr", [] { return ps_charpath("a\rb", -1); }, "(a\\rb) false charpath"},
      {"rmoveto", [] { return ps_rmoveto(-5, 2.5); }, "-5.000 2.500 rm"},
      {"newpath", [] { return ps_newpath(); }, "np"},
      {"closepath", [] { return ps_closepath(); }, "ep"},
      {"showpage", [] { return ps_showpage(); }, "showpage"},
      {"setgray", [] { return ps_setgray(0.8); }, "0.800 sg"},
      {"setgray p0", [] { return ps_setgray(1); }, "1 sg", 0},
      {"setflat", [] { return ps_setflat(1.5); }, "1.500 setflat"},
      {"setlinewidth", [] { return ps_setlinewidth(0.001); }, "0.001 sl"},
      {"setlinecap", [] { return ps_setlinecap(1); }, "1 setlinecap"},
      {"setlinejoin", [] { return ps_setlinejoin(-7); }, "-7 setlinejoin"},
      {"setmiterlimit", [] { return ps_setmiterlimit(10); }, "10.000 setmiterlimit"},
      {"clip", [] { return ps_clip(); }, "clip"},
      {"initclip", [] { return ps_initclip(); }, "initclip"},
      {"initgraphics", [] { return ps_initgraphics(); }, "initgraphics"},
      {"gsave", [] { return ps_gsave(); }, "gs"},
      {"grestore", [] { return ps_grestore(); }, "gr"},
      {"save", [] { return ps_save(); }, "save"},
      {"restore", [] { return ps_restore(); }, "restore"},
      {"translate", [] { return ps_translate(306, 396, nullptr); }, "306.000 396.000 tr"},
      {"translate p0", [] { return ps_translate(10.25, 20, nullptr); }, "10 20 tr", 0},
      {"translate matrix", [] { return ps_translate(1, 2, kSkewed); },
       "1.000 2.000 [ 2.000 0.500 -0.500 2.000 10.000 -20.000 ] translate"},
      {"rotate", [] { return ps_rotate(-90, nullptr); }, "-90.000 rot"},
      {"rotate matrix", [] { return ps_rotate(45, kIdentity); },
       "45.000 [ 1.000 0.000 0.000 1.000 0.000 0.000 ] rot"},
      {"scale", [] { return ps_scale(1, -1, nullptr); }, "1.000 -1.000 sc"},
      {"scale matrix p0", [] { return ps_scale(0.5, 2, kIdentity); }, "0 2 [ 1 0 0 1 0 0 ] sc",
       0},
  };
  test::Document doc;
  for (const Case &c : cases) {
    ps_set_precision(c.precision);
    ps_error = 99;
    EXPECT_EQ(c.call(), 1) << c.name;
    EXPECT_EQ(ps_error, PS_OK) << c.name;
    EXPECT_EQ(doc.take(), std::string(c.line) + "\n") << c.name;
  }
  // Closed document: nothing written, every call reports it.
  ps_end(0);
  doc.take();
  for (const Case &c : cases) {
    EXPECT_EQ(c.call(), 0) << c.name;
    EXPECT_EQ(ps_error, PS_ERR_NOT_OPEN) << c.name;
  }
  EXPECT_EQ(doc.take(), "");
}

TEST(Operators, TextsOfAnyLength) {
  test::Document doc;
  std::string text(100000, ')');
  ps_charpath(text.c_str(), 1);
  std::string escaped;
  for (int i = 0; i < 100000; ++i) escaped += "\\)";
  std::string written = doc.take();
  EXPECT_EQ(test::unfolded(written), "(" + escaped + ") true charpath\n");
  EXPECT_TRUE(test::lines_within_limit(written));
  EXPECT_EQ(ps_show(nullptr), 0);
  EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
  EXPECT_EQ(ps_charpath(nullptr, 1), 0);
  EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
  EXPECT_EQ(doc.take(), "");
}
