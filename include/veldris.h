/*
 * VELDRIS: describe printed pages, get a PostScript document.
 *
 * Every call writes one or more lines of PostScript through a single output
 * callback.  Nothing is printed to the console and no call stops the program:
 * failures are reported in the calling thread's error word `ps_error`,
 * which every successful write sets back to PS_OK, so it tells about the
 * latest call.
 *
 * Units are PostScript points (1/72 inch) and angles are degrees
 * counter-clockwise.  Numbers are written in fixed notation with
 * `ps_state.precision` decimals (3 unless changed), independent of the
 * host program's locale.
 *
 * Throughout: a call made with no document open writes nothing and sets
 * PS_ERR_NOT_OPEN; an output that refuses a text sets PS_ERR_WRITE; a NULL
 * where a call needs a text, a matrix or points, or a number that is not
 * finite or lies beyond the interpreter's reals (single precision, about
 * 3.4e38 in magnitude), makes the call write nothing and set
 * PS_ERR_ARGUMENT.  What a call cannot write as valid PostScript it
 * refuses, writing nothing.  Two limits are the interpreter's and the
 * device's, which the library cannot know: a point, radius or font whose
 * size on the device exceeds the interpreter's device coordinates (in
 * Ghostscript about 8 million device pixels for arcs and glyphs; with the
 * pixel lock on, any coordinate is taken to the device), and arc angles
 * beyond about 1e9 degrees.
 *
 * Threads: every thread has a state of its own.  The records below
 * (`ps_state`, `ps_lp_state`, `ps_dash_table`) and the error word
 * `ps_error` are thread-local, and so is everything the library keeps
 * behind them: a thread writes its own documents, one open at a time, and
 * any number of threads write at once without locks.  What that means for a
 * program:
 *   - every thread starts with the defaults, whatever another thread set:
 *     the output name, the writer, the precision, the dash table and the
 *     line-printer geometry are set in the thread that writes;
 *   - a record set or read in one thread is not seen in another, and
 *     `&ps_state` differs from thread to thread;
 *   - a document belongs to the thread that opened it, and no call of
 *     another thread reaches it;
 *   - a thread that ends with a document open gives back what the library
 *     held for it; the document is left unfinished: a file or the printer
 *     gets what was written up to then and is closed, with no page end and
 *     no trailer; a PDF is not made (no file of its name is left), and a
 *     writer or sink of the program's own gets nothing more.
 *     (The main thread does the same when the program calls exit() or
 *     returns from main.)
 *
 * C++ programs may use veldris.hpp, a header-only face over these calls.
 */
#ifndef VELDRIS_H
#define VELDRIS_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#if defined(_WIN32) && defined(VELDRIS_SHARED)
#  ifdef VELDRIS_BUILDING
#    define VELDRIS_API __declspec(dllexport)
#  else
#    define VELDRIS_API __declspec(dllimport)
#  endif
#elif defined(__GNUC__)
#  define VELDRIS_API __attribute__((visibility("default")))
#else
#  define VELDRIS_API
#endif

/* The storage class of the library's records: one instance per thread.
 * GNU and Clang take __thread in C99 and C++ alike; C11 has _Thread_local
 * and C++11 thread_local, which are the same storage. */
#if defined(__GNUC__)
#  define VELDRIS_THREAD_LOCAL __thread
#elif defined(__cplusplus)
#  define VELDRIS_THREAD_LOCAL thread_local
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#  define VELDRIS_THREAD_LOCAL _Thread_local
#elif defined(_MSC_VER)
#  define VELDRIS_THREAD_LOCAL __declspec(thread)
#else
#  error "VELDRIS needs a compiler with thread-local storage"
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------------
 * Records and error codes
 * ------------------------------------------------------------------------ */

/* Values of the error word `ps_error`. */
#define PS_OK 0                   /* the latest write succeeded */
#define PS_ERR_ARGUMENT 1         /* an argument outside its allowed set */
#define PS_ERR_SAME_ORIENTATION 2 /* the page already has that orientation */
#define PS_ERR_LOOPS_LEFT_OPEN 3  /* ps_end closed repeat loops left open */
/* Loading a font (see ps_font_load). */
#define PS_ERR_FONT_UNAVAILABLE 20 /* built without that support, or it cannot be loaded */
#define PS_ERR_FONT_UNREADABLE 21  /* not a TrueType or CFF font that can be read and embedded */
#define PS_ERR_FONT_RESTRICTED 22  /* its licence forbids embedding a subset */
#define PS_ERR_FONT_NOT_FOUND 23   /* no font of that family is installed */
#define PS_ERR_WRITE 131          /* the output refused a token, or closing it failed */
#define PS_ERR_NOT_OPEN 132       /* no document is open */

/* Output callback: receives one NUL-terminated text, returns 0 when it was
 * written and nonzero when not.  The emitter calls it once per token and once
 * per separator (a text of one character). */
typedef int (*ps_writer_fn)(const char *text);

/* Block sink: receives the document in blocks of bytes (length bytes at
 * data, not NUL-terminated) together with the context given to ps_set_sink.
 * Returns nonzero when it took the block, 0 to refuse it. */
typedef int (*ps_sink_fn)(void *context, const char *data, size_t length);

/* A point of a polyline or Bezier chain, in points. */
typedef struct ps_point {
  double x;
  double y;
} ps_point;

/* Argument of `ps_paint`: 0 always stroke, 1 always fill, 2 by the fill mode. */
typedef int ps_paint_kind;

/* One open repeat loop: the block's origin and the per-pass transformation. */
typedef struct ps_loop_frame {
  double x, y;
  double dx, dy;
  double angle;
  double sx, sy;
} ps_loop_frame;

#define PS_MAX_LOOP_DEPTH 9

/* The calling thread's library state.  Fields may be read at any time;
 * change them through the setters below. */
