// Where lines go: pages of one or more columns, a header and footer,
// line numbers, long lines wrapped or cut.
#pragma once

#include <string>

#include "ahead.h"
#include "input.h"
#include "progress.h"

namespace print {

struct Settings {
  double paper_width = 612, paper_height = 792;  // portrait, in points
  bool landscape = false;
  int columns = 1;
  double gutter = 18;
  double margin_left = 36, margin_right = 36, margin_top = 36, margin_bottom = 36;
  std::string font = "Courier";
  double size = 10;
  bool header = true;
  bool footer = false;
  bool line_numbers = false;
  bool wrap = true;  // else long lines are cut
  int tab_width = 8;
  bool force_binary = false;
  int first_page = 1, last_page = 0;  // of each file; 0: to its end
  int nup = 1;                        // logical pages on a sheet: 1, 2 or 4
  bool highlighting = false;          // lines may be shown in other faces

  double width() const { return landscape ? paper_height : paper_width; }
  double height() const { return landscape ? paper_width : paper_height; }
};

// The faces of a font family: regular, bold, italic, bold italic.
struct Faces {
  std::string regular, bold, italic, bold_italic;
  const std::string &of(uint8_t style) const;
};
Faces faces_of(const std::string &family);

// A file being printed: its name as shown, its time, its page count once
// the first pass has counted them.
struct Job {
  std::string name;
  std::string time;
  std::string header_texts;  // the literals of both for the header's procedure, or ""
  int pages = 0;
};

// Lays out the lines of reader.  Without drawing it only counts the pages
// (the first pass); with it, each page is written, those outside the
// settings' range left out.  Returns the number of pages of the file, or
// -1 when the document's output failed.  Pages written are told to
// progress, when given.
int lay_out(Reader &reader, const Settings &settings, const Job &job, bool drawing,
            Progress *progress = nullptr);
// The same, drawing, for lines highlighted ahead.
int lay_out(LinesAhead &lines, const Settings &settings, const Job &job, Progress *progress);

}  // namespace print
