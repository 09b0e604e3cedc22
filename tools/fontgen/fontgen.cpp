// Writes the font tables of the library (lib/fonts/font_tables.cpp) from the
// standard fonts that Ghostscript uses: FreeType reads each Type 1 font for
// its glyph names, advances and the Unicode charmap it derives from the
// names; the AFM file beside it gives the same names and widths (checked
// here, every difference is an error) and the font-wide metrics.
//
//   fontgen FONT_DIRECTORY PACKAGE_VERSION OUTPUT
//
// The output depends on nothing but the font files, so that a test can run
// the generator again and compare.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The 35 standard names and the files that stand for them.
const char *const kFonts[][2] = {
    {"AvantGarde-Book", "URWGothic-Book"},
    {"AvantGarde-BookOblique", "URWGothic-BookOblique"},
    {"AvantGarde-Demi", "URWGothic-Demi"},
    {"AvantGarde-DemiOblique", "URWGothic-DemiOblique"},
    {"Bookman-Demi", "URWBookman-Demi"},
    {"Bookman-DemiItalic", "URWBookman-DemiItalic"},
    {"Bookman-Light", "URWBookman-Light"},
    {"Bookman-LightItalic", "URWBookman-LightItalic"},
    {"Courier", "NimbusMonoPS-Regular"},
    {"Courier-Bold", "NimbusMonoPS-Bold"},
    {"Courier-BoldOblique", "NimbusMonoPS-BoldItalic"},
    {"Courier-Oblique", "NimbusMonoPS-Italic"},
    {"Helvetica", "NimbusSans-Regular"},
    {"Helvetica-Bold", "NimbusSans-Bold"},
    {"Helvetica-BoldOblique", "NimbusSans-BoldItalic"},
    {"Helvetica-Narrow", "NimbusSansNarrow-Regular"},
    {"Helvetica-Narrow-Bold", "NimbusSansNarrow-Bold"},
    {"Helvetica-Narrow-BoldOblique", "NimbusSansNarrow-BoldOblique"},
    {"Helvetica-Narrow-Oblique", "NimbusSansNarrow-Oblique"},
    {"Helvetica-Oblique", "NimbusSans-Italic"},
    {"NewCenturySchlbk-Bold", "C059-Bold"},
    {"NewCenturySchlbk-BoldItalic", "C059-BdIta"},
    {"NewCenturySchlbk-Italic", "C059-Italic"},
    {"NewCenturySchlbk-Roman", "C059-Roman"},
    {"Palatino-Bold", "P052-Bold"},
    {"Palatino-BoldItalic", "P052-BoldItalic"},
    {"Palatino-Italic", "P052-Italic"},
    {"Palatino-Roman", "P052-Roman"},
    {"Symbol", "StandardSymbolsPS"},
    {"Times-Bold", "NimbusRoman-Bold"},
    {"Times-BoldItalic", "NimbusRoman-BoldItalic"},
    {"Times-Italic", "NimbusRoman-Italic"},
    {"Times-Roman", "NimbusRoman-Regular"},
    {"ZapfChancery-MediumItalic", "Z003-MediumItalic"},
    {"ZapfDingbats", "D050000L"},
};

// Windows-1252's characters beyond Latin-1: with Latin-1 they make the
// first page of codes, the one Western European text needs.
const unsigned kCp1252Extras[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018,
                                  0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
                                  0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};

