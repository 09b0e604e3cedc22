// Paper sizes.
#include "paper.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__) || defined(__linux__)
#include <langinfo.h>
#endif
#ifdef VELDRIS_PRINT_LIBPAPER
#include <paper.h>
#endif

namespace print {

namespace {

struct Named {
  const char *name;
  double width, height;
};

const Named kPapers[] = {
    {"a3", 842, 1191},   {"a4", 595, 842},        {"a5", 420, 595},
    {"b5", 499, 709},    {"letter", 612, 792},    {"legal", 612, 1008},
    {"tabloid", 792, 1224}, {"executive", 522, 756},
};

#ifdef VELDRIS_PRINT_LIBPAPER
bool from_libpaper(Paper &paper) {
  paperinit();
  bool found = false;
  if (char *name = systempapername()) {
    if (const struct paper *info = paperinfo(name)) {
      paper.width = paperpswidth(info);
      paper.height = paperpsheight(info);
      found = paper.width > 0 && paper.height > 0;
    }
    std::free(name);
  }
  paperdone();
  return found;
}
#endif

bool from_locale(Paper &paper) {
#ifdef _NL_PAPER_WIDTH
  // glibc gives the locale's paper in millimetres, as integers in the
  // place of the usual string.
  long width = static_cast<long>(reinterpret_cast<intptr_t>(nl_langinfo(_NL_PAPER_WIDTH)));
  long height = static_cast<long>(reinterpret_cast<intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT)));
  if (width <= 0 || height <= 0 || width > 2000 || height > 2000) return false;
  // The locales' sizes are whole millimetres: A4 and letter by their
  // points as the paper tables have them.
  if (width == 210 && height == 297) return paper_by_name("a4", paper);
  if (width == 216 && height == 279) return paper_by_name("letter", paper);
  paper.width = static_cast<double>(width) * 72 / 25.4;
  paper.height = static_cast<double>(height) * 72 / 25.4;
  return true;
#else
  (void)paper;
  return false;
#endif
}

}  // namespace

bool paper_by_name(const std::string &name, Paper &paper) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const Named &named : kPapers)
    if (lower == named.name) {
      paper.width = named.width;
      paper.height = named.height;
      return true;
    }
  return false;
}

Paper system_paper() {
  Paper paper;
  bool found = false;
#ifdef VELDRIS_PRINT_LIBPAPER
  found = from_libpaper(paper);
#endif
  if (!found) found = from_locale(paper);
  // Whole points, as the sizes of the paper tables and the page devices
  // are (A4 is 595 by 842): the pages are laid out on whole points.
  if (found) {
    paper.width = std::round(paper.width);
    paper.height = std::round(paper.height);
  }
  return found ? paper : Paper{};
}

}  // namespace print