typedef struct ps_state_record {
  /* Output */
  ps_writer_fn ps_writer;          /* receives every text; ps_file_writer by default */
  FILE *output;                    /* the document file or spooler pipe, or NULL */
  char *output_name;               /* name opened by ps_init, or NULL for the default */
  const char *default_output_name; /* "DEFAULT.PS" */
  int16_t is_open;                 /* 1 from a successful ps_init until ps_end */

  /* Formatting */
  int16_t precision; /* decimals of every number written */
  char separator;    /* written after each token: blank, newline or none */

  /* Page end and job end */
  int16_t copies;         /* value of the "/#copies" line of every page end */
  unsigned char eoj_char; /* end-of-job character written after the trailer */

  /* Painting modes */
  int16_t draw_mode;         /* 1 shapes paint themselves, 0 the caller paints */
  int16_t fill_mode;         /* 1 closed shapes are filled, 0 stroked */
  int16_t pattern;           /* fill pattern 0 to 15; 1 is solid */
  int16_t pattern_on_fill;   /* 1: fills use the pattern */
  int16_t pattern_on_stroke; /* 1: strokes use the pattern */
  int16_t keep_path;         /* 1: paintings are bracketed so the path survives */

  /* Page geometry and loops */
  uint8_t inverted_y;  /* 1: the Y axis points down from the top of the page */
  uint8_t orientation; /* 1 portrait, 2 landscape */
  int16_t loop_depth;  /* number of open repeat loops, at most 9 */
  ps_loop_frame *loop_frames[PS_MAX_LOOP_DEPTH];

  /* Document and structuring comments */
  int16_t structured;      /* 1: header, page fonts and trailer are written */
  uint8_t eps_mode;        /* 1: encapsulated document */
  const char *header_line; /* "%!PS-Adobe-2.0" */
  const char *eps_version; /* "EPSF-1.2" */
  char *title;
  char *creator;
  char *creation_date;
  char *printed_for;
  int32_t page_count;    /* pages ended in the current document */
  float bbox[4];         /* llx, lly, urx, ury of the trailer, in points */
  char *document_fonts;  /* "%%DocumentFonts:" list of the trailer */
  char *page_fonts;      /* "%%PageFonts:" list of every page end */

  /* Block sink and header box, set before ps_init */
  ps_sink_fn sink;         /* receives the output block, or NULL (ps_set_sink) */
  void *sink_context;      /* handed to every call of sink */
  float header_bbox[4];    /* box of the next structured document's header */
  uint8_t header_bbox_set; /* 1: the next ps_init writes header_bbox in the header */
  uint8_t bbox_in_header;  /* 1: the open document's box stands in its header */
  /* The height of the page in its orientation, as the latest orientation or
   * axis call gave it (792 at the start of a document): every new page is
   * turned and flipped again by it, so that it agrees with the flags. */
  double page_height;


  /* Text */
  uint8_t text_bytes;     /* 1: a text's bytes are the font's own codes, not UTF-8 */
  uint8_t printer_safe;   /* 1: only glyphs that printers' standard fonts have */
  int32_t replaced_chars; /* characters printed as the replacement glyph in this document */
} ps_state_t;

VELDRIS_API extern VELDRIS_THREAD_LOCAL ps_state_t ps_state;
VELDRIS_API extern VELDRIS_THREAD_LOCAL int16_t ps_error;

/* ------------------------------------------------------------------------
 * Lifecycle and settings
 * ------------------------------------------------------------------------ */

/* Opens a document: the output (unless callback_only), the header comments
 * (structured 1), the prolog with extra_definitions, "%%EndProlog" and the
 * initial 12-point Courier.  eps 1 makes a structured document encapsulated.
 * A document still open is ended first, as by ps_end(1).  Returns 1 when the
 * document is open, 0 when the output could not be opened, or no memory was
 * left for the 64 KiB block a thread's first file or sink is written
 * through (nothing written; PS_ERR_ARGUMENT for a "prn:NAME" whose NAME is
 * refused). */
VELDRIS_API int ps_init(int callback_only, int structured, const char *title,
                        const char *creator, const char *creation_date,
                        const char *printed_for, const char *extra_comments,
                        const char *extra_definitions, int eps);

/* ps_init on the output name with the title and "For" "VELDRIS Document",
 * the creator "VELDRIS" and the local time as creation date. */
VELDRIS_API int ps_init_default(void);

/* Returns 1 when a document is open; with auto_open nonzero it first opens
 * one with ps_init_default when none is. */
VELDRIS_API int ps_ready(int auto_open);

/* Resets the painting, geometry and loop modes to their defaults; writes
 * nothing.  ps_init calls it. */
VELDRIS_API void ps_reset_modes(void);

/* Names the file the next ps_init opens.  NULL restores "DEFAULT.PS".
 * Returns 1 when stored, 0 when no memory was left.  Names that are not
 * plain files, each started directly with an argument vector (no shell):
 *  - "prn" (any case): the printer's default destination, through the
 *    system spooler's client (lp, else lpr);
 *  - "prn:NAME": the spooler's destination NAME (lp -d NAME, else
 *    lpr -P NAME).  NAME holds letters, digits and "-_.@:" only; another
 *    NAME makes ps_init return 0 with PS_ERR_ARGUMENT, starting nothing;
 *  - a name ending in ".pdf" (any case): a PDF made by Ghostscript's
 *    pdfwrite device (gs -dSAFER, on a letter sheet unless the document
 *    sets its own page size; an EPS with its box in the header is cropped
 *    to it).  The PDF takes the name only when Ghostscript finished without
 *    error; otherwise no file of that name is left.
 * ps_init returns 0 when the client or Ghostscript cannot be started;
 * ps_end sets PS_ERR_WRITE when it exits with an error. */
VELDRIS_API int ps_set_output(const char *name);

/* Replaces the output callback; NULL restores ps_file_writer.  Set it before
 * ps_init; with callback_only 1 the callback receives the whole document. */
VELDRIS_API void ps_set_writer(ps_writer_fn writer);

/* Hands the document to sink in blocks, with context, instead of to a file:
 * each time the library's 64 KiB output block fills and once at the end of
 * the document (a single text longer than the block comes alone).  Set it
 * before ps_init; it serves every document opened after, until
 * ps_set_sink(NULL, NULL) restores the file.  With callback_only 1 the sink
 * receives the whole document; with callback_only 0 the named output is
 * opened too and receives each block after the sink.  A sink that returns
 * 0 refuses the block: that write and every later one of the document fail
 * with PS_ERR_WRITE.  The sink takes the place of the file behind
 * ps_file_writer: a writer of the program's own (ps_set_writer) sees the
 * tokens before them, as ever. */
VELDRIS_API void ps_set_sink(ps_sink_fn sink, void *context);

/* Decimals of every number written from now on (kept across documents);
 * a negative n gives 6.  More than 20 is refused with PS_ERR_ARGUMENT (the
 * interpreter's scanner takes no numbers that long). */
VELDRIS_API void ps_set_precision(int n);

/* End-of-job character written after the trailer (low 8 bits; 0 gives none).
 * It stands outside any comment, so only a character the interpreter passes
 * over is taken: 4 (the end-of-job control character) or a white-space
 * character (tab, line feed, form feed, carriage return, blank); another is
 * refused with PS_ERR_ARGUMENT.  ps_init resets it to 4 with the other
 * modes: set it after ps_init, not before. */
VELDRIS_API void ps_set_eoj_char(int c);

/* 1: every automatic fill and stroke is bracketed by "gs" and "gr", so the
 * path survives the painting. */