// The Latin Extended-A letters of the printers' extended Latin set: those
// of the Central European, Baltic and Turkish code pages.
const unsigned kPrinterExtendedA[] = {
    0x0100, 0x0101, 0x0102, 0x0103, 0x0104, 0x0105, 0x0106, 0x0107, 0x010C, 0x010D, 0x010E,
    0x010F, 0x0110, 0x0111, 0x0112, 0x0113, 0x0116, 0x0117, 0x0118, 0x0119, 0x011A, 0x011B,
    0x011E, 0x011F, 0x0122, 0x0123, 0x012A, 0x012B, 0x012E, 0x012F, 0x0130, 0x0131, 0x0136,
    0x0137, 0x0139, 0x013A, 0x013B, 0x013C, 0x013D, 0x013E, 0x0141, 0x0142, 0x0143, 0x0144,
    0x0145, 0x0146, 0x0147, 0x0148, 0x014C, 0x014D, 0x0150, 0x0151, 0x0152, 0x0153, 0x0154,
    0x0155, 0x0156, 0x0157, 0x0158, 0x0159, 0x015A, 0x015B, 0x015E, 0x015F, 0x0160, 0x0161,
    0x0162, 0x0163, 0x0164, 0x0165, 0x016A, 0x016B, 0x016E, 0x016F, 0x0170, 0x0171, 0x0172,
    0x0173, 0x0178, 0x0179, 0x017A, 0x017B, 0x017C, 0x017D, 0x017E};
// Beyond them, the printers' set has Romanian's comma-below letters, the
// euro sign and the mathematical signs of the Macintosh character set.
const unsigned kPrinterOthers[] = {0x0218, 0x0219, 0x20AC, 0x2206, 0x03C0, 0x220F,
                                   0x2211, 0x221A, 0x221E, 0x222B, 0x2248, 0x2260,
                                   0x2264, 0x2265, 0x25CA, 0x2202};

constexpr std::size_t kCodesPerPage = 127;  // codes 128 to 254 of each re-encoded page
constexpr int kFirstPageCode = 128;
constexpr std::size_t kMaxTextPages = 12;

// The Windows code pages whose characters make the first pages, each with
// the letters of the languages it leaves out: Romanian's comma-below
// letters, Esperanto's.
struct CodePageGroup {
  const char *code_page;
  unsigned extra[16];
};
const CodePageGroup kCodePageGroups[] = {
    {"CP1252", {}},
    {"CP1250", {0x0218, 0x0219, 0x021A, 0x021B}},
    {"CP1251", {}},
    {"CP1253", {}},
    {"CP1254", {}},
    {"CP1257", {0x0108, 0x0109, 0x011C, 0x011D, 0x0124, 0x0125, 0x0134, 0x0135, 0x015C, 0x015D,
                0x016C, 0x016D}},
};

constexpr int kAsciiGlyphs = 95;    // codes 32 to 126

[[noreturn]] void fail(const std::string &why) {
  std::fprintf(stderr, "fontgen: %s\n", why.c_str());
  std::exit(1);
}

// The characters of a code page's upper half, through iconv.
std::vector<unsigned> code_page(const char *name) {
  iconv_t convert = iconv_open("UTF-32LE", name);
  if (convert == reinterpret_cast<iconv_t>(-1)) fail(std::string("iconv lacks ") + name);
  std::vector<unsigned> characters;
  for (int byte = 0x80; byte < 0x100; ++byte) {
    char in[1] = {static_cast<char>(byte)}, out[8];
    char *from = in, *to = out;
    std::size_t in_left = 1, out_left = sizeof out;
    iconv(convert, nullptr, nullptr, nullptr, nullptr);
    if (iconv(convert, &from, &in_left, &to, &out_left) == static_cast<std::size_t>(-1)) continue;
    unsigned c = static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8 |
                 static_cast<unsigned char>(out[2]) << 16;
    if (c >= 0xA0 && c != 0xAD) characters.push_back(c);
  }
  iconv_close(convert);
  return characters;
}

struct Glyph {
  std::string name;
  int advance = 0;
  unsigned unicode = 0;         // the first character it stands for; 0: none
  std::vector<unsigned> all;    // every character FreeType maps to it
  int code = -1;         // in the font's own encoding
};

