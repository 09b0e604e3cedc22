// veldris-print: prints text files as a PostScript or PDF document.
#include <getopt.h>
#include <sys/stat.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fallback.h"
#include "header.h"
#include "highlight.h"
#include "input.h"
#include "layout.h"
#include "output.h"
#include "paper.h"
#include "progress.h"
#include "veldris.h"

using namespace print;

namespace {

const char kUsage[] =
    "Usage: veldris-print [OPTION]... [FILE]...\n"
    "Print text files as a PostScript document (or a PDF), each file on pages\n"
    "of its own with a header of its name, time and page number.  With no FILE,\n"
    "or when FILE is -, standard input is read.\n"
    "\n"
    "Output:\n"
    "  -o, --output=FILE      write to FILE; a name ending in .pdf gives a PDF\n"
    "  -P, --printer=NAME     send to printer NAME (- for the default printer)\n"
    "                         (without either, standard output, unless it is a terminal)\n"
    "Layout:\n"
    "  -f, --font=FAMILY      Courier (the default), Helvetica, Times, ...\n"
    "  -s, --size=POINTS      font size (10)\n"
    "  -C, --columns=N        N columns on a page (1)\n"
    "  -r, --landscape        turn the page; -R, --portrait (the default)\n"
    "  -U, --nup=N            N pages (2 or 4) on each sheet, made smaller\n"
    "  -n, --line-numbers     number the lines\n"
    "  -B, --no-header        no header\n"
    "      --footer           a footer of the name and page number\n"
    "  -t, --tab-width=N      tab stops every N columns (8)\n"
    "      --truncate         cut long lines (with a mark) instead of wrapping them\n"
    "      --margins=L,R,T,B  margins in points (36 each)\n"
    "      --paper=NAME       a4, letter, legal, a3, a5, ... (else the system's paper)\n"
    "      --pages=FIRST-LAST print only these pages of each file\n"
    "      --force            print files that look binary too\n"
    "  -E, --highlight[=LANG] keywords bold, comments italic, strings gray, in the\n"
    "                         language of LANG or of each file's name\n"
    "  -h, --help             show this text and exit\n"
    "\n"
    "The exit status is 0 when every file was printed, 1 when a file could not\n"
    "be read or was skipped, or the output failed, 2 for a wrong option.\n";

[[noreturn]] void usage_error(const std::string &message) {
  std::fprintf(stderr, "veldris-print: %s\nTry 'veldris-print --help'.\n", message.c_str());
  std::exit(2);
}

double positive(const char *text, const char *what) {
  char *end = nullptr;
  double value = std::strtod(text, &end);
  if (end == text || *end || !(value > 0) || value > 10000)
    usage_error(std::string("invalid ") + what + ": '" + text + "'");
  return value;
}

int whole(const char *text, const char *what, int least, int most) {
  char *end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end || value < least || value > most)
    usage_error(std::string("invalid ") + what + ": '" + text + "'");
  return static_cast<int>(value);
}

void margins(const char *text, Settings &s) {
  double value[4];
  const char *at = text;
  for (int i = 0; i < 4; ++i) {
    char *end = nullptr;
    value[i] = std::strtod(at, &end);
    if (end == at || !(value[i] >= 0) || value[i] > 1000 || (i < 3 && *end != ',') ||
        (i == 3 && *end))
      usage_error(std::string("invalid margins: '") + text + "'");
    at = end + 1;
  }
  s.margin_left = value[0], s.margin_right = value[1], s.margin_top = value[2],
  s.margin_bottom = value[3];
}

void pages(const char *text, Settings &s) {
  std::string range(text);
  size_t dash = range.find('-');
  std::string first = range.substr(0, dash);
  std::string last = dash == std::string::npos ? first : range.substr(dash + 1);
  s.first_page = first.empty() ? 1 : whole(first.c_str(), "page range", 1, 1 << 30);
  s.last_page = last.empty() ? 0 : whole(last.c_str(), "page range", s.first_page, 1 << 30);
}

std::string local_time(std::time_t when) {
  char text[64] = "";
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", std::localtime(&when));
  return text;
}

// Input that cannot be read twice (standard input, a pipe, a terminal) as a
// temporary file that can: the first pass counts the pages.
FILE *spool(FILE *input) {
  FILE *spool = std::tmpfile();
  if (!spool) return nullptr;
  static char block[64 * 1024];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, input)) > 0)
    if (std::fwrite(block, 1, got, spool) != got) {
      std::fclose(spool);
      return nullptr;
    }
  if (std::ferror(input)) {
    std::fclose(spool);
    return nullptr;
  }
  std::rewind(spool);
  return spool;
}

