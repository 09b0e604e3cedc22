// Texts beyond ASCII as the interpreter prints them: read back, measured,
// and page by page.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "capture.h"
#include "fonts/font_tables.h"
#include "ghostscript.h"
#include "process.h"
#include "read_back.h"
#include "veldris.h"

namespace {

using veldris::fonts::kFonts;

using test::utf8;

// Every character of the Basic Multilingual Plane that the map holds.
std::vector<uint32_t> characters_of(const veldris::fonts::Charmap &map) {
  std::vector<uint32_t> out;
  for (uint32_t c = 0x80; c < 0x10000; ++c)
    if (veldris::fonts::find(map, c)) out.push_back(c);
  return out;
}

// The name of a text glyph beyond ASCII, from the first page that holds it.
std::string glyph_name(unsigned glyph) {
  unsigned page = static_cast<unsigned>(__builtin_ctz(veldris::fonts::glyph_pages(glyph)));
  std::istringstream names(veldris::fonts::kPageNames[page - 1]);
  std::string name;
  for (unsigned code = 127; code < veldris::fonts::page_code(glyph, page); ++code)
    std::getline(names, name, '/');
  std::getline(names, name, '/');
  return name;
}

const veldris::fonts::Charmap &map_of(const veldris::fonts::FontRecord &font) {
  return font.set == veldris::fonts::kSymbolSet     ? veldris::fonts::kSymbolMap
         : font.set == veldris::fonts::kDingbatsSet ? veldris::fonts::kDingbatsMap
                                                    : veldris::fonts::kTextMap;
}

std::string saved(const test::TempDir &dir, const std::string &name, const std::string &text) {
  std::string path = dir.file(name);
  test::write_file(path, text);
  return path;
}

// The lines of a sentence in each script the text fonts have.
const char *const kLines[] = {
    "Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich",
    "Voix ambiguë d’un cœur qui, au zéphyr, préfère les jattes de kiwis",
    "Pchnąć w tę łódź jeża lub ośm skrzyń fig",
    "Příliš žluťoučký kůň úpěl ďábelské ódy",
    "Pijamalı hasta yağız şoföre çabucak güvendi",
    "Kæmi ný öxi hér, ykist þjófum nú bæði víl og ádrepa",
    "Înjurând pițigăiat, zoofobul comandă vexat whisky și tequila",
    "Eĥoŝanĝo ĉiuĵaŭde",
    "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία",
    "Съешь же ещё этих мягких французских булок, да выпей чаю",
    "Чуєш їх, доцю, га? Кумедна ж ти, прощайся без ґольфів!",
    "Жълтата дюля беше щастлива, че пухът, който цъфна, замръзна като гьон",
    "„Quotes“ — dashes – and … € 5 ‰ • † ‡ ™ © ®",
};

// The texts read back are those written.
void expect_read_back(const std::string &path, const std::vector<std::string> &lines,
                      const std::string &what) {
  std::map<int, std::string> by_line;
  for (const test::TextRun &run : test::text_runs(path)) by_line[-static_cast<int>(run.y0)] += run.text;
  std::vector<std::string> read;
  for (auto &entry : by_line) read.push_back(entry.second);
  ASSERT_EQ(read.size(), lines.size()) << what;
  // Without blanks, the reader's character references read.
  auto squeezed = [](std::string s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s.compare(i, 3, "&#x") == 0 && s.find(';', i) != std::string::npos) {
        std::size_t end = s.find(';', i);
        out += utf8(static_cast<uint32_t>(std::stoul(s.substr(i + 3, end - i - 3), nullptr, 16)));
        i = end;
      } else if (s[i] != ' ') {
        out += s[i];
      }
    }
    return out;
  };
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(squeezed(read[i]), squeezed(lines[i])) << what << ", line " << i;
}

}  // namespace

