// Writes the column tables of the library (lib/text/column_tables.cpp)
// from the Unicode Character Database: the characters a terminal shows in
// two columns (East Asian Width W and F, from EastAsianWidth.txt, with the
// blocks whose unassigned code points default to W) and those it shows in
// none, drawn over the character before them (the nonspacing and
// enclosing marks and the format characters of UnicodeData.txt, and the
// medial vowels and final consonants of Hangul's conjoining jamo).
//
//   columngen UCD_DIRECTORY PACKAGE_VERSION OUTPUT
//
// The output depends on nothing but the two files, so that a test can run
// the generator again and compare.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Range = std::pair<unsigned long, unsigned long>;

[[noreturn]] void fail(const std::string &why) {
  std::fprintf(stderr, "columngen: %s\n", why.c_str());
  std::exit(1);
}

std::vector<std::string> lines_of(const std::string &path) {
  std::ifstream in(path);
  if (!in) fail("cannot read " + path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string trimmed(std::string s) {
  std::size_t from = s.find_first_not_of(" \t"), to = s.find_last_not_of(" \t");
  return from == std::string::npos ? "" : s.substr(from, to - from + 1);
}

unsigned long code_of(const std::string &hex) {
  char *end = nullptr;
  unsigned long c = std::strtoul(hex.c_str(), &end, 16);
  if (hex.empty() || *end || c > 0x10FFFF) fail("not a code point: " + hex);
  return c;
}

// "0300..036F" or "0300".
Range range_of(const std::string &field) {
  std::size_t dots = field.find("..");
  if (dots == std::string::npos) return {code_of(field), code_of(field)};
  return {code_of(field.substr(0, dots)), code_of(field.substr(dots + 2))};
}

// Sorted, overlapping and touching ranges joined.
std::vector<Range> joined(std::vector<Range> ranges) {
  std::sort(ranges.begin(), ranges.end());
  std::vector<Range> out;
  for (const Range &r : ranges) {
    if (!out.empty() && r.first <= out.back().second + 1) {
      if (r.second > out.back().second) out.back().second = r.second;
    } else {
      out.push_back(r);
    }
  }
  return out;
}

std::vector<Range> wide_ranges(const std::string &dir) {
  // The blocks whose unassigned code points the file's header gives W.
  std::vector<Range> ranges = {
      {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD}};
  for (const std::string &line : lines_of(dir + "/EastAsianWidth.txt")) {
    std::string data = trimmed(line.substr(0, line.find('#')));
    if (data.empty()) continue;
    std::size_t semicolon = data.find(';');
    if (semicolon == std::string::npos) fail("EastAsianWidth.txt: " + line);
    std::string width = trimmed(data.substr(semicolon + 1));
    if (width == "W" || width == "F")
      ranges.push_back(range_of(trimmed(data.substr(0, semicolon))));
  }
  return joined(ranges);
}

std::vector<Range> zero_ranges(const std::string &dir) {
  // Hangul's medial vowels and final consonants join the syllable's
  // first jamo; U+200B is a format character in all but its category.
  std::vector<Range> ranges = {{0x1160, 0x11FF}, {0xD7B0, 0xD7FF}, {0x200B, 0x200B}};
  unsigned long first = 0;
  for (const std::string &line : lines_of(dir + "/UnicodeData.txt")) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, ';');) fields.push_back(f);
    if (fields.size() < 3) fail("UnicodeData.txt: " + line);
    unsigned long c = code_of(fields[0]);
    const std::string &name = fields[1], &category = fields[2];
    // A range of one category is given as its first and last entries.
    bool is_first = name.find(", First>") != std::string::npos;
    bool is_last = name.find(", Last>") != std::string::npos;
    if (is_first) first = c;
    // The soft hyphen shows where a line breaks at it: one column.
    if ((category == "Mn" || category == "Me" || category == "Cf") && c != 0xAD && !is_first)
      ranges.push_back({is_last ? first : c, c});
  }
  return joined(ranges);
}

void put_table(std::ostream &out, const char *name, const std::vector<Range> &ranges) {
  out << "const uint32_t " << name << "[][2] = {\n";
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    char item[40];
    std::snprintf(item, sizeof item, "{0x%05lX, 0x%05lX},", ranges[i].first, ranges[i].second);
    bool last_of_row = i % 4 == 3 || i + 1 == ranges.size();
    out << (i % 4 == 0 ? "    " : " ") << item << (last_of_row ? "\n" : "");
  }
  out << "};\nconst std::size_t " << name << "Count = " << ranges.size() << ";\n\n";
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 4) fail("usage: columngen UCD_DIRECTORY PACKAGE_VERSION OUTPUT");
  std::string dir = argv[1], version = argv[2];
  std::vector<Range> wide = wide_ranges(dir), zero = zero_ranges(dir);
  std::ostringstream out;
  out << "// Column tables of the line printer, written by tools/columngen from\n"
         "// EastAsianWidth.txt and UnicodeData.txt of Debian's unicode-data "
      << version
      << ".\n"
         "// Do not edit: run the generator again.\n"
         "#include \"text/column_tables.h\"\n\n"
         "namespace veldris {\n\n"
         "// The characters of two columns: East Asian Width W and F.\n";
  put_table(out, "kWideRanges", wide);
  out << "// The characters of none: the nonspacing and enclosing marks, the\n"
         "// format characters but the soft hyphen, Hangul's medial and final jamo.\n";
  put_table(out, "kZeroRanges", zero);
  out << "}  // namespace veldris\n";
  std::ofstream file(argv[3]);
  file << out.str();
  file.close();
  if (!file) fail(std::string("cannot write ") + argv[3]);
  return 0;
}
