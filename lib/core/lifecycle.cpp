// Opening a document, ending its pages and ending the document.
#include "core/buffer.h"
#include "core/clock.h"
#include "core/emitter.h"
#include "core/memory.h"
#include "core/number_format.h"
#include "core/output.h"
#include "core/page_resources.h"
#include "core/page_setup.h"
#include "core/run.h"
#include "document/language_level.h"
#include "document/prolog.h"

using namespace veldris;

namespace {

void release_loop_frames() {
  for (ps_loop_frame *&frame : ps_state.loop_frames) {
    mem_free(frame);
    frame = nullptr;
  }
}

// Stores the document texts of a structured document.  A text not given
// keeps what is stored; a copy that cannot be made leaves its field empty.
void store_document_text(char **field, const char *text) {
  if (text) store_text(field, text);
}

}  // namespace

extern "C" {

int ps_init(int callback_only, int structured, const char *title,
            const char *creator, const char *creation_date,
            const char *printed_for, const char *extra_comments,
            const char *extra_definitions, int eps) {
  // A document still open is finished first, so that its content is neither
  // lost nor mixed into the new one.
  if (ps_state.is_open) ps_end(1);

  ps_state.page_count = 0;
  ps_state.replaced_chars = 0;
  take_language_level();
  forget_page_setup();
  forget_document_resources();
  if (structured == 1) {
    ps_state.structured = 1;
    ps_set_bbox(0, 0, 612, 792);
    store_document_text(&ps_state.title, title);
    store_document_text(&ps_state.creator, creator);
    store_document_text(&ps_state.creation_date, creation_date);
    store_document_text(&ps_state.printed_for, printed_for);
    ps_state.eps_mode = static_cast<uint8_t>(eps);
  } else {
    // A document asked for without comments gets none, whatever the
    // documents before it were.
    ps_state.structured = 0;
    ps_state.eps_mode = 0;
  }

  // A box asked for in the header serves this document only.
  bool box_in_header = ps_state.header_bbox_set == 1 && ps_state.structured == 1;
  // A document written through the library's block, to a stream or a sink,
  // needs the block's bytes: without them nothing is opened or started.
  if ((!callback_only || ps_state.sink) && !output_block_ready()) {
    ps_state.is_open = 0;
    return 0;
  }
  if (callback_only) {
    ps_state.output = nullptr;
  } else {
    if (!ps_state.output_name && !ps_set_output(ps_state.default_output_name))
      return 0;
    ps_state.output =
        output_open(ps_state.output_name, box_in_header && ps_state.eps_mode == 1);
    if (!ps_state.output) {
      ps_state.is_open = 0;
      return 0;
    }
  }
  output_begin(ps_state.output);
  ps_state.is_open = 1;
  ps_state.header_bbox_set = 0;
  ps_state.bbox_in_header = box_in_header ? 1 : 0;
  if (box_in_header)
    std::memcpy(ps_state.bbox, ps_state.header_bbox, sizeof ps_state.bbox);

  if (ps_state.structured == 1) ps_write_header(extra_comments);
  if (ps_state.eps_mode == 1) ps_save();
  write_prolog();
  if (extra_definitions && *extra_definitions) {
    ps_emit_line(extra_definitions);
    fixed_line("%-----end of new definitions");
  }
  ps_dsc_comment("EndProlog", nullptr);
  if (ps_state.structured == 1) {
    store_text(&ps_state.page_fonts, nullptr);
    store_text(&ps_state.document_fonts, nullptr);
    ps_font_list_add(&ps_state.page_fonts, "%%PageFonts:");
    ps_font_list_add(&ps_state.document_fonts, "%%DocumentFonts:");
  }
  fixed_line("% initialization");
  release_loop_frames();
  ps_reset_modes();
  ps_font("Courier", 12.0, 0.0);
  return 1;
}

int ps_init_default(void) {
  Line date;
  local_date_text(*date);
  return ps_init(0, 1, "VELDRIS Document", "VELDRIS",
                 date->ok() ? date->c_str() : nullptr, "VELDRIS Document",
                 nullptr, nullptr, 0);
}

int ps_ready(int auto_open) {
  if (ps_state.is_open == 1) return 1;
  if (auto_open) ps_init_default();
  return ps_state.is_open == 1 ? 1 : 0;
}

int ps_end_page(void) {
  Line copies;
  copies->append("/#copies ");
  put_int(*copies, ps_state.copies);
  copies->append(" def");
  emit_line(*copies);
  if (ps_state.structured == 1 && ps_state.page_fonts)
    ps_emit_line(ps_state.page_fonts);
  ++ps_state.page_count;
  int shown = ps_showpage();
  // The interpreter begins the next page in its default portrait system;
  // it is brought to the orientation and axis in force before its first
  // token, so that the page and the library's flags agree.
  if (page_geometry && ps_state.is_open == 1) owe_page_setup(page_geometry);
  return shown;
}

void ps_end(int end_page) {
  if (ps_state.is_open != 1) {
    forget_page_setup();
    ps_error = PS_ERR_NOT_OPEN;
    return;
  }
  // Loops left open would leave the document's last procedure unclosed:
  // they are closed, and the error word says so.
  bool loops_open = ps_state.loop_depth > 0;
  while (ps_state.loop_depth > 0) ps_end_repeat();
  if (end_page) ps_end_page();
  // A page the line-printer mode began but nothing was written on is no
  // page: the document ends where the last one did.
  forget_page_setup();
  if (ps_state.eps_mode == 1) ps_restore();
  ps_write_trailer();
  ps_emit_char(ps_state.eoj_char);
  // Buffered output meets a full disk, a failed spooler or Ghostscript, or
  // a refusing sink only here.
  if (!output_end()) ps_error = PS_ERR_WRITE;
  ps_state.output = nullptr;
  ps_state.bbox_in_header = 0;
  ps_state.is_open = 0;
  forget_document_resources();
  if (loops_open && ps_error == PS_OK) ps_error = PS_ERR_LOOPS_LEFT_OPEN;
}

}  // extern "C"