// Each font's scripts come back from the interpreter's text reader and,
// through PDF, from pdftotext.
TEST(UnicodeRender, ScriptsReadBackInEveryFont) {
  test::TempDir dir;
  for (const veldris::fonts::FontRecord &font : kFonts) {
    std::vector<std::string> lines;
    if (font.set == veldris::fonts::kTextSet) {
      lines.assign(std::begin(kLines), std::end(kLines));
    } else if (font.set == veldris::fonts::kSymbolSet) {
      lines = {"αβγδεζηθ ΑΒΓΘ", "∑∏∫√∞ ≤≥≠≈ ∂∇∈∉ ←↑→↓ ♠♣♥♦"};
    } else {
      continue;  // the reader does not know Dingbats' glyph names
    }
    std::string document = test::whole_document(1, [&] {
      ps_page_comment(nullptr);
      ps_font(font.name, 10, 0);
      double y = 740;
      for (const std::string &line : lines) ps_text(36, y -= 20, 'l', line.c_str());
    });
    std::string path = saved(dir, "scripts.ps", document);
    ASSERT_EQ(test::render_errors(path), "") << font.name;
    expect_read_back(path, lines, font.name);
  }
  // Through PDF, in one font of each family.
  for (const char *name : {"Times-Roman", "Helvetica-Bold", "Courier", "Palatino-Italic"}) {
    std::string document = test::whole_document(1, [&] {
      ps_page_comment(nullptr);
      ps_font(name, 10, 0);
      double y = 740;
      for (const char *line : kLines) ps_text(36, y -= 20, 'l', line);
    });
    std::string path = saved(dir, "scripts.ps", document);
    test::Outcome pdf = test::run({"ps2pdf", path, dir.file("scripts.pdf")});
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    test::Outcome text = test::run({"pdftotext", "-layout", dir.file("scripts.pdf"), "-"});
    ASSERT_EQ(text.status, 0) << "pdftotext (package poppler-utils) is needed: " << text.err;
    for (const char *line : kLines)
      EXPECT_NE(text.out.find(line), std::string::npos) << name << ": " << line << "\n" << text.out;
  }
}

// Texts of several scripts, and a text font's substitutes from Symbol, in
// one call: every call that prints a text gives them back to the text
// reader and, through PDF, to pdftotext, and draws what the composite
// font's own show draws.
TEST(UnicodeRender, ScriptsSharingOneCallReadBack) {
  const char *const texts[] = {
      "Zażółć gęślą jaźń — Ξεσκεπάζω την — Съешь же ещё",
      "Łódź ∑ ≤ ∞ ⇒ Ελλάδα, Россия",
  };
  std::string written;  // every text in the order of the page, top first
  std::string document = test::whole_document(1, [&] {
    ps_page_comment(nullptr);
    ps_font("Times-Roman", 11, 0);
    double y = 760;
    for (const char *text : texts) {
      ps_text(36, y -= 16, 'l', text);
      ps_text(306, y -= 16, 'c', text);
      ps_text(576, y -= 16, 'r', text);
      ps_text_fit(36, y -= 16, 'l', 150, text);
      ps_text_rotfit(576, y -= 16, 'r', 400, 0, text);
      ps_moveto(36, y -= 16);
      ps_show(text);
      for (int i = 0; i < 6; ++i) written += text;
      ps_paragraph("Times-Roman", 11, 0, 36, y -= 16, 14, 250, 'j', text);
      y -= 14;  // its second line
      written += text;
    }
    // The line printer's compact lines: the first names its place, the
    // next follows it.
    ps_lp_init(8.5, 11, 1);
    ps_lp_set_compact(1);
    ps_lp_set_position(36, 300);
    for (const char *text : texts) ps_lp_print('l', text), written += text;
  });
  test::TempDir dir;
  std::string path = saved(dir, "mixed.ps", document);
  ASSERT_EQ(test::render_errors(path), "");
  EXPECT_NE(document.find(" Ueach"), std::string::npos);
  EXPECT_NE(document.find(" Ush"), std::string::npos);
  EXPECT_NE(document.find("load Uproc def"), std::string::npos);
  std::string read;
  auto pages = test::read_back(path);
  for (auto &line : pages[1]) read += line;
  EXPECT_EQ(read, test::squeezed(written));
  // A PDF writer takes each glyph for the font that holds it.  (The fonts
  // embedded: pdftotext would otherwise guess the glyphs' widths.)
  test::Outcome pdf = test::run({VELDRIS_GHOSTSCRIPT, "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
                                 "-sDEVICE=pdfwrite", "-sOutputFile=" + dir.file("mixed.pdf"), "-c",
                                 "<</NeverEmbed []>> setdistillerparams", "-f", path});
  ASSERT_EQ(pdf.status, 0) << pdf.err;
  test::Outcome text = test::run({"pdftotext", "-raw", dir.file("mixed.pdf"), "-"});
  ASSERT_EQ(text.status, 0) << "pdftotext (package poppler-utils) is needed: " << text.err;
  std::string pdf_text = text.out;
  pdf_text.erase(std::remove(pdf_text.begin(), pdf_text.end(), '\f'), pdf_text.end());
  EXPECT_EQ(test::squeezed(pdf_text), test::squeezed(written)) << text.out;
  // Shown by the composite font itself, the page is the same.
  test::Raster glyphwise = test::raster(path, 100);
  test::Raster composite = test::raster(
      path, 100,
      {"-c", "/Ush {show} bind def /Ueach {load exec} bind def /Uproc {} def", "-f"});
  EXPECT_EQ(glyphwise.bits, composite.bits);
  EXPECT_NE(std::count(glyphwise.bits.begin(), glyphwise.bits.end(), 1), 0);
}

