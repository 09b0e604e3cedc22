// Long lines: the texts of every text call, past a line's 255 characters,
// are written in lines within them, and print and read back whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.h"
#include "ghostscript.h"
#include "literals.h"
#include "process.h"
#include "read_back.h"
#include "veldris.h"

namespace {

std::string repeated(const std::string &piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(LongLines, EveryTextCallFoldsItsLine) {
  // Texts of some 300 characters, at a size that keeps them on the page.
  const std::string latin = repeated("f(x) = a\\b, 50% ", 19);
  const std::string greek = repeated("Ξεσκεπάζω την ψυχή ", 16);
  const std::string kerned = repeated("AVATAR Wave To ", 20);
  const char *loaded = ps_font_load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0);
  std::string document = test::whole_document(1, [&] {
    ps_page_comment(nullptr);
    ps_font("Helvetica", 2, 0);
    ps_text(20, 760, 'l', latin.c_str());
    ps_text(570, 740, 'r', greek.c_str());
    ps_moveto(20, 720);
    ps_show(latin.c_str());
    if (loaded) {
      ps_font(loaded, 2, 0);
      ps_text(20, 690, 'l', kerned.c_str());
      ps_text(20, 670, 'l', kerned.c_str());  // the kept line, written again
    }
    ps_lp_init_default();  // its first line at 708
    ps_font("Courier", 2, 0);
    ps_lp_print('l', latin.c_str());
    ps_lp_end(1);
  });
  // The page's lines, top first.
  std::vector<std::string> shown = {latin, greek, latin, latin};
  if (loaded) shown.insert(shown.end(), {kerned, kerned});
  EXPECT_TRUE(test::lines_within_limit(document));
  test::TempDir dir;
  std::string path = dir.file("long.ps");
  test::write_file(path, document);
  ASSERT_EQ(test::render_errors(path), "");
  std::vector<std::string> read = test::read_back(path)[1];
  ASSERT_EQ(read.size(), shown.size()) << document;
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(read[i], test::squeezed(shown[i])) << i;
}

}  // namespace
