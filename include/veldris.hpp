// VELDRIS for C++: a document object over the C calls of veldris.h.
//
//   veldris::document doc("report.pdf", {"Orders by region"}, veldris::errors::exceptions);
//   doc.font("Helvetica", 24);
//   doc.text(306, 720, 'c', title);              // std::string_view texts
//   doc.polyline(points, true);                  // any contiguous range of ps_point
//   doc.call(ps_setlinewidth, 2.0);              // every other call of veldris.h
//   // the destructor ends the document, also when an exception unwinds
//
// Header-only; needs C++17.  The library keeps one document at a time in
// each thread, so one document object is open at a time in a thread too:
// opening another there ends it.  An object belongs to the thread that made
// it, since its document is that thread's state: using or destroying it on
// another thread is an error of the program, which debug builds (without
// NDEBUG) stop at with an assertion.
// Failures are in the error word (last_error(), which is ps_error); with
// errors::exceptions the wrapper throws veldris::error for them instead.
// The library itself never throws.
#ifndef VELDRIS_HPP
#define VELDRIS_HPP

#include <cassert>
#include <climits>
#include <cstddef>
#include <exception>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>

#include "veldris.h"

namespace veldris {

// A failure the library reported in its error word, thrown by the wrapper
// of a document opened with errors::exceptions.
class error : public std::runtime_error {
 public:
  explicit error(int code) : std::runtime_error(describe(code)), code_(code) {}
  // PS_ERR_ARGUMENT, PS_ERR_SAME_ORIENTATION, PS_ERR_WRITE or PS_ERR_NOT_OPEN.
  int code() const noexcept { return code_; }

  static const char *describe(int code) noexcept {
    switch (code) {
      case PS_OK: return "veldris: no error";
      case PS_ERR_ARGUMENT: return "veldris: an argument outside its allowed set";
      case PS_ERR_SAME_ORIENTATION: return "veldris: the page already has that orientation";
      case PS_ERR_WRITE: return "veldris: the output refused a write";
      case PS_ERR_NOT_OPEN: return "veldris: no document is open";
      default: return "veldris: unknown error";
    }
  }

 private:
  int code_;
};

// How a document object reports the library's failures.
enum class errors {
  word,        // in the error word only (last_error())
  exceptions,  // also as veldris::error, thrown after the failed call
};

// The bounding box of a figure, in points.
struct box {
  double llx, lly, urx, ury;
};

// What ps_init writes into the document's header.  Empty texts are left
// out.
struct document_info {
  std::string_view title = "VELDRIS Document";
  std::string_view creator = "VELDRIS";
  std::string_view creation_date = {};
  std::string_view printed_for = {};
  std::string_view extra_comments = {};     // complete comment lines
  std::string_view extra_definitions = {};  // written after the prolog
  bool structured = true;                   // header, page fonts, trailer
  bool eps = false;                         // an encapsulated figure
  const box *header_box = nullptr;          // the box in the header (ps_set_header_bbox)
};

namespace detail {

template <class Sink>
constexpr bool is_sink =
    std::is_invocable_r_v<bool, std::decay_t<Sink> &, std::string_view> &&
    !std::is_convertible_v<Sink, std::string_view>;

template <class Points>
using point_pointer = decltype(std::data(std::declval<const Points &>()));

template <class Points, class = void>
constexpr bool is_points = false;
template <class Points>
constexpr bool is_points<Points, std::void_t<point_pointer<Points>,
                                             decltype(std::size(std::declval<const Points &>()))>> =
    std::is_convertible_v<point_pointer<Points>, const ps_point *>;

}  // namespace detail

class document {
 public:
  // Opens the document on an output name: a file, "prn", "prn:NAME" or a
  // name ending in ".pdf" (see ps_set_output).  The name stays the output
  // name of later documents, as ps_set_output has it.
  explicit document(std::string_view output, const document_info &info = {},
                    errors report = errors::word)
      : report_(report) {
    if (has_nul(output)) {
      refuse();
      return;
    }
    std::string name(output);
    if (!ps_set_output(name.c_str())) {
      fail_to_open();
      return;
    }
    open(false, info);
  }

