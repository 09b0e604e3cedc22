// Highlighting through GNU Source-highlight's library: a module of its own,
// which the command loads only when it highlights, so that a plain run
// neither loads that library and those it needs nor keeps their memory.
#include "highlight.h"

#include "input.h"

#ifdef VELDRIS_PRINT_SOURCE_HIGHLIGHT
#include <srchilite/formatter.h>
#include <srchilite/formattermanager.h>
#include <srchilite/formatterparams.h>
#include <srchilite/instances.h>
#include <srchilite/langdefmanager.h>
#include <srchilite/langmap.h>
#include <srchilite/regexrulefactory.h>
#include <srchilite/settings.h>
#include <srchilite/sourcehighlighter.h>

#include <cstring>
#include <exception>
#include <mutex>
#include <utility>
#endif

#ifdef VELDRIS_PRINT_SOURCE_HIGHLIGHT

namespace print {

namespace {

// The library's elements as a printed page shows them, in black and
// white: what a reader looks for first in bold, comments in italic,
// literals in gray.
struct ElementStyle {
  const char *element;
  uint8_t style;
};
const ElementStyle kElements[] = {
    {"keyword", kBold},   {"type", kBold},         {"preproc", kBold},
    {"classname", kBold}, {"label", kBold},        {"function", kPlain},
    {"comment", kItalic}, {"todo", kBold | kItalic}, {"string", kGray},
    {"regexp", kGray},    {"specialchar", kGray},  {"number", kPlain},
    {"oldfile", kBold},   {"newfile", kBold},      {"difflines", kItalic},
    {"date", kBold},      {"time", kBold},         {"file", kBold},
    {"url", kUnderline},  {"bold", kBold},         {"italics", kItalic},
    {"underline", kUnderline}, {"error", kBold},   {"warning", kItalic},
};

// Marks the bytes of each piece the library hands it with one style.
class StyleFormatter : public srchilite::Formatter {
 public:
  StyleFormatter(uint8_t style, std::vector<uint8_t> *&styles) : style_(style), styles_(styles) {}
  void format(const std::string &s, const srchilite::FormatterParams *params) override {
    if (!style_ || !params || params->start < 0) return;
    size_t start = static_cast<size_t>(params->start);
    size_t end = std::min(start + s.size(), styles_->size());
    if (start < end) std::memset(styles_->data() + start, style_, end - start);
  }

 private:
  uint8_t style_;
  std::vector<uint8_t> *&styles_;
};

// Reading a language's definitions goes through the library's parser,
// which only one thread at a time may use.
std::mutex &reading() {
  static std::mutex parser;
  return parser;
}

// A reading of definitions of one's own: its states are used by one
// thread only.
struct Definitions {
  srchilite::RegexRuleFactory factory;
  srchilite::LangDefManager manager{&factory};
};

// The lexer's state and the states it will return to.
class Where : public Highlighter::Position {
 public:
  Where(srchilite::HighlightStatePtr state, const srchilite::HighlightStateStack &stack)
      : state(std::move(state)), stack(stack) {}
  srchilite::HighlightStatePtr state;
  srchilite::HighlightStateStack stack;
};

class SourceHighlight : public Highlighter {
 public:
  SourceHighlight(std::string directory, std::string file, std::unique_ptr<Definitions> own,
                  srchilite::HighlightStatePtr state)
      : directory_(std::move(directory)),
        file_(std::move(file)),
        own_(std::move(own)),
        highlighter_(state),
        formatters_(srchilite::FormatterPtr(new StyleFormatter(kPlain, styles_))) {
    for (const ElementStyle &e : kElements)
      formatters_.addFormatter(e.element,
                               srchilite::FormatterPtr(new StyleFormatter(e.style, styles_)));
    highlighter_.setFormatterManager(&formatters_);
    // Each piece at once, with its place in the line.
    highlighter_.setOptimize(false);
    highlighter_.setFormatterParams(&params_);
  }

  void line(const std::string &text, std::vector<uint8_t> &styles) override {
    styles.assign(text.size(), kPlain);
    styles_ = &styles;
    try {
      highlighter_.highlightParagraph(text);
    } catch (const std::exception &) {
      // A line the language's rules cannot take prints plain.
      styles.assign(text.size(), kPlain);
    }
  }

  std::unique_ptr<Position> position() override {
    const srchilite::HighlightStateStackPtr &stack = highlighter_.getStateStack();
    if (highlighter_.getCurrentState() == highlighter_.getMainState() && stack->empty())
      return nullptr;
    return std::make_unique<Where>(highlighter_.getCurrentState(), *stack);
  }

  void resume(const Position *position) override {
    if (!position) {
      highlighter_.setCurrentState(highlighter_.getMainState());
      highlighter_.clearStateStack();
      return;
    }
    const Where &where = static_cast<const Where &>(*position);
    highlighter_.setCurrentState(where.state);
    highlighter_.setStateStack(
        srchilite::HighlightStateStackPtr(new srchilite::HighlightStateStack(where.stack)));
  }

  const std::string &kind() const override { return file_; }

  std::unique_ptr<Highlighter> another() const override {
    try {
      auto own = std::make_unique<Definitions>();
      srchilite::HighlightStatePtr state;
      {
        std::lock_guard<std::mutex> lock(reading());
        state = own->manager.getHighlightState(directory_, file_);
      }
      return std::make_unique<SourceHighlight>(directory_, file_, std::move(own), state);
    } catch (const std::exception &) {
      return nullptr;
    }
  }

 private:
  std::string directory_, file_;     // where the definitions were read from
  std::unique_ptr<Definitions> own_;  // null when they are the program's
  std::vector<uint8_t> *styles_ = nullptr;
  srchilite::SourceHighlighter highlighter_;
  srchilite::FormatterManager formatters_;
  srchilite::FormatterParams params_;
};

// The rule factory and the definitions read stay for the program's life:
// every file of a language shares them.
srchilite::LangDefManager &definitions() {
  static srchilite::RegexRuleFactory factory;
  static srchilite::LangDefManager manager(&factory);
  return manager;
}

}  // namespace

}  // namespace print

// The module's one entry, which the command finds by name.
extern "C" __attribute__((visibility("default"))) print::Highlighter *
veldris_print_highlighter(const std::string &file_name, const std::string &language,
                          std::string &why) {
  using namespace print;
  try {
    srchilite::LangMap *map = srchilite::Instances::getLangMap();
    map->open();
    std::string definition = language.empty() ? map->getMappedFileNameFromFileName(file_name)
                                              : map->getMappedFileName(language);
    if (definition.empty()) {
      if (!language.empty()) why = "no highlighting known for language '" + language + "'";
      return nullptr;
    }
    std::string directory = srchilite::Settings::retrieveDataDir();
    srchilite::HighlightStatePtr state;
    {
      std::lock_guard<std::mutex> lock(reading());
      state = definitions().getHighlightState(directory, definition);
    }
    return new SourceHighlight(directory, definition, nullptr, state);
  } catch (const std::exception &error) {
    why = std::string("highlighting: ") + error.what();
    return nullptr;
  }
}

#endif