// Every glyph name of every page exists in every text font, and each glyph
// that has ink in the metrics draws some.
TEST(UnicodeRender, EveryGlyphWrittenIsInItsFont) {
  std::string document = test::whole_document(0, [&] {
    for (const veldris::fonts::FontRecord &font : kFonts) {
      if (font.set != veldris::fonts::kTextSet) continue;
      ps_font(font.name, 10, 0);
      for (int page = 1; page <= veldris::fonts::kTextPageCount; ++page) {
        std::string text;
        for (uint32_t c : characters_of(veldris::fonts::kTextMap)) {
          unsigned glyph = veldris::fonts::find(veldris::fonts::kTextMap, c) - 1;
          if (glyph >= veldris::fonts::kAsciiGlyphs && veldris::fonts::draws(font, glyph) &&
              veldris::fonts::page_code(glyph, static_cast<unsigned>(page)))
            text += utf8(c);
        }
        ps_text(36, 36, 'l', text.c_str());
      }
    }
  });
  // Each page's font, each of its names: known, and drawn unless blank.
  std::ostringstream check;
  check << "/blank [/uni00A0 /uni2002 /space] def "
           "/isblank {false blank {2 index eq or} forall exch pop} def "
           "/isskip {false skip {2 index eq or} forall exch pop} def ";
  for (const veldris::fonts::FontRecord &font : kFonts) {
    if (font.set != veldris::fonts::kTextSet) continue;
    // The glyphs a font lacks the ink of are never written in it.
    check << "/skip [";
    for (const uint16_t *blank = font.blank; *blank; ++blank) check << "/" << glyph_name(*blank) << " ";
    check << "] def ";
    for (int page = 1; page <= veldris::fonts::kTextPageCount; ++page)
      check << "/" << font.name << " " << page << " /" << font.name << "-U" << page
            << " findfont /UEnc" << page << " load check ";
  }
  std::string program =
      "/check { /enc exch def /f exch def /p exch def /n exch def "
      "  f /CharStrings get /cs exch def f 100 scalefont setfont "
      "  128 1 254 { /code exch def enc code get dup /.notdef eq {pop} { "
      "    dup cs exch known not {(missing ) print n =only ( ) print ==} { "
      "      newpath 0 0 moveto ( ) dup 0 code put false charpath "
      "      {pathbbox} stopped {true} {4 -2 roll 3 -1 roll eq 3 1 roll eq and} ifelse "
      "      {dup isblank 1 index isskip or not "
      "        {(blank ) print n =only ( ) print ==} {pop} ifelse} "
      "      {pop} ifelse "
      "    } ifelse } ifelse } for } def " +
      check.str();
  test::TempDir dir;
  std::string path = saved(dir, "glyphs.ps", document);
  test::Outcome outcome = test::ghostscript(path, "nullpage", {});
  ASSERT_EQ(outcome.status, 0) << outcome.err.substr(0, 400);
  test::Outcome checked =
      test::ghostscript(path, "nullpage", {"-c", "/showpage {} def", "-f"});
  std::string checker = saved(dir, "check.ps", document + "\n" + program + "\n");
  test::Outcome result = test::ghostscript(checker);
  EXPECT_EQ(result.status, 0) << result.err.substr(0, 400);
  EXPECT_EQ(result.out, "") << result.out.substr(0, 2000);
}

namespace {

// Random texts over each font's whole set, each with its width as the
// library gives it.
struct Measured {
  std::string font;
  std::string text;
  int glyphs;
};

std::vector<Measured> random_texts(int per_font, std::mt19937 &random) {
  std::vector<Measured> out;
  for (const veldris::fonts::FontRecord &font : kFonts) {
    std::vector<uint32_t> set = characters_of(map_of(font));
    for (uint32_t c = 0x21; c < 0x7F; ++c) set.push_back(c);
    for (int i = 0; i < per_font; ++i) {
      Measured m{font.name, "", 1 + static_cast<int>(random() % 24)};
      for (int j = 0; j < m.glyphs; ++j) m.text += utf8(set[random() % set.size()]);
      out.push_back(m);
    }
  }
  return out;
}

}  // namespace

// What the host measures is what the interpreter advances: exactly at
// 1000 points, within 1/256 point a glyph at 12 points; in both glyph
// sets.
TEST(UnicodeRender, HostWidthsAreTheInterpreters) {
  std::mt19937 random(20261222);
  test::TempDir dir;
  for (int printer_safe = 0; printer_safe <= 1; ++printer_safe) {
    std::vector<Measured> texts = random_texts(6, random);
    for (double size : {1000.0, 12.0}) {
      std::vector<double> widths;
      std::string document = test::whole_document(0, [&] {
        ps_set_printer_safe(printer_safe);
        ps_text(0, 100, 'l', "");  // where the texts start
        for (const Measured &m : texts) {
          ps_font(m.font.c_str(), size, 0);
          ps_text(0, 100, 'l', m.text.c_str());
          widths.push_back(ps_text_width(m.font.c_str(), size, m.text.c_str()));
        }
      });
      std::vector<double> ends = test::shown_line_ends(saved(dir, "widths.ps", document));
      ASSERT_EQ(ends.size(), texts.size() + 1);
      double start = ends[0];
      for (double &end : ends) end -= start;
      ends.erase(ends.begin());
      for (std::size_t i = 0; i < texts.size(); ++i) {
        double tolerance = size == 1000 ? 0.01 : texts[i].glyphs / 256.0 + 0.001;
        EXPECT_NEAR(ends[i], widths[i], tolerance)
            << texts[i].font << " at " << size << ", printer-safe " << printer_safe << ": "
            << texts[i].text;
      }
    }
  }
}