  // Opens the document on a sink: a callable that takes each block of the
  // document as a std::string_view and returns true when it took it.  An
  // exception it throws refuses the block; a document opened with
  // errors::exceptions throws it again after the call that wrote the block.
  template <class Sink, class = std::enable_if_t<detail::is_sink<Sink>>>
  explicit document(Sink &&sink, const document_info &info = {}, errors report = errors::word)
      : report_(report),
        sink_(std::make_unique<holder<std::decay_t<Sink>>>(std::forward<Sink>(sink))) {
    open(true, info);
  }

  // Ends the document when it is still open, as ps_end(1) does; failures
  // go to the error word only.
  ~document() {
    on_its_thread();
    if (open_) finish();
  }

  // The sink's context is this object: it is neither copied nor moved.
  document(const document &) = delete;
  document &operator=(const document &) = delete;

  // Ends the document: the last page, the trailer, the output closed.
  void end() {
    on_its_thread();
    if (!open_) return;
    finish();
    check();
  }

  bool is_open() const noexcept {
    on_its_thread();
    return open_ && ps_state.is_open == 1;
  }
  // The error word after the latest call through this object.
  int last_error() const noexcept {
    on_its_thread();
    return ps_error;
  }

  // Any call of veldris.h, reported as this object reports: the error word
  // is cleared before it, so that it tells of this call alone.
  template <class Function, class... Args>
  auto call(Function function, Args &&...args) {
    on_its_thread();
    ps_error = PS_OK;
    if constexpr (std::is_void_v<decltype(function(std::forward<Args>(args)...))>) {
      function(std::forward<Args>(args)...);
      check();
    } else {
      auto result = function(std::forward<Args>(args)...);
      check();
      return result;
    }
  }

  // --- Texts ---------------------------------------------------------------
  // A text with a NUL byte inside cannot reach the C calls whole: it is
  // refused with PS_ERR_ARGUMENT, and nothing is written.

  void font(std::string_view name, double size, double height = 0) {
    if (const char *n = terminated(name, first_)) call(ps_font, n, size, height);
  }
  int text(double x, double y, int align, std::string_view text) {
    const char *t = terminated(text, first_);
    return t ? call(ps_text, x, y, align, t) : 0;
  }
  int text_fit(double x, double y, int align, double width, std::string_view text) {
    const char *t = terminated(text, first_);
    return t ? call(ps_text_fit, x, y, align, width, t) : 0;
  }
  int text_rot(double x, double y, int align, double angle, std::string_view text) {
    const char *t = terminated(text, first_);
    return t ? call(ps_text_rot, x, y, align, angle, t) : 0;
  }
  int text_rotfit(double x, double y, int align, double width, double angle,
                  std::string_view text) {
    const char *t = terminated(text, first_);
    return t ? call(ps_text_rotfit, x, y, align, width, angle, t) : 0;
  }
  void paragraph(std::string_view font, double size, double height, double x, double y,
                 double leading, double right, int alignment, std::string_view text) {
    const char *f = terminated(font, first_);
    const char *t = f ? terminated(text, second_) : nullptr;
    if (t) call(ps_paragraph, f, size, height, x, y, leading, right, alignment, t);
  }
  int show(std::string_view text) {
    const char *t = terminated(text, first_);
    return t ? call(ps_show, t) : 0;
  }
  void page_comment(std::string_view label = {}) {
    const char *l = terminated(label, first_);
    if (l) call(ps_page_comment, label.empty() ? nullptr : l);
  }
  void dsc_comment(std::string_view keyword, std::string_view value) {
    const char *k = terminated(keyword, first_);
    const char *v = k ? terminated(value, second_) : nullptr;
    if (v) call(ps_dsc_comment, k, v);
  }
  int emit(std::string_view text) {
    const char *t = terminated(text, first_);
    return t ? call(ps_emit, t) : 0;
  }
  int emit_line(std::string_view text) {
    const char *t = terminated(text, first_);
    return t ? call(ps_emit_line, t) : 0;
  }
  void emit_string(std::string_view text) {
    if (const char *t = terminated(text, first_)) call(ps_emit_string, t);
  }
  void lp_print(int align, std::string_view text) {
    if (const char *t = terminated(text, first_)) call(ps_lp_print, align, t);
  }