struct Font {
  std::string name, file;
  std::vector<Glyph> glyphs;  // in the font's glyph order, .notdef left out
  std::map<std::string, int> by_name;
  int cap_height = 0, x_height = 0, ascender = 0, descender = 0, bbox[4] = {};
  int notdef = 0;  // the advance of ".notdef", which codes without a glyph show
  std::set<std::string> blank;  // glyphs without an outline, spaces aside
};

struct Afm {
  std::map<std::string, std::pair<int, int>> widths;  // name: code, width
  std::map<std::string, int> tops, bottoms;
  int cap_height = 0, x_height = 0, bbox[4] = {};
};

Afm read_afm(const std::string &path) {
  std::ifstream in(path);
  if (!in) fail("cannot read " + path);
  Afm afm;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "CapHeight") words >> afm.cap_height;
    if (key == "XHeight") words >> afm.x_height;
    if (key == "FontBBox") words >> afm.bbox[0] >> afm.bbox[1] >> afm.bbox[2] >> afm.bbox[3];
    if (key != "C") continue;
    int code = -1, width = 0, b[4] = {};
    std::string name;
    std::string field;
    words >> code;
    for (std::string item; std::getline(words, item, ';');) {
      std::istringstream parts(item);
      parts >> field;
      if (field == "WX") parts >> width;
      if (field == "N") parts >> name;
      if (field == "B") parts >> b[0] >> b[1] >> b[2] >> b[3];
    }
    afm.widths[name] = {code, width};
    afm.tops[name] = b[3];
    afm.bottoms[name] = b[1];
  }
  return afm;
}

Font read_font(FT_Library library, const std::string &dir, const char *name, const char *file) {
  Font font;
  font.name = name;
  font.file = file;
  std::string path = dir + "/" + file + ".t1";
  FT_Face face;
  if (FT_New_Face(library, path.c_str(), 0, &face)) fail("FreeType cannot read " + path);
  std::map<FT_UInt, std::vector<unsigned>> unicode_of;
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
    FT_UInt index;
    for (FT_ULong c = FT_Get_First_Char(face, &index); index; c = FT_Get_Next_Char(face, c, &index))
      unicode_of[index].push_back(static_cast<unsigned>(c));
  }
  Afm afm = read_afm(dir + "/" + file + ".afm");
  for (FT_Long i = 0; i < face->num_glyphs; ++i) {
    char buffer[128];
    if (FT_Get_Glyph_Name(face, static_cast<FT_UInt>(i), buffer, sizeof buffer))
      fail("no glyph names in " + path);
    if (std::string(buffer) == ".notdef") continue;
    if (FT_Load_Glyph(face, static_cast<FT_UInt>(i), FT_LOAD_NO_SCALE))
      fail("cannot load glyph " + std::string(buffer) + " of " + path);
    Glyph glyph;
    glyph.name = buffer;
    glyph.advance = static_cast<int>(face->glyph->metrics.horiAdvance);
    bool outline = face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face->glyph->outline.n_points > 0;
    glyph.all = unicode_of[static_cast<FT_UInt>(i)];
    glyph.unicode = glyph.all.empty() ? 0 : glyph.all.front();
    auto entry = afm.widths.find(glyph.name);
    if (entry == afm.widths.end()) fail(path + ": " + glyph.name + " is not in the AFM file");
    if (entry->second.second != glyph.advance)
      fail(path + ": the advance of " + glyph.name + " differs from the AFM width");
    glyph.code = entry->second.first;
    // A glyph that should draw but has no outline is a flaw of that font:
    // the library must not print it.
    auto space = [](unsigned c) {
      return c == 0x20 || c == 0xA0 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F ||
             c == 0x205F || c == 0x3000;
    };
    if (!outline && !glyph.all.empty() && !space(glyph.all.front())) font.blank.insert(glyph.name);
    font.by_name[glyph.name] = static_cast<int>(font.glyphs.size());
    font.glyphs.push_back(glyph);
  }
  if (afm.widths.size() != font.glyphs.size() + afm.widths.count(".notdef"))
    fail(path + ": the AFM file names glyphs the font lacks");
  FT_Done_Face(face);
  if (afm.widths.count(".notdef")) font.notdef = afm.widths[".notdef"].second;
  font.cap_height = afm.cap_height;
  font.x_height = afm.x_height;
  std::copy(afm.bbox, afm.bbox + 4, font.bbox);
  // The files leave the ascender and descender at 0: they are taken as the
  // tops of "d" and the bottom of "p", as type founders measure them.
  if (afm.tops.count("d")) font.ascender = afm.tops["d"];
  if (afm.bottoms.count("p")) font.descender = afm.bottoms["p"];
  if (!font.ascender) font.ascender = afm.bbox[3];
  if (!font.descender) font.descender = afm.bbox[1];
  return font;
}