VELDRIS_API void ps_set_keep_path(int flag);

/* Whether strokes and fills use the current fill pattern (1 yes). */
VELDRIS_API void ps_set_pattern_use(int on_stroke, int on_fill);

/* 1: shapes paint themselves (the pending path is painted now, when there
 * is one: "{cpxy} stopped not { painting cpm } if");
 * 0: the caller paints ("np" is written).  Other values change nothing.
 * Either switch is valid with or without a current point. */
VELDRIS_API void ps_set_draw_mode(int mode);

/* 1: closed shapes are filled; 0: they are stroked. */
VELDRIS_API void ps_set_fill(int mode);

/* Selects fill pattern n (0 to 15) for later paintings; going back to the
 * solid pattern 1 writes "1 sp" at once.  Another n is refused with
 * PS_ERR_ARGUMENT: the pattern is unchanged and nothing is written. */
VELDRIS_API void ps_set_pattern(int n);

/* Writes "/pxlk n def": 1 snaps coordinates to the device pixel grid, 0 not.
 * Returns 1 when written, 0 when not. */
VELDRIS_API int ps_set_pixel_lock(int n);

/* Copies printed of every later page of the open document, 0 to 32767;
 * another n is refused with PS_ERR_ARGUMENT and changes nothing. */
VELDRIS_API void ps_set_copies(int n);

/* Ends the page: "/#copies n def", the page font list, "showpage".
 * Returns 1 when "showpage" was written, 0 when not.  The interpreter
 * begins the next page in portrait with the Y axis up; when the library's
 * orientation or axis is another, the next page is turned and flipped again
 * before its first token (after its comments), so that the page and the
 * flags agree.  The flags keep their meaning across page ends. */
VELDRIS_API int ps_end_page(void);

/* Ends the document: closes the repeat loops left open, a page end when
 * end_page is nonzero, the trailer, the end-of-job character; closes the
 * output.  Sets PS_ERR_WRITE when closing reports a failure (a full disk, a
 * spooler that exits with an error), else PS_ERR_LOOPS_LEFT_OPEN when it
 * had loops to close. */
VELDRIS_API void ps_end(int end_page);

/* ------------------------------------------------------------------------
 * Emitter: every byte of a document passes through these
 * ------------------------------------------------------------------------ */

/* Writes text followed by the separator (a blank).  Returns 1 when both were
 * written, 0 when not (PS_ERR_NOT_OPEN, PS_ERR_WRITE; PS_ERR_ARGUMENT for
 * NULL). */
VELDRIS_API int ps_emit(const char *text);

/* Writes text followed by a newline; result as ps_emit. */
VELDRIS_API int ps_emit_line(const char *text);

/* The default output callback: writes text to the document's output (the
 * block sink, then ps_state.output), through the library's output block.
 * Returns 0 when written, 1 when not (or when there is no output). */
VELDRIS_API int ps_file_writer(const char *text);

/* Writes count numbers, each as a token at the current precision. */
VELDRIS_API void ps_emit_numbers(const double *values, int count);

/* Writes the character c as a token (0 gives only the separator). */
VELDRIS_API int ps_emit_char(int c);

/* Writes text as a PostScript string literal "(...) " followed by the
 * separator.  Parentheses and backslashes are escaped, a carriage return is
 * written as \r. */
VELDRIS_API void ps_emit_string(const char *text);

/* Returns text as a new string literal "(...) " that the caller frees with
 * free(), or NULL when no memory was left or text is NULL. */
VELDRIS_API char *ps_quote(const char *text);

/* Number of occurrences of the character c in text. */
VELDRIS_API int ps_count_char(const char *text, int c);

/* Operator lines: the operands at the current precision, one blank each, then
 * the operator text as it stands, and a newline.  Result as ps_emit. */
VELDRIS_API int ps_op1(double v, const char *op);
VELDRIS_API int ps_op2(double x, double y, const char *op);
VELDRIS_API int ps_op5(double a, double b, double c, double d, double e,
                       const char *op);

/* Formats count values as "[ v1 v2 ... ] " into out, which holds out_size
 * bytes.  Returns out, or NULL (out then holds "") when it does not fit. */
VELDRIS_API char *ps_format_array(const double *values, int count, char *out,
                                  size_t out_size);

/* ------------------------------------------------------------------------
 * Structuring comments
 * ------------------------------------------------------------------------ */

/* Writes the header comments of a structured document (ps_init calls it);
 * extra_comments, complete comment lines, stand before "%%EndComments". */
VELDRIS_API void ps_write_header(const char *extra_comments);

/* Writes "%%Page: label n" for the page being begun; without a label the
 * page number stands in its place.  A label that is not one word of
 * printable ASCII without parentheses and backslashes is written as a
 * string in parentheses, "(a label)", with \( \) \\ and octal escapes
 * (\012) for the bytes that are not printable ASCII, as page tools read it.
 * Labels are cut to 244 characters. */
VELDRIS_API void ps_page_comment(const char *label);

/* Sets the bounding box the trailer reports (points; default 0 0 612 792).
 * A document whose box stands in its header (ps_set_header_bbox) reports
 * none there: this call then changes nothing that is written.
 * A number that is not finite or beyond the single-precision range the box
 * is kept in is refused with PS_ERR_ARGUMENT; the box is unchanged. */
VELDRIS_API void ps_set_bbox(double llx, double lly, double urx, double ury);

/* Called before ps_init: the next document, when it is structured, carries
 * this box in its header, "%%BoundingBox:" in whole points rounded outward
 * and "%%HiResBoundingBox:" at the current precision, in place of
 * "(atend)", and its trailer repeats no box.  Programs that read only the
 * header (EPS importers, gs -dEPSCrop) need it.  The next successful
 * ps_init uses it and forgets it.  A value that is not finite or beyond a
 * float: PS_ERR_ARGUMENT, nothing stored. */
VELDRIS_API void ps_set_header_bbox(double llx, double lly, double urx, double ury);

/* Writes the trailer of a structured document (ps_end calls it): page count,
 * document fonts, the bounding box in whole points and at full precision. */
VELDRIS_API void ps_write_trailer(void);

/* Writes one comment line "%%keyword value" ("%%keyword" when value is
 * NULL).  A line end inside keyword or value is written as a blank, so the
 * comment cannot end early; a line longer than the conventions' 255
 * characters ends there (between UTF-8 characters).  A NULL keyword is
 * refused with PS_ERR_ARGUMENT and writes nothing. */
VELDRIS_API void ps_dsc_comment(const char *keyword, const char *value);

