// Shaped texts kept by the thread: a text found among them is the text as
// shaping sets it, whether its glyphs are copied from what was kept or, the
// kept shaping replaced meanwhile, shaped again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "capture.h"
#include "dejavu.h"
#include "fonts/embedded.h"
#include "text/shaping.h"
#include "veldris.h"

namespace {

struct Place {
  unsigned glyph;
  double x_offset, y_offset, x_advance, y_advance;
  bool operator==(const Place &o) const {
    return glyph == o.glyph && x_offset == o.x_offset && y_offset == o.y_offset &&
           x_advance == o.x_advance && y_advance == o.y_advance;
  }
};

std::vector<Place> places(const veldris::ShapedText &shaped) {
  std::vector<Place> out;
  for (const veldris::ShapedGlyph &g : shaped)
    out.push_back({g.glyph, g.x_offset, g.y_offset, g.x_advance, g.y_advance});
  return out;
}

}  // namespace

TEST(ShapeCache, AKeptTextIsTheTextAsShaped) {
  NEED_DEJAVU();
  veldris::fonts::EmbeddedFont &font = *veldris::fonts::find_embedded(ps_font_load(test::kDejaVu, 0));
  const char *text = "AVATAR office, Wave To";
  test::Document document(1);  // a document of its own: what is kept is the document's
  veldris::ShapedText first(font, text, std::strlen(text));
  ASSERT_TRUE(first.ok());
  std::vector<Place> shaped = places(first);
  ASSERT_FALSE(shaped.empty());
  // Found kept, its glyphs copied when asked for.
  veldris::ShapedText again(font, text, std::strlen(text));
  EXPECT_NE(again.kept_as(), 0u);
  EXPECT_EQ(again.kept_as(), first.kept_as());
  EXPECT_EQ(again.width(), first.width());
  EXPECT_EQ(places(again), shaped);
  // Found kept, then every slot taken by other texts before its glyphs are
  // asked for: shaped again, to the same glyphs.
  veldris::ShapedText late(font, text, std::strlen(text));
  ASSERT_EQ(late.kept_as(), first.kept_as());
  for (int i = 0; i < 2000; ++i) {
    std::string other = "text " + std::to_string(i);
    veldris::ShapedText filler(font, other.c_str(), other.size());
  }
  EXPECT_TRUE(late.ok());
  EXPECT_EQ(places(late), shaped);
  EXPECT_EQ(late.width(), first.width());
  // Widened, the text is no longer the kept one.
  late.widen_blanks(0.5);
  EXPECT_EQ(late.kept_as(), 0u);
}