  // --- Points ----------------------------------------------------------------
  // Any contiguous range of ps_point: an array, std::vector, std::array,
  // std::span, a braced list.

  template <class Points, class = std::enable_if_t<detail::is_points<Points>>>
  void polyline(const Points &points, bool closed = false) {
    with_points(points, [&](int n, const ps_point *p) { call(ps_polyline, n, p, closed); });
  }
  void polyline(std::initializer_list<ps_point> points, bool closed = false) {
    polyline<std::initializer_list<ps_point>>(points, closed);
  }
  template <class Points, class = std::enable_if_t<detail::is_points<Points>>>
  void rpolyline(const Points &points, bool closed = false) {
    with_points(points, [&](int n, const ps_point *p) { call(ps_rpolyline, n, p, closed); });
  }
  void rpolyline(std::initializer_list<ps_point> points, bool closed = false) {
    rpolyline<std::initializer_list<ps_point>>(points, closed);
  }
  template <class Points, class = std::enable_if_t<detail::is_points<Points>>>
  void bezier(double x0, double y0, const Points &points, bool closed = false) {
    with_points(points,
                [&](int n, const ps_point *p) { call(ps_bezier, x0, y0, n, p, closed); });
  }
  void bezier(double x0, double y0, std::initializer_list<ps_point> points, bool closed = false) {
    bezier<std::initializer_list<ps_point>>(x0, y0, points, closed);
  }
  template <class Points, class = std::enable_if_t<detail::is_points<Points>>>
  void clip_polygon(const Points &points) {
    with_points(points, [&](int n, const ps_point *p) { call(ps_clip_polygon, n, p); });
  }
  void clip_polygon(std::initializer_list<ps_point> points) {
    clip_polygon<std::initializer_list<ps_point>>(points);
  }

  // --- The usual calls, by their C names without the prefix ----------------

  void line(double x1, double y1, double x2, double y2) { call(ps_line, x1, y1, x2, y2); }
  void rectangle(double x1, double y1, double x2, double y2) {
    call(ps_rectangle, x1, y1, x2, y2);
  }
  void filled_rectangle(double x1, double y1, double x2, double y2) {
    call(ps_filled_rectangle, x1, y1, x2, y2);
  }
  void arc(double x, double y, double a1, double a2, double r) { call(ps_arc, x, y, a1, a2, r); }
  int setgray(double g) { return call(ps_setgray, g); }
  int setlinewidth(double w) { return call(ps_setlinewidth, w); }
  void set_fill(int mode) { call(ps_set_fill, mode); }
  void set_pattern(int n) { call(ps_set_pattern, n); }
  int end_page() { return call(ps_end_page); }

 private:
  struct sink_base {
    virtual ~sink_base() = default;
    virtual bool take(std::string_view block) = 0;
  };
  template <class Sink>
  struct holder final : sink_base {
    template <class S>
    explicit holder(S &&s) : sink(std::forward<S>(s)) {}
    bool take(std::string_view block) override { return static_cast<bool>(sink(block)); }
    Sink sink;
  };