/* Adds a font name to a font list (&ps_state.page_fonts or
 * &ps_state.document_fonts) unless the list already holds that name as a
 * whole entry ("Helvetica" is added after "Helvetica-Bold"). */
VELDRIS_API void ps_font_list_add(char **list, const char *name);

/* Last occurrence of pattern in text, or NULL. */
VELDRIS_API const char *ps_find_last(const char *text, const char *pattern);

/* value in radix 10 ("%d") or 16 ("%X", 16-bit two's complement) into out,
 * which holds at least 7 bytes; any other radix gives "".  Returns out. */
VELDRIS_API char *ps_itoa(int16_t value, char *out, int radix);

/* ------------------------------------------------------------------------
 * Graphics state and simple operators: one line each, result 1 written,
 * 0 not (PS_ERR_NOT_OPEN or PS_ERR_WRITE in ps_error)
 * ------------------------------------------------------------------------ */

VELDRIS_API int ps_show(const char *text);     /* (text)  show, in the current font */
VELDRIS_API int ps_show_top(void);             /* show */
VELDRIS_API int ps_charpath(const char *text, int flag); /* (text) true|false charpath */
VELDRIS_API int ps_rmoveto(double dx, double dy); /* dx dy rm */
VELDRIS_API int ps_newpath(void);              /* np */
VELDRIS_API int ps_closepath(void);            /* ep */
VELDRIS_API int ps_showpage(void);             /* showpage */
VELDRIS_API int ps_setgray(double g);          /* g sg (0 black, 1 white) */
VELDRIS_API int ps_setflat(double f);          /* f setflat */
VELDRIS_API int ps_setlinewidth(double w);     /* w sl */
VELDRIS_API int ps_setlinecap(int n);          /* n setlinecap */
VELDRIS_API int ps_setlinejoin(int n);         /* n setlinejoin */
VELDRIS_API int ps_setmiterlimit(double v);    /* v setmiterlimit */
VELDRIS_API int ps_clip(void);                 /* clip */
VELDRIS_API int ps_initclip(void);             /* initclip */
VELDRIS_API int ps_initgraphics(void);         /* initgraphics */
VELDRIS_API int ps_gsave(void);                /* gs */
VELDRIS_API int ps_grestore(void);             /* gr */
VELDRIS_API int ps_save(void);                 /* save */
VELDRIS_API int ps_restore(void);              /* restore */

/* Transforms of the page: "x y tr", "angle rot", "sx sy sc".  With a matrix
 * (six doubles) they write "x y [ ... ] translate", "angle [ ... ] rot" and
 * "sx sy [ ... ] sc", which leave the transformed matrix on the operand stack
 * and the page as it was. */
VELDRIS_API int ps_translate(double x, double y, const double *matrix);
VELDRIS_API int ps_rotate(double angle, const double *matrix);
VELDRIS_API int ps_scale(double sx, double sy, const double *matrix);

/* ------------------------------------------------------------------------
 * Paths and shapes
 *
 * Bare path operators append to the current path and return 1 when their
 * line was written.  Shapes start a new path ("np") in automatic draw mode
 * and paint themselves by the painting modes (ps_paint); in manual mode they
 * only append their path.  A call whose numbers are not finite writes
 * nothing and sets PS_ERR_ARGUMENT.
 * ------------------------------------------------------------------------ */

VELDRIS_API int ps_moveto(double x, double y);                  /* x y m */
VELDRIS_API int ps_lto(double x, double y);                     /* x y lto */
VELDRIS_API int ps_rlt(double dx, double dy);                   /* dx dy rlt */
VELDRIS_API int ps_curveto(double x1, double y1, double x2, double y2, double x3,
                           double y3);                          /* ... curveto */
VELDRIS_API int ps_arc_op(double x, double y, double r, double a1, double a2);  /* arc */
VELDRIS_API int ps_arcn_op(double x, double y, double r, double a1, double a2); /* arcn */
VELDRIS_API int ps_arcto_op(double x1, double y1, double x2, double y2,
                            double r); /* arcto; its four results stay on the stack */

/* A straight line, stroked even when filling. */
VELDRIS_API void ps_line(double x1, double y1, double x2, double y2);
/* A straight line from the current point, absolute or relative. */
VELDRIS_API void ps_lineto(double x, double y);
VELDRIS_API void ps_rlineto(double dx, double dy);
/* The closed rectangle with corners (x1, y1) and (x2, y2). */
VELDRIS_API void ps_rectangle(double x1, double y1, double x2, double y2);
/* The rectangle, filled with the current pattern whatever the fill mode. */
VELDRIS_API void ps_filled_rectangle(double x1, double y1, double x2, double y2);
/* Counter-clockwise arc about (x, y) from angle a1 to a2; the radius last. */
VELDRIS_API void ps_arc(double x, double y, double a1, double a2, double r);
/* Elliptical arc about (x, y) with radii rx, ry, turned by rot degrees; it
 * paints itself by the fill mode in every draw mode.  The arc is a circle of
 * the shorter radius stretched to the longer one, so the stretch is at
 * least 1; the page's matrix is kept ("matrix currentmatrix") and set back
 * ("setmatrix") before the painting, so the coordinate system after the
 * call is exactly the one before it and the line is as wide all round.  A
 * zero radius, or radii whose ratio cannot be written, is refused with
 * PS_ERR_ARGUMENT and writes nothing. */
VELDRIS_API void ps_ellipse(double x, double y, double a1, double a2, double rx, double ry,
                            double rot);
/* Cubic Bezier curve from (x0, y0) through two control points to (x3, y3). */
VELDRIS_API void ps_curve(double x0, double y0, double x1, double y1, double x2, double y2,
                          double x3, double y3);
/* Polyline through count points (at least 1; fewer is refused with
 * PS_ERR_ARGUMENT), closed when closed is nonzero.  In automatic mode it
 * starts a new path, as the other shapes that begin at a point of their own
 * do (ps_bezier too), so a path kept by ps_set_keep_path is not painted
 * with it. */
VELDRIS_API void ps_polyline(int count, const ps_point *points, int closed);
/* Polyline of count displacements from the current point (0 or more). */
VELDRIS_API void ps_rpolyline(int count, const ps_point *points, int closed);
/* Chain of count/3 Bezier curves from (x0, y0), three points a curve. */
VELDRIS_API void ps_bezier(double x0, double y0, int count, const ps_point *points,
                           int closed);
/* Replaces the clipping path by the closed polygon of count points; fewer
 * than three write nothing. */
VELDRIS_API void ps_clip_polygon(int count, const ps_point *points);

/* ------------------------------------------------------------------------
 * Painting and fill patterns
 * ------------------------------------------------------------------------ */