// A page picked out of the document prints as it does inside it, whatever
// script it holds and whichever page used the definitions first.
TEST(UnicodeRender, EachPagePrintsAlone) {
  const char *const pages[] = {
      "Zwölf Boxkämpfer jagen Viktor",
      "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία",
      "Съешь же ещё — Ξεσκεπάζω — Pchnąć w tę łódź — ✓ α∑",
      "Съешь же ещё этих мягких",
      "Pchnąć\xe2\x80\x83w tę łódź jeża",
  };
  // Twice: with the definitions on each page that uses them, and with
  // the texts declared, their definitions in the set-up.
  for (bool declared : {false, true}) {
    SCOPED_TRACE(declared ? "declared" : "not declared");
    std::string document = test::whole_document(1, [&] {
      if (declared) {
        for (const char *font : {"Helvetica", "Times-Roman"}) {
          ps_font(font, 20, 0);
          for (const char *text : pages) ps_declare_text(text);
        }
      }
      for (const char *text : pages) {
        ps_page_comment(nullptr);
        ps_font("Helvetica", 20, 0);
        for (int i = 0; i < 5; ++i) ps_text(72, 700 - 40 * i, 'l', text);
        ps_paragraph("Times-Roman", 14, 14, 72, 400, 16, 400, 'j', text);
        if (text != pages[4]) ps_end_page();
      }
    });
    if (declared) EXPECT_EQ(document.find("/UEnc1 where"), document.rfind("/UEnc1 where"));
    test::TempDir dir;
    std::string path = saved(dir, "pages.ps", document);
    test::Outcome dump = test::run({"epstool", "--dump", path});
    EXPECT_EQ(dump.out.find("doesn't match"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("pages 5\n"), std::string::npos) << dump.out;
    for (int page = 1; page <= 5; ++page) {
      std::string one = dir.file("page" + std::to_string(page) + ".ps");
      test::Outcome picked = test::run({"psselect", "-p" + std::to_string(page), path, one});
      ASSERT_EQ(picked.status, 0) << picked.err;
      ASSERT_EQ(test::render_errors(one), "") << "page " << page;
      std::string first = "-dFirstPage=" + std::to_string(page),
                  last = "-dLastPage=" + std::to_string(page);
      test::Raster whole = test::raster(path, 50, {first, last});
      test::Raster alone = test::raster(one, 50);
      EXPECT_EQ(whole.bits, alone.bits) << "page " << page;
      EXPECT_NE(std::count(alone.bits.begin(), alone.bits.end(), 1), 0) << "page " << page;
    }
    // The font lists name the fonts the program chose.
    EXPECT_NE(document.find("%%DocumentFonts: Courier Helvetica Times-Roman \n"), std::string::npos);
    EXPECT_EQ(document.find("Fonts: Helvetica-U"), std::string::npos);
  }
}

// Justified paragraphs in other scripts end flush at the right edge.
TEST(UnicodeRender, JustifiedParagraphsEndFlush) {
  const char *const texts[] = {
      "Pchnąć w tę łódź jeża lub ośm skrzyń fig. Zażółć gęślą jaźń, pchnąć w tę łódź.",
      "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία, ξεσκεπάζω την ψυχοφθόρα βδελυγμία τώρα.",
      "Съешь же ещё этих мягких французских булок, да выпей чаю, съешь же ещё.",
      "Zażółć gęślą jaźń — Ξεσκεπάζω την ψυχοφθόρα — Съешь же ещё этих мягких булок.",
  };
  test::TempDir dir;
  for (const char *text : texts) {
    std::string document = test::whole_document(0, [&] {
      ps_paragraph("Times-Roman", 12, 12, 72, 700, 14, 250, 'j', text);
    });
    std::vector<double> ends = test::shown_line_ends(saved(dir, "paragraph.ps", document));
    ASSERT_GE(ends.size(), 3u) << text;
    for (std::size_t i = 0; i + 1 < ends.size(); ++i)
      EXPECT_NEAR(ends[i], 250, 0.5) << text << ", line " << i;
    EXPECT_LT(ends.back(), 250) << text;
  }
}