// One character set: the glyphs in table order, each with the code it has
// in its page and the page.
struct Set {
  std::vector<std::string> names;
  std::vector<unsigned> unicode;
  std::vector<bool> printer_safe;
};

std::string hex(unsigned v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", v);
  return text;
}

// The two-level map from a character to value + 1 (0: none) for the Basic
// Multilingual Plane: a block number for every 128 characters, then the
// blocks that hold any.
void write_map(std::ostream &out, const std::string &name,
               const std::map<unsigned, unsigned> &values) {
  std::map<unsigned, std::vector<unsigned>> blocks;
  for (auto &[c, v] : values) {
    if (c >= 0x10000) continue;
    auto &block = blocks[c >> 7];
    if (block.empty()) block.assign(128, 0);
    block[c & 127] = v + 1;
  }
  out << "const uint16_t " << name << "Blocks[][128] = {\n";
  std::vector<unsigned> number(512, 0);
  int n = 1;
  out << "    {},\n";
  for (auto &[b, block] : blocks) {
    number[b] = static_cast<unsigned>(n++);
    out << "    {";
    for (int i = 0; i < 128; ++i) out << (i ? "," : "") << block[i];
    out << "},  // " << hex(b << 7) << "\n";
  }
  out << "};\nconst uint8_t " << name << "BlockOf[512] = {";
  for (int i = 0; i < 512; ++i) out << (i ? (i % 32 ? "," : ",\n    ") : "\n    ") << number[i];
  out << "};\nconst Charmap " << name << "Map = {" << name << "Blocks, " << name
      << "BlockOf};\n\n";
}