/* In automatic draw mode: "cpxy", the fill or stroke that kind (0 stroke,
 * 1 fill, 2 by the fill mode) and the painting modes ask for, "cpm".
 * Writes nothing in manual mode.  Like ps_lineto it needs a current point
 * (a path to paint), which the library does not track. */
VELDRIS_API void ps_paint(ps_paint_kind kind);

/* Writes "n sp": installs fill pattern n (0 white to 1 black; 0 to 15).
 * Another n is refused with PS_ERR_ARGUMENT: returns 0, writes nothing. */
VELDRIS_API int ps_setpattern(int n);
VELDRIS_API int ps_stroke(void); /* sk */
VELDRIS_API int ps_fill(void);   /* fill */

/* ------------------------------------------------------------------------
 * Color, gradients, raster images and placed EPS figures
 *
 * Gray keeps ps_setgray; these calls add color.  A document is written for
 * PostScript Level 2 unless ps_set_language_level(3) was called before
 * ps_init; the calls that need Level 3 refuse with PS_ERR_LEVEL otherwise.
 * ------------------------------------------------------------------------ */

#define PS_ERR_LEVEL 140       /* the call needs a Level 3 document */
#define PS_ERR_IMAGE 141       /* not an image or figure the library can place, or damaged */
#define PS_ERR_UNSUPPORTED 142 /* built without that format's decoder, or it cannot be loaded */
#define PS_ERR_FILE 143        /* the file could not be read */
#define PS_ERR_MEMORY 144      /* no memory was left for an image or figure */

/* Color spaces of gradients and samples: the number of components. */
#define PS_COLOR_GRAY 1
#define PS_COLOR_RGB 3
#define PS_COLOR_CMYK 4

/* The language level of the documents opened from now on: 2 (the
 * default, no "%%LanguageLevel:" comment) or 3 ("%%LanguageLevel: 3").
 * Returns 1 when stored, 0 for another level (PS_ERR_ARGUMENT). */
VELDRIS_API int ps_set_language_level(int level);

/* "r g b setrgbcolor" and "c m y k setcmykcolor", components 0 to 1. */
VELDRIS_API int ps_setrgbcolor(double r, double g, double b);
VELDRIS_API int ps_setcmykcolor(double c, double m, double y, double k);

/* The spot color name at tint (0 none to 1 full), a Separation space with
 * the CMYK alternate c, m, y, k, defined on each page that uses it.  A
 * name that is NULL, empty or longer than 127 bytes: PS_ERR_ARGUMENT. */
VELDRIS_API int ps_setspotcolor(const char *name, double tint, double c, double m, double y,
                                double k);

/* 1: from now on the automatic paintings write the fill patterns as
 * uncolored tiling patterns ("N spt", defined on each page that uses it),
 * whose set bits are painted in the current color and whose clear bits
 * let what is below show; they look the same on a screen, in a PDF and on
 * a printer.  0 (the default): as halftone screens ("N sp"), which paint
 * in gray whatever the current color.  Kept across documents.  A document
 * written to a ".pdf" output uses the tiling form in any case. */
VELDRIS_API void ps_set_tiling_patterns(int on);

/* A color stop of a gradient: where it stands from 0 (start) to 1 (end),
 * and its components in the gradient's space (the first 1, 3 or 4). */
typedef struct ps_color_stop {
  double offset;
  double color[4];
} ps_color_stop;

/* An axial gradient runs from (x0, y0) to (x1, y1); a radial one from the
 * circle of radius r0 about (x0, y0) to that of r1 about (x1, y1).  Its
 * count stops (at least 1, offsets growing from 0 to 1; two at one offset
 * make a hard edge) are in space PS_COLOR_GRAY, PS_COLOR_RGB or
 * PS_COLOR_CMYK; the first and last colors extend beyond the ends. */
typedef struct ps_gradient {
  int radial;
  int space;
  double x0, y0, r0, x1, y1, r1;
  int count;
  const ps_color_stop *stops;
} ps_gradient;

/* The gradient becomes the paint of later fills, strokes and texts, fixed
 * to the current user space, until another color is set ("<< /PatternType
 * 2 ... >> matrix makepattern ... setcolor").  Fill patterns replace it for
 * the paintings that use them.  Level 3 only: a Level 2 document gets
 * nothing and PS_ERR_LEVEL.  A gradient with no stops, offsets out of
 * order or outside 0 to 1, a negative radius or a number that is not
 * finite: PS_ERR_ARGUMENT. */
VELDRIS_API int ps_set_gradient(const ps_gradient *gradient);
/* Paints the whole clipping region with the gradient ("... shfill"); with a
 * clip made of a shape or of text outlines, it paints just those. */
VELDRIS_API int ps_shfill(const ps_gradient *gradient);

/* Raster images.  A PNG or JPEG file, or samples from memory, is read and
 * checked whole when it is loaded; a file that is damaged, truncated or
 * not an image is refused with PS_ERR_IMAGE and nothing is written.  An
 * image loaded while a document is open and before its first page comment
 * is written once into the document's set-up and drawn by name on every
 * page (not when loaded inside a save or a repeat loop); otherwise each
 * page that draws it carries its data, so that any page prints alone.
 * JPEG bytes pass through unchanged (progressive ones are decoded); a
 * sequential JPEG is checked for its structure, not decoded, so damage
 * inside its compressed data prints as wrong blocks, never as an
 * interpreter error.  A PNG's compressed data passes through at Level 3
 * where it has no transparency or interlace, and is decoded otherwise.
 * Transparency is composited over white; 16-bit samples become 8-bit.
 * Without libpng or libjpeg at build time, or when the one a file needs
 * cannot be loaded (the library opens each the first time an image needs
 * it), its files are refused with PS_ERR_UNSUPPORTED. */

/* Loads the image file at path.  Returns its number (1 or more), or 0 with
 * PS_ERR_FILE, PS_ERR_IMAGE, PS_ERR_UNSUPPORTED or PS_ERR_MEMORY. */
VELDRIS_API int ps_load_image(const char *path);
/* Loads width by height samples of 8 bits in space (PS_COLOR_GRAY,
 * PS_COLOR_RGB or PS_COLOR_CMYK; components interleaved, rows from the
 * top), copied.  Returns its number, or 0 (PS_ERR_ARGUMENT, PS_ERR_MEMORY). */
VELDRIS_API int ps_load_samples(int width, int height, int space,
                                const unsigned char *samples);
/* Draws a loaded image into the rectangle of lower left corner (x, y),
 * width by height, in the current coordinate system.  Returns 1 when
 * written; an unknown image number: PS_ERR_ARGUMENT. */
VELDRIS_API int ps_draw_image(int image, double x, double y, double width, double height);
/* Loads, draws and frees the image file at path, in one call. */
VELDRIS_API int ps_place_image(const char *path, double x, double y, double width,
                               double height);
