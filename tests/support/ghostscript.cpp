/*
 * Runs Ghostscript on a document and turns what its output devices print or write into values a
 * test can compare. The queries go through ghostscript(), which builds one argument vector for
 * run(); they differ in the device and in where the answer appears: standard output for txtwrite
 * and nullpage, standard error for bbox, and files in a TempDir for the raster and separation
 * devices. Only render_errors looks at the exit status. The others parse whatever arrived, so a
 * run that fails tends to show as an empty or zero result. Positions are in points from the bottom
 * of a sheet 792 points high, hence the flips by 792 - y.
 */
#include "ghostscript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "capture.h"

namespace test {

// Parsing stops at the first character that can't continue the number, so "12.5 x" gives 12.5.
// Leading blanks are not skipped: " 12" leaves the 0.
double number(const std::string &text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

Outcome ghostscript(const std::string &path, const std::string &device,
                    const std::vector<std::string> &extra) {
  // The library's pages are letter size; Ghostscript's own default may be A4.
  std::vector<std::string> argv = {VELDRIS_GHOSTSCRIPT, "-q", "-dSAFER", "-dBATCH",
                                   "-dNOPAUSE", "-sPAPERSIZE=letter", "-sDEVICE=" + device};
  // Ghostscript handles its arguments in order, so options and "-c" snippets must come before the
  // path to affect the document.
  argv.insert(argv.end(), extra.begin(), extra.end());
  argv.push_back(path);
  return run(argv);
}

std::string render_errors(const std::string &path) {
  Outcome outcome = ghostscript(path);
  std::string report = outcome.out + outcome.err;
  // 127 is the status the child in run() exits with when execvp fails, so it is told apart before
  // the general case.
  if (outcome.status == 127) return "Ghostscript (gs) could not be started: install it";
  // The output is searched as well as the status, so a reported error counts even when the exit
  // status is 0. A document that itself prints the word "Error" counts as failing too.
  if (outcome.status != 0 || report.find("Error") != std::string::npos)
    return "status " + std::to_string(outcome.status) + ": " + report;
  return "";
}

std::string render_errors_of_text(const std::string &document) {
  // The directory must outlive the render: it is removed only after the result has been computed.
  TempDir dir;
  write_file(dir.file("doc.ps"), document);
  return render_errors(dir.file("doc.ps"));
}

namespace {

std::string attribute(const std::string &tag, const std::string &name) {
  // The leading blank keeps a short name such as "c" from matching the end of a longer attribute's
  // name.
  std::size_t at = tag.find(" " + name + "=\"");
  if (at == std::string::npos) return "";
  // The 3 counts the blank, the equals sign and the opening quote, so at lands on the value's
  // first character.
  at += name.size() + 3;
  return tag.substr(at, tag.find('"', at) - at);
}

std::string unescape(std::string text) {
  const std::pair<const char *, const char *> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  // "&amp;" comes last: "&amp;lt;" stands for the text "&lt;", and replacing the ampersand first
  // would turn it into "<".
  for (const auto &[entity, plain] : entities)
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
      text.replace(at, std::string(entity).size(), plain);
  return text;
}

}  // namespace

std::vector<TextRun> text_runs(const std::string &path) {
  // This text format describes each page as tagged lines, a span followed by its characters, and
  // "-" sends them to standard output, where run() captures them.
  Outcome outcome = ghostscript(path, "txtwrite", {"-dTextFormat=0", "-sOutputFile=-"});
  std::vector<TextRun> runs;
  int page = 0;
  for (const std::string &line : split_lines(outcome.out)) {
    std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    std::string tag = line.substr(start);
    if (tag.rfind("<page", 0) == 0) {
      ++page;
    } else if (tag.rfind("<span ", 0) == 0) {
      TextRun run;
      run.page = page;
      std::istringstream box(attribute(tag, "bbox"));
      box >> run.x0 >> run.y0 >> run.x1 >> run.y1;
      // The box counts y downward from the top of the sheet: 72 becomes 720.
      run.y0 = 792 - run.y0;
      run.y1 = 792 - run.y1;
      run.size = number(attribute(tag, "size"));
      runs.push_back(run);
    } else if (tag.rfind("<char ", 0) == 0 && !runs.empty()) {
      // A character belongs to the latest span; those before the first span are dropped by the
      // condition above.
      runs.back().text += unescape(attribute(tag, "c"));
    }
  }
  return runs;
}

namespace {

// The interpreter's output for shown_line_ends and shown_page_ends: "end x"
// after each show, "page" at each page's end.
Outcome shown_ends(const std::string &path, int dpi) {
  // Each operator is redefined to call the built-in one and then report. bind runs before def, so
  // the inner name is already tied to the operator and the procedure doesn't call itself.
  // currentpoint leaves x and y, pop drops y, and == prints x and ends the line, giving lines such
  // as "end 123.4". glyphwise is not an operator, so it is looked up at each run and silences the
  // shows made inside a cshow. "-f" ends the snippet, so the path after it is read as a file.
  return ghostscript(
      path, "nullpage",
      {"-r" + std::to_string(dpi), "-c",
       // A string shown glyph by glyph in cshow ends once, after it.
       "/showpage {(page) = showpage} bind def "
       "/glyphwise false def "
       "/cshow {/glyphwise true def cshow /glyphwise false def "
       "currentpoint pop (end ) print ==} bind def "
       "/show {show glyphwise not {currentpoint pop (end ) print ==} if} bind def "
       "/widthshow {widthshow glyphwise not {currentpoint pop (end ) print ==} if} bind def "
       "/xshow {xshow glyphwise not {currentpoint pop (end ) print ==} if} bind def "
       "/xyshow {xyshow glyphwise not {currentpoint pop (end ) print ==} if} bind def",
       "-f"});
}

}  // namespace

std::vector<double> shown_line_ends(const std::string &path, int dpi) {
  std::vector<double> ends;
  for (const std::string &line : split_lines(shown_ends(path, dpi).out))
    if (line.rfind("end ", 0) == 0) ends.push_back(number(line.substr(4)));
  return ends;
}

// The first show on a page adds an entry and later ones overwrite it, until "page" closes it. The
// lines "end 100", "end 150", "page", "page", "end 80" give {150, 80}: a page without text adds
// nothing.
std::vector<double> shown_page_ends(const std::string &path, int dpi) {
  std::vector<double> ends;
  bool shown = false;
  for (const std::string &line : split_lines(shown_ends(path, dpi).out)) {
    if (line.rfind("end ", 0) == 0) {
      if (!shown) ends.push_back(0);
      ends.back() = number(line.substr(4));
      shown = true;
    } else if (line == "page") {
      shown = false;
    }
  }
  return ends;
}

bool Raster::black(double x, double y) const {
  int column = static_cast<int>(x * dpi / 72), row = static_cast<int>((792 - y) * dpi / 72);
  if (column < 0 || row < 0 || column >= width || row >= height) return false;
  // Rows are padded to whole bytes, the leftmost pixel in the highest bit. At width 612 a row
  // takes 77 bytes, and column 10 is bit 0x20 of byte 1.
  int stride = (width + 7) / 8;
  return bits[static_cast<std::size_t>(row * stride + column / 8)] & (0x80 >> (column % 8));
}

namespace {

// The numbers of a binary PNM header from at: each after white space or
// comment lines, the last followed by the one white space before the
// samples, where at is left.  False when the header ends early.
bool pnm_numbers(const std::string &data, std::size_t &at, int *values, int count) {
  for (int i = 0; i < count; ++i) {
    for (;;) {
      while (at < data.size() && std::isspace(static_cast<unsigned char>(data[at]))) ++at;
      if (at >= data.size() || data[at] != '#') break;
      // This stops on the newline, which the next pass skips as white space. A comment without one
      // leaves npos, which the size check below rejects.
      at = data.find('\n', at);
    }
    if (at >= data.size() || !std::isdigit(static_cast<unsigned char>(data[at]))) return false;
    values[i] = 0;
    while (at < data.size() && std::isdigit(static_cast<unsigned char>(data[at])))
      values[i] = values[i] * 10 + (data[at++] - '0');
  }
  // Exactly one character is skipped, because the first samples may have the same byte values as
  // white space. For "P4\n612 792\n", read from 2, at ends at 11.
  ++at;
  return at <= data.size();
}

}  // namespace

Raster raster(const std::string &path, int dpi, const std::vector<std::string> &extra) {
  TempDir dir;
  std::vector<std::string> args = {"-r" + std::to_string(dpi), "-dFirstPage=1", "-dLastPage=1",
                                   "-sOutputFile=" + dir.file("page.pbm")};
  args.insert(args.end(), extra.begin(), extra.end());
  ghostscript(path, "pbmraw", args);
  std::string data = read_file(dir.file("page.pbm"));
  Raster image;
  image.dpi = dpi;
  // "P4", then width and height.
  std::size_t at = 2;
  int size[2] = {};
  // A missing or malformed file gives an image of width 0, on which black() is false everywhere.
  if (data.rfind("P4", 0) != 0 || !pnm_numbers(data, at, size, 2)) return image;
  image.width = size[0];
  image.height = size[1];
  image.bits.assign(data.begin() + static_cast<std::ptrdiff_t>(std::min(at, data.size())),
                    data.end());
  // black() checks only the dimensions before it indexes bits, so an image with too few samples is
  // given none.
  if (image.bits.size() < static_cast<std::size_t>((image.width + 7) / 8 * image.height))
    image.width = image.height = 0;
  return image;
}

std::vector<std::vector<double>> ink_boxes(const std::string &path) {
  Outcome outcome = ghostscript(path, "bbox");
  std::vector<std::vector<double>> boxes;
  const std::string key = "%%HiResBoundingBox: ";
  // The bbox device reports on standard error. The key matches only the fractional boxes, not the
  // whole-number "%%BoundingBox" lines, and ++at moves the search past the match just read.
  for (std::size_t at = 0; (at = outcome.err.find(key, at)) != std::string::npos; ++at) {
    std::istringstream numbers(outcome.err.substr(at + key.size()));
    std::vector<double> box(4);
    numbers >> box[0] >> box[1] >> box[2] >> box[3];
    boxes.push_back(box);
  }
  return boxes;
}

}  // namespace test

namespace test {

std::vector<int> Pixels::at(double x, double y) const {
  int column = static_cast<int>(x * dpi / 72), row = static_cast<int>((792 - y) * dpi / 72);
  if (column < 0 || row < 0 || column >= width || row >= height) return {};
  // Samples are interleaved and rows have no padding: with width 612 and 4 channels, column 2 of
  // row 1 starts at byte 2456.
  std::size_t start = (static_cast<std::size_t>(row) * width + column) * channels;
  // pixels() takes the dimensions from the header without comparing them with the data, so a short
  // file is caught here.
  if (start + channels > data.size()) return {};
  return std::vector<int>(data.begin() + start, data.begin() + start + channels);
}

Pixels pixels(const std::string &path, int dpi, bool cmyk, const std::vector<std::string> &extra) {
  TempDir dir;
  std::vector<std::string> args = {"-r" + std::to_string(dpi), "-dFirstPage=1", "-dLastPage=1",
                                   "-sOutputFile=" + dir.file("page.pnm")};
  args.insert(args.end(), extra.begin(), extra.end());
  ghostscript(path, cmyk ? "pamcmyk32" : "ppmraw", args);
  std::string data = read_file(dir.file("page.pnm"));
  Pixels image;
  image.dpi = dpi;
  image.channels = cmyk ? 4 : 3;
  std::size_t at = 0;
  if (cmyk) {
    // "P7", then lines "WIDTH n", "HEIGHT n", ... up to "ENDHDR".
    std::size_t end = data.find("ENDHDR\n");
    if (data.rfind("P7", 0) != 0 || end == std::string::npos) return image;
    std::istringstream header(data.substr(0, end));
    // The values of other keys are themselves read as keys and match nothing, so the order of the
    // header lines doesn't matter.
    for (std::string key; header >> key;) {
      if (key == "WIDTH") header >> image.width;
      if (key == "HEIGHT") header >> image.height;
    }
    // 7 is the length of "ENDHDR" and its newline.
    at = end + 7;
  } else {
    // "P6", then width, height and the largest value.
    at = 2;
    int values[3] = {};
    // The largest value is not kept, but it has to be read for at to reach the first sample.
    if (data.rfind("P6", 0) != 0 || !pnm_numbers(data, at, values, 3)) return image;
    image.width = values[0];
    image.height = values[1];
  }
  image.data.assign(data.begin() + static_cast<std::ptrdiff_t>(std::min(at, data.size())),
                    data.end());
  return image;
}

namespace {

// The sum over a little-endian or big-endian TIFF's strips of the bytes
// that are not 0, in an uncompressed 8-bit file.
long inked_bytes(const std::string &tiff) {
  // A TIFF header takes 8 bytes. A missing file arrives here as an empty string, so -1 means no
  // plate was read, unlike 0 for a plate with no ink.
  if (tiff.size() < 8) return -1;
  bool little = tiff[0] == 'I';
  // Reads an unsigned integer in the file's byte order: the bytes 01 02 give 0x0201 when
  // little-endian and 0x0102 when big-endian. Past the end it gives 0.
  auto get = [&](std::size_t at, int bytes) -> unsigned long {
    unsigned long v = 0;
    if (at + bytes > tiff.size()) return 0;
    for (int i = 0; i < bytes; ++i) {
      unsigned long b = static_cast<unsigned char>(tiff[at + (little ? i : bytes - 1 - i)]);
      v |= b << (8 * i);
    }
    return v;
  };
  unsigned long ifd = get(4, 4);
  unsigned long entries = get(ifd, 2);
  std::vector<unsigned long> offsets, counts;
  for (unsigned long e = 0; e < entries; ++e) {
    // The directory is a 2-byte count followed by 12-byte entries: tag, type, number of values,
    // then the values or their offset.
    std::size_t entry = ifd + 2 + 12 * e;
    unsigned long tag = get(entry, 2), type = get(entry + 2, 2), n = get(entry + 4, 4);
    int size = type == 3 ? 2 : 4;
    // Tag 273 lists where the strips start and 279 how many bytes each has; the two lists are
    // paired by index below.
    std::vector<unsigned long> *into = tag == 273 ? &offsets : tag == 279 ? &counts : nullptr;
    if (!into) continue;
    // Values that fit in 4 bytes stand in the entry itself: two 2-byte values do, while three are
    // stored at the offset given there.
    std::size_t values = n * size <= 4 ? entry + 8 : get(entry + 8, 4);
    for (unsigned long i = 0; i < n; ++i) into->push_back(get(values + i * size, size));
  }
  long inked = 0;
  for (std::size_t s = 0; s < offsets.size() && s < counts.size(); ++s)
    for (unsigned long i = 0; i < counts[s] && offsets[s] + i < tiff.size(); ++i)
      inked += tiff[offsets[s] + i] != 0;
  return inked;
}

}  // namespace

std::vector<std::pair<std::string, long>> separations(const std::string &path, int dpi) {
  TempDir dir;
  // Compression is turned off because inked_bytes counts the stored bytes as samples.
  ghostscript(path, "tiffsep",
              {"-r" + std::to_string(dpi), "-dFirstPage=1", "-dLastPage=1", "-sCompression=none",
               "-sOutputFile=" + dir.file("p.tif")});
  std::vector<std::pair<std::string, long>> plates;
  // The process colors come first in a fixed order, each present even when its file is not. Spot
  // colors follow in directory order, which is unspecified.
  for (const char *name : {"Cyan", "Magenta", "Yellow", "Black"})
    plates.emplace_back(name, inked_bytes(read_file(dir.file(std::string("p(") + name + ").tif"))));
  for (const auto &entry : std::filesystem::directory_iterator(dir.path())) {
    std::string file = entry.path().filename().string();
    if (file.rfind("p(", 0) != 0) continue;
    // Drops "p(" in front and ").tif" behind: "p(Gold).tif" has 11 characters, of which 4 are the
    // name.
    std::string name = file.substr(2, file.size() - 2 - 5);
    bool process = name == "Cyan" || name == "Magenta" || name == "Yellow" || name == "Black";
    if (!process) plates.emplace_back(name, inked_bytes(read_file(dir.file(file))));
  }
  return plates;
}

}  // namespace test
