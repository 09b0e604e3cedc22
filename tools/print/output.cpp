// Opening and ending the document on its target.
#include "output.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "header.h"
#include "veldris.h"

namespace print {

namespace {

int standard_output_error = 0;

int to_standard_output(void *, const char *data, size_t length) {
  if (standard_output_error) return 0;
  if (std::fwrite(data, 1, length, stdout) == length) return 1;
  standard_output_error = errno ? errno : EIO;
  return 0;
}

// A file name the library would take for a printer ("prn", "prn:NAME") is
// made a path, so that -o always names a file.
std::string file_name(const std::string &name) {
  std::string head = name.substr(0, 4);
  for (char &c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (head == "prn" || head == "prn:") return "./" + name;
  return name;
}

std::string number(double value) {
  // Paper sizes are whole points.
  return std::to_string(static_cast<long>(value + 0.5));
}

}  // namespace

bool open_document(const Target &target, const Settings &settings, const std::string &title) {
  bool callback_only = target.kind == Target::kStandardOutput;
  if (callback_only) {
    ps_set_sink(to_standard_output, nullptr);
  } else {
    std::string name = target.kind == Target::kPrinter
                           ? (target.name.empty() ? "prn" : "prn:" + target.name)
                           : file_name(target.name);
    if (!ps_set_output(name.c_str())) {
      std::fprintf(stderr, "veldris-print: out of memory\n");
      return false;
    }
  }
  // The sheet the document is made for: in its comments for spoolers and
  // page tools, and asked of the device, so that a PDF gets it too.
  std::string w = number(settings.paper_width), h = number(settings.paper_height);
  std::string media = "%%DocumentMedia: Plain " + w + " " + h + " 0 () ()";
  // With the procedures that draw the marks of long lines (see layout.cpp):
  // "x3 y3 x2 y2 x1 y1 vhook" and "x2 y2 x1 y1 vbar", the path from the
  // point on top; and the page header's (see header.cpp).
  std::string sheet = "<< /PageSize [ " + w + " " + h + " ] >> setpagedevice\n"
                      "/vhook {np m lto lto sk} bind def\n/vbar {np m lto sk} bind def";
  std::string header = header_procedure(settings);
  if (!header.empty()) sheet += "\n" + header;
  char date[64] = "";
  std::time_t now = std::time(nullptr);
  std::strftime(date, sizeof date, "%a %b %d %H:%M:%S %Y", std::localtime(&now));
  if (!ps_init(callback_only, 1, title.c_str(), "veldris-print", date, nullptr, media.c_str(),
               sheet.c_str(), 0)) {
    if (target.kind == Target::kPrinter)
      std::fprintf(stderr, "veldris-print: cannot send to printer %s\n",
                   target.name.empty() ? "(default)" : target.name.c_str());
    else
      std::fprintf(stderr, "veldris-print: cannot write %s: %s\n", target.name.c_str(),
                   std::strerror(errno));
    return false;
  }
  ps_set_bbox(0, 0, settings.paper_width, settings.paper_height);
  // The lines are the line printer's compact ones, their procedures
  // defined once for every page.
  ps_lp_set_compact(1);
  return true;
}

bool output_failed() { return ps_error == PS_ERR_WRITE || standard_output_error != 0; }

bool close_document(const Target &target) {
  ps_end(0);
  bool failed = ps_error == PS_ERR_WRITE;
  if (target.kind == Target::kStandardOutput) {
    ps_set_sink(nullptr, nullptr);
    if (std::fflush(stdout) != 0 && !standard_output_error) standard_output_error = errno;
    if (standard_output_error) {
      std::fprintf(stderr, "veldris-print: standard output: %s\n",
                   std::strerror(standard_output_error));
      return false;
    }
  }
  if (failed) {
    std::fprintf(stderr, "veldris-print: %s could not be written whole\n",
                 target.kind == Target::kPrinter ? "the print job" : target.name.c_str());
    return false;
  }
  return true;
}

}  // namespace print