/* Gives back the memory of a loaded image; documents that drew it keep it. */
VELDRIS_API void ps_free_image(int image);

/* Places the EPS figure at path so that its bounding box (from the header,
 * or from the trailer when the header says "(atend)") fills the rectangle
 * of lower left corner (x, y), width by height, clipped to it.  The figure
 * runs in a save level of its own, "showpage" disabled and the stacks
 * brought back after it, between "%%BeginDocument:" and "%%EndDocument".
 * A file that is not EPS, has no bounding box, or holds a NUL or an
 * end-of-job character: PS_ERR_IMAGE; a zero width or height, or a
 * repeat loop open: PS_ERR_ARGUMENT; nothing is written then. */
VELDRIS_API int ps_place_eps(const char *path, double x, double y, double width,
                             double height);

/* ------------------------------------------------------------------------
 * Dash patterns
 * ------------------------------------------------------------------------ */

/* One dash pattern: dash and gap lengths in points at scale 1. */
typedef struct ps_dash_entry {
  float lengths[6];
  int16_t count; /* lengths in use; 0 or less is a solid line */
} ps_dash_entry;

#define PS_DASH_PATTERNS 10

/* Entries 0 (solid) to 7 are predefined, 8 and 9 start solid; redefinitions
 * hold for the rest of the thread. */
VELDRIS_API extern VELDRIS_THREAD_LOCAL ps_dash_entry ps_dash_table[PS_DASH_PATTERNS];

/* Writes the setdash line of entry index (0 to 9) with every length times
 * scale; another index writes nothing.  A scale of 0 or below, or not
 * finite, and an entry that ps_setdash refuses, are refused with
 * PS_ERR_ARGUMENT and write nothing. */
VELDRIS_API void ps_set_dash(int index, double scale, double offset);
/* Stores up to six lengths into entry index.  Returns 1 stored, 0 refused
 * (index outside 0 to 9). */
VELDRIS_API int ps_define_dash(int index, const double *lengths, int count);
/* Writes "[ l1 l2 ... ] offset setdash".  Result as ps_emit.  A negative
 * length, or lengths that are all 0 as written, are refused with
 * PS_ERR_ARGUMENT (the interpreter takes neither); no lengths is the solid
 * line. */
VELDRIS_API int ps_setdash(const double *lengths, int count, double offset);

/* ------------------------------------------------------------------------
 * Page orientation and inverted Y axis
 * ------------------------------------------------------------------------ */

/* Turns the page to portrait (mode 1) or landscape (mode 2); width and
 * height are those of the page in the new orientation (792, 612 for
 * landscape letter).  The mode in force already: PS_ERR_SAME_ORIENTATION;
 * another mode: PS_ERR_ARGUMENT; nothing is written then.  The orientation
 * holds across page ends (ps_end_page); a loop's end brings back the
 * orientation and axis from before the loop, as its "gr" brings back the
 * page's matrix. */
VELDRIS_API void ps_set_orientation(double width, double height, int mode);

/* Toggles the inverted Y axis (y counted down from the top edge; height is
 * the page's height in its orientation) and selects 12-point Courier,
 * mirrored as the axis needs.  Returns 1 when the axis is now inverted. */
VELDRIS_API int ps_invert_y(double height);

/* "[ ... ]  setmatrix" and "initmatrix"; neither changes the library's
 * orientation or axis.  Result as ps_emit. */
VELDRIS_API int ps_setmatrix(const double *matrix);
VELDRIS_API int ps_initmatrix(void);

/* ------------------------------------------------------------------------
 * Line printer: text lines flowing down the page by a fixed leading, with
 * automatic page breaks.  Sizes and margins in inches.
 * ------------------------------------------------------------------------ */

/* The line-printer geometry of the calling thread, in points but for the
 * margins. */
typedef struct ps_lp_state_record {
  uint8_t orientation; /* asked for by the last page-size call: 1 or 2 */
  double page_width;   /* in that orientation */
  double page_height;
  double left;    /* where lines start */
  double top;     /* baseline of the first line of a page */
  double right;   /* right edge of the text area (lines are not cut) */
  double bottom;  /* a baseline beyond it ends the page */
  double leading; /* distance between baselines */
  double x, y;    /* where the next line goes */
  double margin_left, margin_top, margin_right, margin_bottom; /* inches */
} ps_lp_state_t;

VELDRIS_API extern VELDRIS_THREAD_LOCAL ps_lp_state_t ps_lp_state;

/* Starts the mode on a page of width by height inches, orientation 1
 * portrait or 2 landscape, with 1-inch margins and a leading of 1/6 inch.
 * Opens a document when none is open.  Returns 1 ready (the error word 0
 * unless one of its writes failed), 0 when no document could be opened
 * (PS_ERR_NOT_OPEN) or a size cannot be written (PS_ERR_ARGUMENT). */
VELDRIS_API int ps_lp_init(double width, double height, int orientation);
VELDRIS_API int ps_lp_init_default(void); /* 8.5 by 11 inches, portrait */

/* Changes the page size and orientation (another orientation than 2 is
 * portrait) and computes the text area anew; the page is turned only when
 * the orientation changes.  Returns 0 without a document (PS_ERR_NOT_OPEN)
 * and for a size that cannot be written (PS_ERR_ARGUMENT).  The margins,
 * the leading and the position refuse such numbers the same way and keep
 * what they held. */
VELDRIS_API int ps_lp_set_page_size(double width, double height, int orientation);
VELDRIS_API void ps_lp_set_margins(double left, double top, double right, double bottom);
VELDRIS_API void ps_lp_set_leading(double leading);

/* Prints one line at the current position ('l', 'c' or 'r' at x) and moves
 * down by the leading, ending the page when the position passes the bottom.
 * A page the mode begins carries its page comment, orientation, axis and
 * font, written before its first line. */
VELDRIS_API void ps_lp_print(int align, const char *text);

/* The columns text takes in a line printed in a monospaced font: one a
 * character, two for the wide characters of the East Asian scripts (East
 * Asian Width W and F: ideographs, kana, Hangul, fullwidth forms, most
 * emoji), none for those that show nothing (controls, zero-width
 * characters) and for the marks drawn over the character before them
 * (combining accents, Hebrew points, Devanagari's virama and vowel
 * signs); with ps_set_text_bytes(1), one a byte.  A character that a
 * fallback font shows in a line of ps_lp_print takes its columns there.
 * A NULL text: PS_ERR_ARGUMENT and -1. */
VELDRIS_API long ps_text_columns(const char *text);

