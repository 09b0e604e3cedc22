// Pages of columns, filled line by line.
#include "layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "fallback.h"
#include "header.h"
#include "veldris.h"

namespace print {

Faces faces_of(const std::string &family) {
  if (family == "Times") return {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"};
  if (family == "Courier" || family == "Helvetica")
    return {family, family + "-Bold", family + "-Oblique", family + "-BoldOblique"};
  // Any other family of the standard fonts by the name of its regular face.
  return {family, family + "-Bold", family + "-Italic", family + "-BoldItalic"};
}

const std::string &Faces::of(uint8_t style) const {
  bool heavy = style & kBold, slanted = style & kItalic;
  return heavy ? (slanted ? bold_italic : bold) : (slanted ? italic : regular);
}

namespace {

// Width of the number before each line, in cells, with its blank.
constexpr int kNumberCells = 7;

// The nearest whole point, inline: libm's round is a call on every line.
double whole_point(double value) {
  return value >= 0 ? static_cast<double>(static_cast<long long>(value + 0.5))
                    : -static_cast<double>(static_cast<long long>(0.5 - value));
}

class Pager {
 public:
  Pager(const Settings &settings, const Job &job, bool drawing, Progress *progress)
      : s_(settings), job_(job), drawing_(drawing), faces_(faces_of(settings.font)),
        fallback_(fallback_for(faces_.regular)), progress_(progress) {
    for (auto &face : ascii_widths_) std::fill(std::begin(face), std::end(face), -1.0);
    // The standard monospaced faces advance 0.6 of their size a character;
    // the proportional ones keep to about that on average.
    advance_ = 0.6 * s_.size;
    // Baselines on whole points, where the leading stays near 1.1 of the
    // size: the document then names them without decimals, and the
    // interpreter's sum of the steps down a page stays exact.
    leading_ = 1.1 * s_.size;
    if (whole_point(leading_) >= 1.05 * s_.size) leading_ = whole_point(leading_);
    // As the line printer keeps it (it takes inches).
    leading_ = 72 * (leading_ / 72);
    double top = s_.height() - s_.margin_top - header_height(s_);
    double bottom = s_.margin_bottom + footer_height(s_);
    first_baseline_ = whole_point(top - s_.size);
    rows_ = static_cast<int>((first_baseline_ - bottom) / leading_) + 1;
    if (rows_ < 1) rows_ = 1;
    if (drawing_) {
      // The lines go through the line printer; the pages are ours:
      // its bottom lies below any line, so that it never ends one itself.
      ps_lp_set_leading(leading_ / 72);
      ps_lp_set_margins(0, 0, 0, (first_baseline_ - (rows_ + 1) * leading_) / 72);
    }
    double area = s_.width() - s_.margin_left - s_.margin_right;
    column_width_ = (area - (s_.columns - 1) * s_.gutter) / s_.columns;
    cells_ = static_cast<int>(column_width_ / advance_) - (s_.line_numbers ? kNumberCells : 0);
    if (cells_ < 1) cells_ = 1;
    // A proportional family is measured, character by character, in the
    // face each is shown in; a monospaced one only counts its cells.
    fixed_ = ps_text_width(faces_.regular.c_str(), 1, "i") ==
             ps_text_width(faces_.regular.c_str(), 1, "M");
    if (!fixed_) {
      // Line numbers are digits, which the standard fonts set all alike.
      numbers_width_ = s_.line_numbers ? kNumberCells * width_of(kPlain, "0", 1) : 0;
      text_width_ = column_width_ - numbers_width_;
      if (text_width_ < s_.size) text_width_ = s_.size;
    } else {
      numbers_width_ = kNumberCells * advance_;
      text_width_ = cells_ * advance_;
    }
    // Two logical pages go side by side on a sheet turned the other way
    // (two portrait pages on a landscape sheet), four in two rows on a
    // sheet turned as they are.
    bool turned = s_.nup == 2 ? !s_.landscape : s_.landscape;
    sheet_.landscape = turned;
    sheet_.width = turned ? s_.paper_height : s_.paper_width;
    sheet_.height = turned ? s_.paper_width : s_.paper_height;
    bool wide = sheet_.width > sheet_.height;
    sheet_.across = s_.nup == 4 ? 2 : s_.nup == 2 && wide ? 2 : 1;
    sheet_.down = s_.nup == 4 ? 2 : s_.nup == 2 && !wide ? 2 : 1;
  }

  // Whether this counts the pages of a monospaced family, where a line's
  // rows follow from its number of columns alone.
  bool counts_cells() const { return !drawing_ && fixed_; }
  // Counting: a line of so many columns takes a row for each piece of at
  // most cells_, as the drawing cuts it.
  void count_line(size_t columns, bool page_break) {
    size_t rows =
        s_.wrap && columns > static_cast<size_t>(cells_) ? (columns - 1) / cells_ + 1 : 1;
    for (; rows > 0; --rows) next_row();
    if (page_break && open_) end_page();
  }

  // Counting a line that next() read: by its columns, or, when it holds
  // wide characters for the fallback font, piece by piece as the drawing
  // cuts it (its narrow ones take a column, as the standard fonts' do).
  __attribute__((noinline)) void count_read(const Line &read) {
    if ((read.simple && (read.ascii || !read.flagged)) || !fallback_.takes_any(read) ||
        !Fallback::may_not_be_one_column(read))
      return count_line(read.columns(), read.page_break);
    if (read.simple) cells_of(read, decoded_);
    const Line &line = read.simple ? decoded_ : read;
    fallback_line_ = true;
    mark_fallback(line);
    size_t rows = 0, count = line.columns();
    for (size_t at = 0; rows == 0 || (s_.wrap && at < count); ++rows) at = piece_end(line, at, count);
    fallback_line_ = false;
    for (; rows > 0; --rows) next_row();
    if (read.page_break && open_) end_page();
  }

  // A line beyond ASCII as it is laid out: as it was read where it fits
  // its column in a monospaced family, else (cut or measured) cell by
  // cell; and cell by cell when it holds characters the standard fonts
  // lack, marked for the fallback font.
  __attribute__((noinline)) const Line &beyond_ascii(const Line &read) {
    fallback_line_ = (!read.simple || read.flagged) && fallback_.takes_any(read);
    bool as_read = !read.simple ||
                   (fixed_ && read.columns() <= static_cast<size_t>(cells_) && !fallback_line_);
    if (!as_read) cells_of(read, decoded_);
    const Line &line = as_read ? read : decoded_;
    if (fallback_line_) mark_fallback(line);
    return line;
  }

  // Places one line read from the file, with the styles of its columns
  // when it is highlighted, the file read to consumed; false when the
  // output failed.
  bool line(const Line &read, long number, const std::vector<uint8_t> *styles,
            unsigned long long consumed) {
    fallback_line_ = false;
    const Line &line = read.simple && read.ascii ? read : beyond_ascii(read);
    size_t count = line.columns();
    styles_ = styles;
    consumed_ = consumed;
    size_t at = 0;
    do {
      size_t end = piece_end(line, at, count);
      bool more = end < count;
      if (!place(line, at, end, at == 0 ? number : 0, more)) return false;
      at = end;
      if (!s_.wrap) break;
    } while (at < count);
    if (line.page_break && open_) return end_page();
    return true;
  }

  // Ends the file; an empty file still gets its page.
  int finish() {
    if (page_ == 0) begin_page();
    ending_ = true;
    if (open_ && !end_page()) return -1;
    // A sheet whose last logical page was left out still ends.
    if (slot_ > 0) {
      slot_ = 0;
      ps_end_page();
      if (ps_error == PS_ERR_WRITE) return -1;
    }
    return page_;
  }

 private:
  // Where the piece of the line from at ends: as many cells as fit the
  // column, one at least.  A proportional line is broken where its
  // characters fill the width, each measured in the widest face that may
  // show it, so that a highlighted piece fits too; the first pass, which
  // does not highlight, then breaks it where the second does.
  size_t piece_end(const Line &line, size_t at, size_t count) {
    if (fixed_) {
      if (!fallback_line_) return count - at > static_cast<size_t>(cells_) ? at + cells_ : count;
      return columns_end(line, at, count);
    }
    double used = 0;
    size_t end = at;
    for (; end < count; ++end) {
      double width = cell_width(line, end, true);
      if (end > at && used + width > text_width_) break;
      used += width;
    }
    return end;
  }

  // Where a piece of a monospaced line for the fallback font ends: a wide
  // character is not parted from its second column.
  __attribute__((noinline)) size_t columns_end(const Line &line, size_t at, size_t count) {
    size_t end = at;
    for (int used = 0; end < count; ++end) {
      int columns = columns_of(line, end);
      if (end > at && used + columns > cells_) break;
      used += columns;
    }
    return end;
  }

  // Which cells of a line of cells for the fallback font it shows, and
  // the columns each takes: the characters the standard fonts lack, and
  // the blanks between two of them, so that a phrase of a script is set
  // as one text, in its own direction (a Hebrew one right to left).
  __attribute__((noinline)) void mark_fallback(const Line &line) {
    size_t n = line.cells.size();
    fallback_cells_.assign(n, 0);
    size_t last = n;  // the latest cell taken, none yet
    for (size_t i = 0; i < n; ++i) {
      const Cell &cell = line.cells[i];
      if (static_cast<unsigned char>(cell.bytes[0]) < 0x80) continue;
      int columns = fallback_.takes(cell.bytes, cell.length);
      if (columns == Fallback::kNotTaken) continue;
      fallback_cells_[i] = static_cast<uint8_t>(1 + columns);
      bool blanks = last < n && i > last + 1;
      for (size_t j = last + 1; blanks && j < i; ++j)
        blanks = line.cells[j].length == 1 && line.cells[j].bytes[0] == ' ';
      for (size_t j = last + 1; blanks && j < i; ++j) fallback_cells_[j] = 2;
      last = i;
    }
    // Counting the pages, which comes before the set-up is written.
    if (!drawing_) note_runs(line);
  }

  // The line's runs for the fallback font, noted for the set-up.
  void note_runs(const Line &line) {
    std::string run;
    for (size_t i = 0; i <= line.cells.size(); ++i) {
      if (i < line.cells.size() && fallback_cells_[i]) {
        run.append(line.cells[i].bytes, line.cells[i].length);
      } else if (!run.empty()) {
        fallback_.note_run(run);
        run.clear();
      }
    }
  }

  // The columns a cell of a line for the fallback font takes in a
  // monospaced family: two for a wide character, none for a mark.
  int columns_of(const Line &, size_t column) const {
    return fallback_cells_[column] ? fallback_cells_[column] - 1 : 1;
  }

  // The width of a cell in the face of its style, or the widest of the
  // faces a highlighter may give it.
  double cell_width(const Line &line, size_t column, bool widest) {
    uint8_t style = !widest ? style_of(line, column)
                            : line.simple ? uint8_t{kPlain} : line.cells[column].style;
    if (widest && fallback_line_ && fallback_cells_[column])
      style = static_cast<uint8_t>(style | kFallback);
    const char *bytes = line.simple ? line.text + column : line.cells[column].bytes;
    size_t length = line.simple ? 1 : line.cells[column].length;
    if (!widest || !s_.highlighting) return width_of(style, bytes, length);
    double most = 0;
    for (int face : {0, int{kBold}, int{kItalic}, kBold | kItalic})
      most = std::max(most, width_of(static_cast<uint8_t>(style | face), bytes, length));
    return most;
  }

  // The width of one character in the face of style, ASCII from a table
  // filled as the characters come.
  double width_of(uint8_t style, const char *bytes, size_t length) {
    int face = (style & kBold ? 1 : 0) | (style & kItalic ? 2 : 0);
    unsigned char first = static_cast<unsigned char>(bytes[0]);
    if (length == 1 && first < 128 && ascii_widths_[face][first] >= 0)
      return ascii_widths_[face][first];
    char text[5] = {};
    std::memcpy(text, bytes, length < 4 ? length : 4);
    const char *name = style & kFallback ? fallback_.serve(faces_.of(style)).c_str()
                                         : faces_.of(style).c_str();
    double width = ps_text_width(name, s_.size, text);
    if (width < 0) width = advance_;  // a face the tables do not know
    if (length == 1 && first < 128) ascii_widths_[face][first] = width;
    return width;
  }

  // The width of the cells from..to as shown.
  double span(const Line &line, size_t from, size_t to) {
    if (fixed_ && fallback_line_) {
      size_t columns = 0;
      for (size_t i = from; i < to; ++i) columns += static_cast<size_t>(columns_of(line, i));
      return columns * advance_;
    }
    if (fixed_) return (to - from) * advance_;
    double width = 0;
    for (size_t i = from; i < to; ++i) width += cell_width(line, i, false);
    return width;
  }

  bool visible() const { return visible_; }

  // Where the lines of a column start: on a whole point, written without
  // decimals.  On paper the difference is below a tenth of a millimetre, in
  // the document it is the bytes of most of its numbers.
  double column_left(int column) const {
    return whole_point(s_.margin_left + column * (column_width_ + s_.gutter));
  }

  void begin_page() {
    ++page_;
    visible_ = drawing_ && page_ >= s_.first_page && (s_.last_page == 0 || page_ <= s_.last_page);
    open_ = true;
    row_ = 0;
    column_ = 0;
    column_x_ = column_left(0);
    if (!visible()) return;
    if (slot_ == 0) {
      std::string label = job_.name + ":" + std::to_string(page_);
      ps_page_comment(label.c_str());
      if (sheet_.landscape && ps_state.orientation != 2)
        ps_set_orientation(sheet_.width, sheet_.height, 2);
    }
    if (s_.nup > 1) place_on_sheet();
    ps_set_precision(0);
    draw_header(s_, faces_, job_, page_);
    draw_footer(s_, faces_, job_, page_);
    // The header leaves the regular face, in black.
    face_shown_ = kPlain;
    gray_shown_ = false;
  }

  bool end_page() {
    bool shown = visible();
    open_ = false;
    if (!shown) return true;
    ps_set_precision(3);
    if (s_.nup > 1) {
      ps_grestore();
      // The sheet is ended when it is full, or when the file ends.
      if (++slot_ < s_.nup && !ending_) return ps_error != PS_ERR_WRITE;
      slot_ = 0;
    }
    ps_end_page();
    if (progress_) progress_->page_done(consumed_);
    return ps_error != PS_ERR_WRITE;
  }

  // The logical page in its place on the sheet: scaled to its cell,
  // centred in it, the cells left to right and top down.
  void place_on_sheet() {
    double cell_width = sheet_.width / sheet_.across, cell_height = sheet_.height / sheet_.down;
    double scale = std::min(cell_width / s_.width(), cell_height / s_.height());
    int across = slot_ % sheet_.across, down = slot_ / sheet_.across;
    double x = across * cell_width + (cell_width - scale * s_.width()) / 2;
    double y = sheet_.height - (down + 1) * cell_height + (cell_height - scale * s_.height()) / 2;
    ps_set_precision(3);
    ps_gsave();
    ps_translate(x, y, nullptr);
    ps_scale(scale, scale, nullptr);
  }

  // The next row down the page's columns, on a new page when they are
  // full; false when the output failed.
  bool next_row() {
    if (!open_) begin_page();
    if (row_ == rows_) {
      row_ = 0;
      if (++column_ == s_.columns) {
        if (!end_page()) return false;
        begin_page();
      }
      column_x_ = column_left(column_);
    }
    ++row_;
    return true;
  }

  bool place(const Line &line, size_t from, size_t to, long number, bool cut) {
    if (!next_row()) return false;
    int row = row_ - 1;
    // Down the column as the line printer steps.
    y_ = row == 0 ? first_baseline_ : y_ - leading_;
    if (!visible()) return true;
    double x = column_x_;
    if (s_.line_numbers && number > 0) {
      show(kPlain);
      ps_text(whole_point(x + numbers_width_ * (kNumberCells - 2) / kNumberCells), y_, 'r',
              std::to_string(number).c_str());
    }
    if (s_.line_numbers) x = whole_point(x + numbers_width_);
    // The line printer is where the line goes, after the line before it,
    // unless a column begins or the line before printed nothing.
    if (ps_lp_state.x != x || ps_lp_state.y != y_) ps_lp_set_position(x, y_);
    draw_runs(line, from, to, x, y_);
    if (cut) {
      if (gray_shown_) gray(0), gray_shown_ = false;
      draw_mark(x + text_width_, y_);
    }
    return true;
  }

  uint8_t style_of(const Line &line, size_t column) {
    uint8_t style = line.simple ? uint8_t{kPlain} : line.cells[column].style;
    if (styles_) style = static_cast<uint8_t>(style | (*styles_)[column]);
    if (fallback_line_ && fallback_cells_[column]) style = static_cast<uint8_t>(style | kFallback);
    return style;
  }

  // The cells from..to in runs of one style each.
  // The first run is the line printer's, the others placed after it.
  void draw_runs(const Line &line, size_t from, size_t to, double x, double y) {
    if (line.simple && !styles_) {
      show(kPlain);
      if (from == 0 && to == line.columns()) {
        ps_lp_print('l', line.text);
      } else {
        text_.assign(line.text + from, to - from);
        ps_lp_print('l', text_.c_str());
      }
      return;
    }
    if (from == to) return ps_lp_print('l', "");
    // Each run in its face and ink; a face or ink is set only where it
    // changes, so that the runs of one style across lines share it.
    std::string &text = text_;
    size_t start = from;
    while (start < to) {
      uint8_t style = style_of(line, start);
      size_t end = start;
      text.clear();
      for (; end < to && style_of(line, end) == style; ++end) {
        if (line.simple)
          text.push_back(line.text[end]);
        else
          text.append(line.cells[end].bytes, line.cells[end].length);
      }
      // Runs after the first of a line start between whole points.
      double left = x + span(line, from, start);
      show(style);
      if (style & kFallback) {
        // At its own advances, squeezed to its cells in a monospaced
        // family, so that the columns after it stay where they are.
        bool whole = left == whole_point(left) && y == whole_point(y);
        if (!whole) ps_set_precision(3);
        ps_text_fit(left, y, 'l', fixed_ ? span(line, start, end) : 0, text.c_str());
        if (!whole) ps_set_precision(0);
      } else if (start == from) {
        ps_lp_print('l', text.c_str());
      } else {
        bool whole = left == whole_point(left) && y == whole_point(y);
        if (!whole) ps_set_precision(3);
        ps_text(left, y, 'l', text.c_str());
        if (!whole) ps_set_precision(0);
      }
      if (style & kUnderline) {
        double under = y - 0.15 * s_.size;
        exact_line(left, under, x + span(line, from, end), under);
      }
      start = end;
    }
  }

  // The face and ink of style, set where they are not those in force.
  void show(uint8_t style) {
    // The fallback's characters are the face's pieces in the fallback
    // font: the face stays.
    uint8_t face = static_cast<uint8_t>(style & (kBold | kItalic));
    if (style & kFallback) fallback_.serve(faces_.of(face));
    if (face != face_shown_) {
      select_font(faces_.of(face).c_str(), s_.size);
      face_shown_ = face;
    }
    bool grayed = style & kGray;
    if (grayed != gray_shown_) gray(grayed ? 0.45 : 0), gray_shown_ = grayed;
  }

  // The mark at the right end of a line that goes on (wrapped) or was cut:
  // a hook or a bar beside the last character, drawn rather than written,
  // so that the text read back from the page is the file's own; on whole
  // points, one path, by the document's own procedure (see output.cpp): a
  // listing of long lines draws thousands.
  void draw_mark(double x, double y) {
    long right = static_cast<long>(whole_point(x + 0.2 * advance_));
    long low = static_cast<long>(whole_point(y - 0.1 * s_.size));
    long high = static_cast<long>(whole_point(y + 0.7 * s_.size));
    // Six numbers of at most 20 characters and their blanks, and the name.
    char line[6 * 21 + 8], *at = line;
    auto put = [&](long v) {
      at = std::to_chars(at, line + 6 * 21, v).ptr;
      *at++ = ' ';
    };
    if (s_.wrap) put(static_cast<long>(whole_point(x - 0.4 * advance_))), put(low);
    put(right), put(low), put(right), put(high);
    std::strcpy(at, s_.wrap ? "vhook" : "vbar");
    ps_emit_line(line);
  }

  const Settings &s_;
  const Job &job_;
  bool drawing_;
  Faces faces_;
  Fallback &fallback_;
  bool fallback_line_ = false;  // the line holds characters for the fallback font
  std::vector<uint8_t> fallback_cells_;  // of such a line (see mark_fallback)
  Progress *progress_;
  const std::vector<uint8_t> *styles_ = nullptr;  // of the line's columns, when highlighted
  unsigned long long consumed_ = 0;  // bytes of the file read
  double advance_, leading_, first_baseline_, column_width_;
  double y_ = 0;  // the baseline of the latest row
  bool fixed_ = true;  // a monospaced family
  uint8_t face_shown_ = kPlain;  // the face and ink in force on the page
  bool gray_shown_ = false;
  double numbers_width_ = 0, text_width_ = 0;  // of a column's numbers and text
  double ascii_widths_[4][128];  // by face, -1 until measured
  int rows_, cells_;
  int page_ = 0, row_ = 0, column_ = 0;
  double column_x_ = 0;   // the column's left, on a whole point
  bool visible_ = false;  // the page is printed (in the range asked for)
  bool open_ = false;
  // The sheet the logical pages go on: its size as drawn on, and its grid.
  struct Sheet {
    bool landscape;
    double width, height;
    int across, down;
  } sheet_;
  int slot_ = 0;         // of the next logical page on the sheet
  bool ending_ = false;  // the file's last page is being ended
  std::string text_;  // a part of a line, kept for its room
  Line decoded_;      // a simple line's cells, kept for their room
};

// The pages of reader's lines in a monospaced family, counted: the usual
// lines need only their lengths.
int count_cells(Reader &reader, Pager &pager) {
  Line read;
  uint32_t lengths[64];
  for (;;) {
    for (size_t n; (n = reader.simple_lengths(lengths, 64)) > 0;)
      for (size_t i = 0; i < n; ++i) pager.count_line(lengths[i], false);
    if (!reader.next(read)) break;
    pager.count_read(read);
  }
  return pager.finish();
}

// The lines of reader, or those highlighted ahead: one loop, so that the
// layout of a line is compiled in line in it once.
int lay_out_lines(Reader *reader, LinesAhead *ahead, const Settings &settings, const Job &job,
                  bool drawing, Progress *progress) {
  Pager pager(settings, job, drawing, progress);
  if (reader && pager.counts_cells()) return count_cells(*reader, pager);
  long number = 0;
  Line read;
  for (;;) {
    const Line *line = &read;
    const std::vector<uint8_t> *styles = nullptr;
    unsigned long long consumed;
    if (ahead) {
      const StyledLine *styled = ahead->next();
      if (!styled) break;
      line = &styled->line;
      styles = &styled->styles;
      consumed = styled->consumed;
    } else {
      if (!reader->next(read)) break;
      consumed = reader->consumed();
    }
    if (!pager.line(*line, ++number, styles, consumed)) return -1;
  }
  return pager.finish();
}

}  // namespace

int lay_out(Reader &reader, const Settings &settings, const Job &job, bool drawing,
            Progress *progress) {
  return lay_out_lines(&reader, nullptr, settings, job, drawing, progress);
}

int lay_out(LinesAhead &lines, const Settings &settings, const Job &job, Progress *progress) {
  return lay_out_lines(nullptr, &lines, settings, job, true, progress);
}

}  // namespace print