std::string quoted(const std::string &text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 4) fail("usage: fontgen FONT_DIRECTORY PACKAGE_VERSION OUTPUT");
  std::string dir = argv[1];
  FT_Library library;
  if (FT_Init_FreeType(&library)) fail("FreeType does not start");
  std::vector<Font> fonts;
  for (auto &f : kFonts) {
    if (!fonts.empty() && fonts.back().name >= f[0]) fail("the fonts are not in name order");
    fonts.push_back(read_font(library, dir, f[0], f[1]));
  }
  FT_Done_FreeType(library);

  // The text fonts share one glyph set; Symbol and Dingbats have their own.
  const Font &helvetica = fonts[12];
  for (const Font &font : fonts) {
    if (font.name == "Symbol" || font.name == "ZapfDingbats") continue;
    if (font.glyphs.size() != helvetica.glyphs.size()) fail(font.name + ": another glyph set");
    for (const Glyph &g : font.glyphs)
      if (!helvetica.by_name.count(g.name)) fail(font.name + " has " + g.name);
  }

  // The text set in table order: the ASCII glyphs at their codes, then the
  // others, Latin-1 and Windows-1252's first, each group by character.
  std::vector<const Glyph *> ascii(kAsciiGlyphs, nullptr);
  std::vector<const Glyph *> others;
  std::set<unsigned> western(std::begin(kCp1252Extras), std::end(kCp1252Extras));
  for (unsigned c = 0xA0; c <= 0xFF; ++c) western.insert(c);
  int unreachable = 0;
  for (const Glyph &g : helvetica.glyphs) {
    if (g.code >= 32 && g.code <= 126) {
      ascii[static_cast<std::size_t>(g.code - 32)] = &g;
    } else if (g.unicode >= 0x80) {
      others.push_back(&g);
    } else {
      ++unreachable;  // "quotesingle", "grave": ASCII keeps the glyphs it always had
    }
  }
  for (auto *g : ascii)
    if (!g) fail("a code of ASCII has no glyph");
  std::stable_sort(others.begin(), others.end(), [&](const Glyph *a, const Glyph *b) {
    bool wa = western.count(a->unicode), wb = western.count(b->unicode);
    if (wa != wb) return wa;
    return a->unicode < b->unicode;
  });
  std::set<unsigned> printer(western);
  printer.insert(std::begin(kPrinterExtendedA), std::end(kPrinterExtendedA));
  printer.insert(std::begin(kPrinterOthers), std::end(kPrinterOthers));
  std::vector<const Glyph *> order(ascii);
  order.insert(order.end(), others.begin(), others.end());
  // The pages of codes.  Each of the first is the set of a Windows code
  // page, so that a text in one language finds all of its letters in one
  // page, and one re-encoded font shows it; the others hold the glyphs left.
  // A glyph may be in several pages.
  std::map<unsigned, int> index_of;  // character: glyph in table order
  for (std::size_t i = ascii.size(); i < order.size(); ++i)
    for (unsigned c : order[i]->all) index_of.emplace(c, static_cast<int>(i));
  std::vector<std::vector<int>> pages;
  std::set<int> placed;
  for (const auto &group : kCodePageGroups) {
    std::vector<int> page;
    for (unsigned c : code_page(group.code_page)) {
      auto glyph = index_of.find(c);
      if (glyph != index_of.end() && std::find(page.begin(), page.end(), glyph->second) == page.end())
        page.push_back(glyph->second);
    }
    for (unsigned c : group.extra)
      if (c && index_of.count(c)) page.push_back(index_of[c]);
    // Too many: the signs that an earlier page holds give way.
    for (std::size_t i = page.size(); page.size() > kCodesPerPage && i-- > 0;)
      if (placed.count(page[i])) page.erase(page.begin() + static_cast<std::ptrdiff_t>(i));
    if (page.size() > kCodesPerPage) fail(std::string("too many glyphs for ") + group.code_page);
    placed.insert(page.begin(), page.end());
    pages.push_back(page);
  }
  std::vector<int> rest;
  for (std::size_t i = ascii.size(); i < order.size(); ++i)
    if (!placed.count(static_cast<int>(i))) rest.push_back(static_cast<int>(i));
  for (std::size_t i = 0; i < rest.size(); i += kCodesPerPage)
    pages.emplace_back(rest.begin() + static_cast<std::ptrdiff_t>(i),
                       rest.begin() + static_cast<std::ptrdiff_t>(std::min(rest.size(), i + kCodesPerPage)));
  if (pages.size() > kMaxTextPages) fail("too many pages");
  std::map<unsigned, unsigned> text_map;
  int safe_count = 0;
  std::vector<uint8_t> safe_bits((order.size() + 7) / 8, 0);
  for (std::size_t i = 0; i < order.size(); ++i) {
    // A printer's font knows Adobe's names only, never a "uniXXXX" one.
    bool safe = i < ascii.size() || order[i]->code >= 0 ||
                (printer.count(order[i]->unicode) && order[i]->name.compare(0, 3, "uni") != 0);
    if (safe) {
      safe_bits[i / 8] |= static_cast<uint8_t>(1u << (i % 8));
      ++safe_count;
    }
    // The glyphs at ASCII's codes stand for other characters too: the
    // quotes at the codes of "'" and "`" are U+2019 and U+2018.
    for (unsigned c : order[i]->all)
      if (c >= 0x80) text_map[c] = static_cast<unsigned>(i);
  }

  std::ostringstream out;
  out << "// Font tables of the 35 standard fonts, written by tools/fontgen from\n"
         "// the Type 1 fonts and AFM files of Debian's fonts-urw-base35 "
      << argv[2]
      << ".\n// Do not edit: run the generator again.\n"
         "#include \"fonts/font_tables.h\"\n\nnamespace veldris {\nnamespace fonts {\n\n";
  out << "// The text set: " << order.size() << " glyphs, " << safe_count
      << " of them in the printers' set; " << pages.size() << " pages of codes beyond ASCII.\n";
  out << "const int kTextGlyphCount = " << order.size() << ";\n";
  out << "const int kTextPageCount = " << pages.size() << ";\n\n";
  out << "// The names at codes 128 to 254 of each page.\nconst char *const kPageNames[] = {\n";
  for (const auto &page : pages) {
    std::string line;
    for (std::size_t c = 0; c < kCodesPerPage; ++c)
      line += "/" + (c < page.size() ? order[static_cast<std::size_t>(page[c])]->name
                                                       : std::string(".notdef"));
    out << "    " << quoted(line) << ",\n";
  }
  out << "};\n\n// Per glyph beyond ASCII, the pages that hold it (bit 0: page 1).\n"
         "const uint16_t kGlyphPages[] = {";
  for (std::size_t i = ascii.size(); i < order.size(); ++i) {
    unsigned mask = 0;
    for (std::size_t p = 0; p < pages.size(); ++p)
      if (std::find(pages[p].begin(), pages[p].end(), static_cast<int>(i)) != pages[p].end()) mask |= 1u << p;
    std::size_t n = i - ascii.size();
    out << (n ? (n % 24 ? "," : ",\n    ") : "\n    ") << mask;
  }
  out << "};\n\n// Per glyph beyond ASCII, its first page << 8 | its code there.\n"
         "const uint16_t kHomeCodes[] = {";
  for (std::size_t i = ascii.size(); i < order.size(); ++i) {
    std::size_t p = 0;
    while (std::find(pages[p].begin(), pages[p].end(), static_cast<int>(i)) == pages[p].end()) ++p;
    auto code = kFirstPageCode + (std::find(pages[p].begin(), pages[p].end(), static_cast<int>(i)) - pages[p].begin());
    std::size_t n = i - ascii.size();
    out << (n ? (n % 16 ? "," : ",\n    ") : "\n    ") << ((p + 1) << 8 | static_cast<std::size_t>(code));
  }
  out << "};\n\n// Per page, per glyph beyond ASCII, its code in the page (0: none).\n"
         "const uint8_t kPageCodes[] = {\n";
  for (const auto &page : pages) {
    out << "    ";
    for (std::size_t i = ascii.size(); i < order.size(); ++i) {
      auto at = std::find(page.begin(), page.end(), static_cast<int>(i));
      out << (at == page.end() ? 0 : kFirstPageCode + (at - page.begin())) << ",";
      if ((i - ascii.size()) % 32 == 31) out << "\n    ";
    }
    out << "\n";
  }
  out << "};\n\n// Whether each glyph of the text set is in the printers' set.\n"
         "const uint8_t kPrinterSafe[] = {";
  for (std::size_t i = 0; i < safe_bits.size(); ++i)
    out << (i ? (i % 24 ? "," : ",\n    ") : "\n    ") << int(safe_bits[i]);
  out << "};\n\n";
  write_map(out, "kText", text_map);
  out << "const uint16_t kStandardGlyphs[256] = {";
  for (int code = 0; code < 256; ++code) {
    unsigned value = 0;
    for (std::size_t i = 0; i < order.size(); ++i)
      if (order[i]->code == code) value = static_cast<unsigned>(i + 1);
    out << (code ? (code % 24 ? "," : ",\n    ") : "\n    ") << value;
  }
  out << "};\n\n";

  for (int s = 0; s < 2; ++s) {
    const Font &font = fonts[s == 0 ? 28 : 34];
    std::map<unsigned, unsigned> map;
    for (const Glyph &g : font.glyphs)
      for (unsigned c : g.all)
        if (g.code >= 0 && !map.count(c)) map[c] = static_cast<unsigned>(g.code);
    write_map(out, s == 0 ? "kSymbol" : "kDingbats", map);
  }

  // Advances: per font, of the text set in table order, or of the 256 codes
  // of Symbol and Dingbats; fonts with the same advances share one table.
  std::vector<std::vector<int>> tables;
  std::vector<int> table_of;
  for (const Font &font : fonts) {
    std::vector<int> widths;
    if (font.name == "Symbol" || font.name == "ZapfDingbats") {
      widths.assign(256, 0);
      for (const Glyph &g : font.glyphs)
        if (g.code >= 0) widths[static_cast<std::size_t>(g.code)] = g.advance;
    } else {
      for (const Glyph *g : order) widths.push_back(font.glyphs[static_cast<std::size_t>(font.by_name.at(g->name))].advance);
    }
    auto same = std::find(tables.begin(), tables.end(), widths);
    table_of.push_back(static_cast<int>(same - tables.begin()));
    if (same == tables.end()) tables.push_back(widths);
  }
  // Each table as a palette of its distinct advances and a byte a glyph.
  for (std::size_t t = 0; t < tables.size(); ++t) {
    std::vector<int> palette(tables[t]);
    std::sort(palette.begin(), palette.end());
    palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
    if (palette.size() > 256) fail("more than 256 advances in one font");
    out << "const uint16_t kPalette" << t << "[] = {";
    for (std::size_t i = 0; i < palette.size(); ++i)
      out << (i ? (i % 24 ? "," : ",\n    ") : "\n    ") << palette[i];
    out << "};\nconst uint8_t kAdvances" << t << "[] = {";
    for (std::size_t i = 0; i < tables[t].size(); ++i)
      out << (i ? (i % 24 ? "," : ",\n    ") : "\n    ")
          << std::lower_bound(palette.begin(), palette.end(), tables[t][i]) - palette.begin();
    out << "};\n";
  }
  // The glyphs of each text font that have no outline.
  for (std::size_t f = 0; f < fonts.size(); ++f) {
    out << "const uint16_t kBlank" << f << "[] = {";
    for (std::size_t i = 0; i < order.size(); ++i)
      if (fonts[f].blank.count(order[i]->name)) out << i << ", ";
    out << "0};  // " << fonts[f].name << "\n";
  }
  out << "\nconst FontRecord kFonts[kFontCount] = {\n";
  for (std::size_t f = 0; f < fonts.size(); ++f) {
    const Font &font = fonts[f];
    int set = font.name == "Symbol" ? 1 : font.name == "ZapfDingbats" ? 2 : 0;
    out << "    {" << quoted(font.name) << ", " << set << ", kPalette" << table_of[f] << ", kAdvances" << table_of[f] << ", {"
        << font.ascender << ", " << font.descender << ", " << font.cap_height << ", "
        << font.x_height << ", " << font.bbox[0] << ", " << font.bbox[1] << ", " << font.bbox[2]
        << ", " << font.bbox[3] << "}, " << font.notdef << ", kBlank" << f << "},\n";
  }
  out << "};\n\n}  // namespace fonts\n}  // namespace veldris\n";
  std::fprintf(stderr, "fontgen: %zu text glyphs (%d unreachable through Unicode), %zu pages\n",
               order.size(), unreachable, pages.size());
  std::ofstream file(argv[3]);
  file << out.str();
  if (!file.flush()) fail(std::string("cannot write ") + argv[3]);
  return 0;
}