  // No exception may cross the library: the sink's is kept and the block
  // refused.
  static int take_block(void *context, const char *data, std::size_t length) noexcept {
    auto *self = static_cast<document *>(context);
    try {
      return self->sink_->take(std::string_view(data, length)) ? 1 : 0;
    } catch (...) {
      if (!self->thrown_) self->thrown_ = std::current_exception();
      return 0;
    }
  }

  void open(bool to_sink, const document_info &info) {
    std::string texts[6];
    const std::string_view views[6] = {info.title,          info.creator,
                                       info.creation_date,  info.printed_for,
                                       info.extra_comments, info.extra_definitions};
    const char *c[6];
    for (int i = 0; i < 6; ++i) {
      if (has_nul(views[i])) {
        refuse();
        return;
      }
      texts[i] = views[i];
      c[i] = views[i].empty() ? nullptr : texts[i].c_str();
    }
    if (info.header_box) {
      const box &b = *info.header_box;
      ps_error = PS_OK;
      ps_set_header_bbox(b.llx, b.lly, b.urx, b.ury);
      if (ps_error != PS_OK) {
        refuse();
        return;
      }
    }
    // The sink is the library's setting only while ps_init takes it; the
    // open document keeps it, and later documents get the program's own.
    ps_sink_fn saved_sink = ps_state.sink;
    void *saved_context = ps_state.sink_context;
    if (to_sink) ps_set_sink(take_block, this);
    ps_error = PS_OK;
    open_ = ps_init(to_sink ? 1 : 0, info.structured ? 1 : 0, c[0], c[1], c[2], c[3], c[4], c[5],
                    info.eps ? 1 : 0) == 1;
    if (to_sink) ps_set_sink(saved_sink, saved_context);
    if (!open_) {
      // The box was this document's; a later one must not find it.
      if (info.header_box) ps_state.header_bbox_set = 0;
      fail_to_open();
      check();
      return;
    }
    // A constructor that throws leaves no document open behind it.
    try {
      check();
    } catch (...) {
      finish();
      throw;
    }
  }

  // Another thread's calls would reach that thread's document, not this
  // object's.
  void on_its_thread() const noexcept {
    assert(thread_ == std::this_thread::get_id() &&
           "a veldris::document is used on another thread than the one that made it");
  }

  void finish() noexcept {
    open_ = false;
    ps_error = PS_OK;
    if (ps_state.is_open == 1) ps_end(1);
  }

  void fail_to_open() {
    if (ps_error == PS_OK) ps_error = PS_ERR_NOT_OPEN;
  }
  void refuse() {
    ps_error = PS_ERR_ARGUMENT;
    check();
  }

  // Throws what the latest call left, when asked to.
  void check() {
    if (report_ != errors::exceptions) {
      thrown_ = nullptr;
      return;
    }
    if (thrown_) std::rethrow_exception(std::exchange(thrown_, nullptr));
    if (ps_error != PS_OK) throw veldris::error(ps_error);
  }

  static bool has_nul(std::string_view text) noexcept {
    return text.find('\0') != std::string_view::npos;
  }

  // text with its NUL, in buffer; nullptr (and the refusal reported) for
  // a text that holds a NUL.
  const char *terminated(std::string_view text, std::string &buffer) {
    if (has_nul(text)) {
      refuse();
      return nullptr;
    }
    buffer.assign(text.data(), text.size());
    return buffer.c_str();
  }

  template <class Points, class Call>
  void with_points(const Points &points, Call call_with) {
    auto count = std::size(points);
    if (count > static_cast<decltype(count)>(INT_MAX)) {
      refuse();
      return;
    }
    const ps_point *first = std::data(points);
    call_with(static_cast<int>(count), first);
  }

  errors report_;
  std::unique_ptr<sink_base> sink_;
  std::exception_ptr thrown_;
  bool open_ = false;
  std::string first_, second_;  // the texts of a call, with their NULs
  std::thread::id thread_ = std::this_thread::get_id();  // the thread it belongs to
};

}  // namespace veldris

#endif  // VELDRIS_HPP
