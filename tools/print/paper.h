// The sheet to print on: by name, or the system's own.
#pragma once

#include <string>

namespace print {

struct Paper {
  double width = 612, height = 792;  // points, portrait
};

// A paper by its name (any case: a4, letter, legal, ...); false when the
// name is not known.
bool paper_by_name(const std::string &name, Paper &paper);

// The system's paper: libpaper's setting (PAPERSIZE, /etc/papersize) when
// the command was built with libpaper, then the locale's LC_PAPER, then
// letter.
Paper system_paper();

}  // namespace print