/* Compact lines, for long listings: with on nonzero, a line printed 'l'
 * one leading below the line before, at the same x, is written "(text) n",
 * and the first of such a run "(text) x y step N", with whole numbers
 * written without decimals.  The two procedures are defined once in the
 * document's set-up when the setting is made in an open document before
 * its first page comment, else on each page that uses them.  Off (the
 * default), every line names its position as ps_text writes it.  The
 * setting lasts until changed, across documents. */
VELDRIS_API void ps_lp_set_compact(int on);

/* Moves the position (points); a position past the bottom ends the page. */
VELDRIS_API void ps_lp_set_position(double x, double y);
VELDRIS_API void ps_lp_form_feed(void); /* ends the page */
VELDRIS_API void ps_lp_home(void);      /* back to the top left of the area */

/* Ends the mode and the document, after a form feed when form_feed is
 * nonzero; lines since the last page end are shown only then. */
VELDRIS_API void ps_lp_end(int form_feed);

/* ------------------------------------------------------------------------
 * Repeat loops: the body written between the two calls is drawn count
 * times by the printer, each pass moved, turned and scaled further.
 * ------------------------------------------------------------------------ */

/* Opens a loop block at origin (x, y); per pass: rotate by angle, translate
 * by (dx, dy), scale by (sx, sy), each only when its magnitude exceeds 0.01
 * (pass 0 and 0 for no scaling).  When one scale factor matters, an axis
 * whose factor does not (or is written as 0) is left unscaled: "1.500
 * 1.000 sc", never a singular matrix.  Returns 1 opened, 0 refused: no
 * document (PS_ERR_NOT_OPEN, nothing changed), a negative count
 * (PS_ERR_ARGUMENT, nothing written), nine loops open already, or no
 * memory. */
VELDRIS_API int ps_repeat(double x, double y, int count, double angle, double dx, double dy,
                          double sx, double sy);
/* Closes the innermost open loop; the current point is its origin after,
 * and the orientation and axis are those from before the loop. */
VELDRIS_API void ps_end_repeat(void);

/* ------------------------------------------------------------------------
 * Fonts
 * ------------------------------------------------------------------------ */

/* Selects font name at size (horizontal) by height (vertical; 0 means equal
 * to size): "[ size 0 0 height 0 0 ]  /name ssf", mirrored when the Y axis is
 * inverted, and records the name in the font lists.  A name that is NULL or
 * holds a blank, a control character or one of ()<>[]{}/% is refused with
 * PS_ERR_ARGUMENT: nothing is written or recorded.  So is a size or height
 * that is not finite, and a size written as 0 (a font of no size has no
 * inverse matrix, and the interpreter stops at its first text); a height
 * written as 0 means equal to size. */
VELDRIS_API void ps_font(const char *name, double size, double height);

/* As ps_font with a font matrix of six doubles given by the caller.  A
 * matrix whose 2 by 2 part, as written, has no inverse is refused with
 * PS_ERR_ARGUMENT. */
VELDRIS_API void ps_font_matrix(const char *name, const double *matrix);

/* Single font operators; they record nothing.  Result as ps_emit. */
VELDRIS_API int ps_findfont(const char *name);     /* /name findfont */
VELDRIS_API int ps_makefont(const double *matrix); /* [ ... ] makefont */
VELDRIS_API int ps_scalefont(double size);         /* size scalefont */
VELDRIS_API int ps_setfont(void);                  /* setfont */

/* ------------------------------------------------------------------------
 * Text placement: one line each, in the current font.  align is 'l' (the
 * text starts at x), 'c' (centred on x) or 'r' (ends at x); another value
 * writes nothing and sets PS_ERR_ARGUMENT.  Result 1 when the line was
 * written.
 * ------------------------------------------------------------------------ */

VELDRIS_API int ps_text(double x, double y, int align, const char *text);
/* Squeezed to no more than width (never enlarged; 0 or less: no squeeze). */
VELDRIS_API int ps_text_fit(double x, double y, int align, double width, const char *text);
/* On a baseline turned by angle degrees about (x, y). */
VELDRIS_API int ps_text_rot(double x, double y, int align, double angle, const char *text);
VELDRIS_API int ps_text_rotfit(double x, double y, int align, double width, double angle,
                               const char *text);

/* ------------------------------------------------------------------------
 * Paragraphs
 * ------------------------------------------------------------------------ */

/* Sets text in the column from x to right, its first baseline one leading
 * below y, in font name at size by height, aligned 'l', 'c', 'r' or 'j'
 * (justified; the last line left).  Height 0 means the size and leading 0
 * the height (as ps_font takes them), so ps_paragraph(font, 10, 0, ..., 0,
 * ...) sets lines 10 points apart.  The printer breaks the lines.  Another
 * alignment, a font ps_font refuses or a number that cannot be written:
 * PS_ERR_ARGUMENT, nothing written. */
VELDRIS_API void ps_paragraph(const char *name, double size, double height, double x,
                              double y, double leading, double right, int alignment,
                              const char *text);

/* ------------------------------------------------------------------------
 * Unicode text and font metrics
 *
 * Every call that prints a text (ps_show, ps_charpath, the ps_text family,
 * ps_paragraph, ps_lp_print) takes UTF-8: each character is shown with the
 * glyph the current font has for it.  Bytes that are not UTF-8 are taken as
 * Latin-1, one byte a character.  A character the font lacks gets a sound
 * substitute (a no-break space a space, a typographic space a move of its
 * width, Greek and mathematical signs from Symbol) or else the replacement
 * glyph, a lozenge, and is counted.  A text of ASCII only is written as it
 * stands, byte for byte.
 * ------------------------------------------------------------------------ */

/* 1: a text's bytes are codes of the current font, written as they stand
 * (for a font's own codes, such as Symbol's); 0 (the start): UTF-8.  Kept
 * across documents. */
VELDRIS_API void ps_set_text_bytes(int flag);

/* 1: only the glyphs that the standard fonts of PostScript printers have
 * (ASCII, Latin-1, Windows-1252's extras, the Central European, Baltic and
 * Turkish letters, Romanian's comma-below letters, the euro sign; Symbol
 * and Dingbats whole); the others are substituted.  0 (the start): every
 * glyph of the interpreter's standard fonts.  Kept across documents. */
VELDRIS_API void ps_set_printer_safe(int flag);

/* The characters printed as the replacement glyph since the document was
 * opened. */
VELDRIS_API long ps_replaced_chars(void);

