#include "capture.h"

namespace test {

std::string captured;
std::vector<std::string> writes;

int capture_writer(const char *text) {
  captured += text;
  writes.emplace_back(text);
  return 0;
}

std::vector<std::string> split_lines(const std::string &text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

void reset_library() {
  if (ps_state.is_open) {
    ps_set_writer(capture_writer);
    ps_end(0);
  }
  ps_set_writer(nullptr);
  ps_set_sink(nullptr, nullptr);
  ps_state.header_bbox_set = 0;
  ps_set_output(nullptr);
  ps_set_precision(3);
  ps_set_text_bytes(0);
  ps_set_printer_safe(0);
  ps_set_language_level(2);
  ps_set_tiling_patterns(0);
  ps_lp_set_compact(0);
  ps_reset_modes();
  ps_state.structured = 0;
  ps_state.eps_mode = 0;
  ps_error = PS_OK;
  captured.clear();
  writes.clear();
}

Document::Document(int structured) {
  reset_library();
  ps_set_writer(capture_writer);
  ps_init(1, structured, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  captured.clear();
  writes.clear();
}

Document::~Document() { reset_library(); }

std::string Document::take() {
  std::string text = captured;
  captured.clear();
  writes.clear();
  return text;
}

}  // namespace test
