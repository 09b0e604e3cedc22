// GNU Source-highlight's lexer alone on a file, with formatters that do
// nothing: what highlighting a file costs before anything is printed, the
// measure veldris-print's highlighted run is held to (bench/print-peers).
// Set up as veldris-print's highlighting module sets it up.
//
//   veldris-lexer-alone FILE [LANGUAGE]     (default: the file name's)
#include <srchilite/formatter.h>
#include <srchilite/formattermanager.h>
#include <srchilite/formatterparams.h>
#include <srchilite/instances.h>
#include <srchilite/langdefmanager.h>
#include <srchilite/langmap.h>
#include <srchilite/regexrulefactory.h>
#include <srchilite/settings.h>
#include <srchilite/sourcehighlighter.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

namespace {

class Nothing : public srchilite::Formatter {
 public:
  void format(const std::string &, const srchilite::FormatterParams *) override {}
};

// The elements veldris-print gives a style of their own.
const char *const kElements[] = {
    "keyword",  "type",    "preproc", "classname", "label",     "function", "comment",
    "todo",     "string",  "regexp",  "specialchar", "number",  "oldfile",  "newfile",
    "difflines", "date",   "time",    "file",      "url",       "bold",     "italics",
    "underline", "error",  "warning"};

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: veldris-lexer-alone FILE [LANGUAGE]\n");
    return 2;
  }
  try {
    auto start = std::chrono::steady_clock::now();
    srchilite::LangMap *map = srchilite::Instances::getLangMap();
    map->open();
    std::string definition =
        argc > 2 ? map->getMappedFileName(argv[2]) : map->getMappedFileNameFromFileName(argv[1]);
    if (definition.empty()) definition = "c.lang";
    srchilite::RegexRuleFactory factory;
    srchilite::LangDefManager manager(&factory);
    srchilite::SourceHighlighter highlighter(
        manager.getHighlightState(srchilite::Settings::retrieveDataDir(), definition));
    srchilite::FormatterManager formatters(srchilite::FormatterPtr(new Nothing));
    for (const char *element : kElements)
      formatters.addFormatter(element, srchilite::FormatterPtr(new Nothing));
    srchilite::FormatterParams params;
    highlighter.setFormatterManager(&formatters);
    highlighter.setOptimize(false);
    highlighter.setFormatterParams(&params);
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "veldris-lexer-alone: cannot read %s\n", argv[1]);
      return 1;
    }
    std::string line;
    long lines = 0;
    while (std::getline(in, line)) {
      try {
        highlighter.highlightParagraph(line);
      } catch (const std::exception &) {
      }
      ++lines;
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%ld lines lexed in %.3f s\n", lines, seconds);
  } catch (const std::exception &error) {
    std::fprintf(stderr, "veldris-lexer-alone: %s\n", error.what());
    return 1;
  }
  return 0;
}