/* Declares a text the document will print in the current font (one line
 * of each script it will use is enough; each line of the text is shaped
 * on its own, as a text shown alone), writing only the definitions its
 * characters need.  Called before the first page, it puts them in the
 * document's set-up, which every page keeps, so that pages do not repeat
 * them; later, on the current page.  In a loaded font, the definition is
 * one subset of the text's glyphs (declare every text the document will
 * show in it, in one call): pages define nothing for those glyphs.  Returns 1, or 0 when nothing could
 * be written: no document (PS_ERR_NOT_OPEN), a NULL text (PS_ERR_ARGUMENT),
 * an output that refused it (PS_ERR_WRITE), or no memory. */
VELDRIS_API int ps_declare_text(const char *text);

/* The width of text in font name at size, as the interpreter will show it
 * with the current settings (substitutes and fallback fonts included), in
 * the units of size.
 * An unknown font or a NULL text: PS_ERR_ARGUMENT and -1. */
VELDRIS_API double ps_text_width(const char *name, double size, const char *text);

/* How many characters of text font name would show as the replacement
 * glyph with the current settings: those that neither the font, nor its
 * substitutes (a standard font's), its fallbacks or the font search
 * have.  0 when it shows them all.  An unknown font or a
 * NULL text: PS_ERR_ARGUMENT and -1.  Nothing is written; the search may
 * load the fonts it finds, as a text would. */
VELDRIS_API long ps_missing_chars(const char *name, const char *text);

/* Font-wide metrics, in the units of the size: descent and the bounding
 * box's lower edge are negative below the baseline. */
typedef struct ps_metrics {
  double ascent;     /* the top of an ascender ("d") */
  double descent;    /* the bottom of a descender ("p") */
  double cap_height; /* the top of a flat capital */
  double x_height;   /* the top of a flat lower-case letter */
  double bbox[4];    /* llx, lly, urx, ury of all the glyphs */
} ps_metrics;

/* Fills out with the metrics of font name at size.  Returns 1, or 0 with
 * PS_ERR_ARGUMENT for an unknown font or a NULL out. */
VELDRIS_API int ps_font_metrics(const char *name, double size, ps_metrics *out);

/* ------------------------------------------------------------------------
 * Embedded fonts
 *
 * A TrueType font loaded from a file is selected with ps_font by the name
 * that loading gives, and shows the texts of every text call.  Each page
 * that uses it carries a subset of the glyphs it shows, defined before the
 * text that first needs them, so that any page prints alone.  The glyph
 * names and a table of characters let readers of the document get the
 * text back; ps_text_width and ps_font_metrics measure it from its own
 * tables.
 * A page past 255 glyphs of a font shows them in a CID-keyed font of
 * two-byte codes (Level 2).  Fonts of CFF outlines need a Level 3
 * document: in a Level 2 one ps_font refuses them with PS_ERR_LEVEL,
 * writing nothing.  Loaded fonts stay for the life of the program.
 * ------------------------------------------------------------------------ */

/* Loads the font at index (0 for a single font; the font's place in a
 * collection, .ttc) from the TrueType or OpenType file at path, and returns
 * its name for ps_font: its PostScript name, made unique.  The same file and
 * index give the same name again.  NULL when it cannot be loaded, with
 * ps_error PS_ERR_FONT_UNREADABLE (no such file, a damaged file, an index
 * past the collection, outlines neither TrueType nor CFF),
 * PS_ERR_FONT_RESTRICTED (its licence forbids embedding, or subsetting), or
 * PS_ERR_FONT_UNAVAILABLE (built without HarfBuzz, or its shared objects
 * cannot be loaded: the library opens them the first time a font is
 * loaded).  Nothing is written. */
VELDRIS_API const char *ps_font_load(const char *path, int index);

/* As ps_font_load for the installed font of family ("DejaVu Sans") in
 * style ("Bold", "Italic"; NULL or "" for the regular one), as fontconfig
 * finds it.  A family that is not installed: NULL and PS_ERR_FONT_NOT_FOUND
 * (fontconfig's nearest other family is not taken); built without
 * fontconfig, or it cannot be loaded: PS_ERR_FONT_UNAVAILABLE. */
VELDRIS_API const char *ps_font_find(const char *family, const char *style);

/* Shaping and fallback fonts.
 *
 * A text in a loaded font is shaped as a typesetter sets it: kerning,
 * ligatures and the scripts that join or reorder their letters (Arabic,
 * Devanagari, Thai), right-to-left runs (Arabic, Hebrew) set from right to
 * left, digits among them from left to right.  Each glyph is placed where
 * shaping puts it (xshow, or xyshow when a glyph moves up or down), and
 * reads back as the characters it stands for, a ligature as several.  A
 * character the font lacks is shown in the first of its fallback fonts
 * that has it, else, with the search on, in a font that fontconfig finds;
 * else it is the font's replacement glyph, counted by ps_replaced_chars.
 *
 * A standard font takes fallbacks and the search too, for the characters
 * it has no glyph or substitute for.  Its own characters stay in it, as
 * they are written without fallbacks; the others are shown in pieces of
 * the loaded fonts that have them, one after the other in one line, and
 * the blanks, digits and punctuation between two characters of one such
 * font go with them, so that a right-to-left phrase is set as a whole.
 * The text is placed as a whole: centred, right-aligned, squeezed and
 * turned by the width of all its pieces, which ps_text_width gives.  A
 * paragraph with such pieces is set on the host, line by line, as one in a
 * loaded font is.  In the line printer (ps_lp_print) with a monospaced
 * standard font, each loaded font's piece takes the columns of its
 * characters (ps_text_columns), squeezed into them when it is wider, so
 * that what follows it keeps its column. */

/* 1 (the start): texts in loaded fonts are shaped.  0: each character is
 * its glyph at the glyph's own advance, in the order of the text, and a
 * text that its font has whole is written for the text procedures as a
 * standard font's is.  Kept across documents. */
VELDRIS_API void ps_set_shaping(int flag);

/* Adds the loaded font fallback to the fonts that show, in the order
 * added, the characters that font name, loaded or standard, lacks (at most
 * 8 for each font); a NULL fallback empties the list.  Returns 1, or 0
 * with PS_ERR_ARGUMENT when name is neither, fallback is not a loaded
 * font, they are the same, or the list is full; 0 without a code when no
 * memory was left for the standard fonts' lists. */
VELDRIS_API int ps_font_fallback(const char *name, const char *fallback);

/* 1: a character that a font and its fallbacks lack is shown in the
 * installed TrueType font that fontconfig prefers for it, loaded the first
 * time.  0 (the start): it is not searched for.  Returns 1, or 0 with
 * PS_ERR_FONT_UNAVAILABLE when built without fontconfig or when it (or
 * HarfBuzz) cannot be loaded. */
VELDRIS_API int ps_set_font_search(int flag);

#ifdef __cplusplus
}
#endif

#endif /* VELDRIS_H */