// A named file as it can be read twice: a regular file as it is, any other
// (a pipe named as /dev/fd/N, a FIFO, a device) spooled.  Null, with
// errno, when it cannot be opened or spooled.
FILE *open_input(const std::string &path, bool &regular, struct stat &info) {
  FILE *file = std::fopen(path.c_str(), "rb");
  if (!file) return nullptr;
  regular = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
  if (regular) return file;
  FILE *copy = spool(file);
  int error = errno;
  std::fclose(file);
  errno = error;
  return copy;
}

// A second handle on an open file, reading from its start on its own: the
// same file whatever its name has become, a spooled one too.  Null when the
// system gives none.
FILE *reopened(FILE *file) {
  char name[32];
  std::snprintf(name, sizeof name, "/proc/self/fd/%d", fileno(file));
  return std::fopen(name, "rb");
}

}  // namespace

int main(int argc, char **argv) {
  // The user's locale for the paper, the times and the messages; numbers
  // of the options are read with a point whatever the locale.
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  // A closed pipe on standard output is a write error to report, not a
  // signal that ends the program without a word.
  std::signal(SIGPIPE, SIG_IGN);
#ifdef M_ARENA_MAX
  // One heap for the program's threads: the lexing threads of a
  // highlighted run allocate and free at every token, glibc frees in a
  // thread's own heap at a higher cost with one of them, and one heap is
  // no slower with eight and holds less memory.
  mallopt(M_ARENA_MAX, 1);
#endif

  Settings settings;
  Target target;
  std::string paper_name;
  bool highlighting = false;
  std::string language;
  enum { kFooter = 256, kTruncate, kMargins, kPaper, kPages, kForce, kHighlight };
  static const option options[] = {
      {"output", required_argument, nullptr, 'o'},  {"printer", required_argument, nullptr, 'P'},
      {"font", required_argument, nullptr, 'f'},    {"size", required_argument, nullptr, 's'},
      {"columns", required_argument, nullptr, 'C'}, {"landscape", no_argument, nullptr, 'r'},
      {"portrait", no_argument, nullptr, 'R'},      {"nup", required_argument, nullptr, 'U'},      {"line-numbers", no_argument, nullptr, 'n'},
      {"no-header", no_argument, nullptr, 'B'},     {"footer", no_argument, nullptr, kFooter},
      {"tab-width", required_argument, nullptr, 't'},
      {"truncate", no_argument, nullptr, kTruncate},
      {"margins", required_argument, nullptr, kMargins},
      {"paper", required_argument, nullptr, kPaper},
      {"pages", required_argument, nullptr, kPages},
      {"force", no_argument, nullptr, kForce},      {"help", no_argument, nullptr, 'h'},
      {"highlight", optional_argument, nullptr, kHighlight},
      {nullptr, 0, nullptr, 0}};
  int option;
  while ((option = getopt_long(argc, argv, "o:P:f:s:C:rRU:nBt:hE", options, nullptr)) != -1) {
    switch (option) {
      case 'o':
        target.kind = std::strcmp(optarg, "-") ? Target::kFile : Target::kStandardOutput;
        target.name = optarg;
        break;
      case 'P':
        target.kind = Target::kPrinter;
        target.name = std::strcmp(optarg, "-") ? optarg : "";
        break;
      case 'f':
        if (!*optarg || std::strpbrk(optarg, " ()<>[]{}/%") )
          usage_error(std::string("invalid font: '") + optarg + "'");
        settings.font = optarg;
        break;
      case 's': settings.size = positive(optarg, "size"); break;
      case 'C': settings.columns = whole(optarg, "columns", 1, 16); break;
      case 'r': settings.landscape = true; break;
      case 'R': settings.landscape = false; break;
      case 'U':
        settings.nup = whole(optarg, "pages on a sheet", 1, 4);
        if (settings.nup == 3) usage_error("invalid pages on a sheet: '3' (1, 2 or 4)");
        break;
      case 'n': settings.line_numbers = true; break;
      case 'B': settings.header = false; break;
      case kFooter: settings.footer = true; break;
      case 't': settings.tab_width = whole(optarg, "tab width", 1, 64); break;
      case kTruncate: settings.wrap = false; break;
      case kMargins: margins(optarg, settings); break;
      case kPaper: paper_name = optarg; break;
      case kPages: pages(optarg, settings); break;
      case kForce: settings.force_binary = true; break;
      case 'E': highlighting = true; break;
      case kHighlight:
        highlighting = true;
        language = optarg ? optarg : "";
        break;
      case 'h': std::fputs(kUsage, stdout); return 0;
      default: std::fprintf(stderr, "Try 'veldris-print --help'.\n"); return 2;
    }
  }
  settings.highlighting = highlighting;
  Paper paper;
  if (!paper_name.empty()) {
    if (!paper_by_name(paper_name, paper)) usage_error("unknown paper: '" + paper_name + "'");
  } else {
    paper = system_paper();
  }
  settings.paper_width = paper.width;
  settings.paper_height = paper.height;

  std::vector<std::string> files(argv + optind, argv + argc);
  if (files.empty()) files.push_back("-");
  if (target.kind == Target::kStandardOutput && isatty(fileno(stdout))) {
    std::fprintf(stderr,
                 "veldris-print: standard output is a terminal: name a file with -o or a "
                 "printer with -P\n");
    return 2;
  }

  int status = 0;
  bool open = false;
  Progress progress;
  std::string said;  // the latest highlighting message, told once
  // The highlighters the lexing of the files before made beside their own,
  // of one language's definitions, for the next file of that language.
  LinesAhead::Spare spare;
  std::string title = files.size() == 1 && files[0] != "-" ? files[0] : "veldris-print";
  // The font for the characters the standard fonts lack, for all files.
  Fallback &fallback = fallback_for(faces_of(settings.font).regular);
  for (const std::string &path : files) {
    bool standard_input = path == "-";
    Job job;
    job.name = standard_input ? "(standard input)" : printable(path);
    struct stat info {};
    bool regular = false;
    FILE *file = standard_input ? spool(stdin) : open_input(path, regular, info);
    if (!file) {
      std::fprintf(stderr, "veldris-print: %s: %s\n", job.name.c_str(), std::strerror(errno));
      status = 1;
      continue;
    }
    // A file's own time; what is not a file, read as it comes, is of now.
    std::time_t when = regular ? info.st_mtime : std::time(nullptr);
    job.time = local_time(when);
    job.header_texts = header_texts(job);
    if (!settings.force_binary && looks_binary(file)) {
      std::fprintf(stderr, "veldris-print: %s: binary file skipped (--force prints it)\n",
                   job.name.c_str());
      std::fclose(file);
      status = 1;
      continue;
    }
    std::unique_ptr<Highlighter> highlighter;
    if (highlighting) {
      std::string why;
      highlighter = highlighter_for(standard_input ? "" : path, language, why);
      if (!why.empty() && why != said) std::fprintf(stderr, "veldris-print: %s\n", why.c_str());
      said = why;
      if (highlighter && !spare.empty() && spare.front()->kind() != highlighter->kind())
        spare.clear();
    }
    // A highlighted file's lexing starts at once, on threads of its own, and
    // the pages are counted meanwhile through a second handle on the file.
    FILE *counted = highlighter ? reopened(file) : nullptr;
    Reader reader(file, settings.tab_width, highlighter != nullptr);
    // Lines of characters the standard fonts have are known as the reader
    // reads them: only the others are looked at again for the fallback.
    reader.flag(fallback.flags());
    std::optional<LinesAhead> ahead;
    if (counted) ahead.emplace(reader, *highlighter, spare);
    Reader counting(counted ? counted : file, settings.tab_width, false);
    counting.flag(fallback.flags());
    job.pages = lay_out(counting, settings, job, false);
    if (counted)
      std::fclose(counted);
    else
      std::rewind(file);
    if (counting.failed()) {
      std::fprintf(stderr, "veldris-print: %s: %s\n", job.name.c_str(),
                   std::strerror(errno ? errno : EIO));
      ahead.reset();
      std::fclose(file);
      status = 1;
      continue;
    }
    if (!open) {
      if (!(open = open_document(target, settings, title))) {
        ahead.reset();
        std::fclose(file);
        return 1;
      }
      // The characters of the first file that the fallback font shows,
      // met while its pages were counted: their glyphs go in the
      // document's set-up once, not in a subset on every page.
      if (!fallback.taken().empty() && fallback.font()) {
        select_font(fallback.serve(fallback.face()), settings.size);
        ps_declare_text(fallback.declared().c_str());
      }
      fallback.stop_noting();
    }
    if (highlighter && !ahead) ahead.emplace(reader, *highlighter, spare);
    progress.file_begun();
    int written = ahead ? lay_out(*ahead, settings, job, &progress)
                        : lay_out(reader, settings, job, true, &progress);
    ahead.reset();
    progress.file_done(reader.consumed());
    std::fclose(file);
    if (written < 0 || output_failed()) break;
  }
  if (open && !close_document(target)) status = 1;
  return status;
}
