// Placing raster images: the images a program has loaded, written where
// a document first needs them and drawn by name.
#include "image/image.h"

#include <cstring>
#include <new>

#include "core/emitter.h"
#include "core/file_input.h"
#include "core/memory.h"
#include "core/number_format.h"
#include "core/page_resources.h"
#include "core/thread_state.h"
#include "document/language_level.h"
#include "graphics/color.h"
#include "image/ascii85.h"
#include "image/image_libraries.h"


using namespace veldris;

namespace veldris {

bool plausible_size(long long width, long long height, long long components, std::size_t size,
                    long long ratio) {
  if (width < 1 || height < 1 || width > kMostSide || height > kMostSide) return false;
  long long samples = width * height * components;
  return samples <= static_cast<long long>(kMostSamples) &&
         samples / ratio <= static_cast<long long>(size);
}

}  // namespace veldris

namespace {

// A loaded image and where it was written: into the set-up of document
// number setup_document (every page of that document draws it by name),
// or else onto each page that draws it.  Numbers are reused once freed,
// so that a program writes the same document each time it runs; the
// serial tells two images of one number apart.
struct Loaded {
  Image image;
  int number = 0;
  unsigned long serial = 0;
  bool in_setup = false;
  unsigned long setup_document = 0;
  Loaded *next = nullptr;
};

// The thread's loaded images: what a thread leaves loaded is given back
// when it ends.
struct LoadedImages {
  Loaded *first = nullptr;
  LoadedImages() = default;
  LoadedImages(const LoadedImages &) = delete;
  LoadedImages &operator=(const LoadedImages &) = delete;
  ~LoadedImages() {
    while (Loaded *l = first) {
      first = l->next;
      l->~Loaded();
      mem_free(l);
    }
  }
};
thread_local LoadedImages loaded_images;
VELDRIS_THREAD_LOCAL unsigned long last_serial = 0;

Loaded *find(int number) {
  for (Loaded *l = loaded_images.first; l; l = l->next)
    if (l->number == number) return l;
  return nullptr;
}

int fail(int error) {
  ps_error = static_cast<int16_t>(error);
  return 0;
}

const unsigned char *bytes_of(const Buffer &b) {
  return reinterpret_cast<const unsigned char *>(b.data());
}

// The data the interpreter reads for an image, and the filter that turns
// it into samples.
struct Form {
  const Buffer *data;
  Buffer own;  // samples compressed here
  Line filter;
  int bits = 8;
};

void choose_form(const Image &image, Form &form) {
  bool level3 = document_level() >= 3;
  form.data = &image.samples;
  if (image.dct.size()) {
    form.data = &image.dct;
    form.filter->append(" /DCTDecode filter");
  } else if (level3 && image.flate.size()) {
    form.data = &image.flate;
    form.bits = image.flate_bits;
    int colors = image.palette_entries ? 1 : image.space;
    form.filter->append(" << /Predictor 15 /Colors ");
    put_int(*form.filter, colors);
    form.filter->append(" /BitsPerComponent ");
    put_int(*form.filter, form.bits);
    form.filter->append(" /Columns ");
    put_int(*form.filter, image.width);
    form.filter->append(" >> /FlateDecode filter");
  }
#ifdef VELDRIS_HAVE_ZLIB
  else if (level3 && zlib_library()) {
    uLongf size = veldris::compressBound(static_cast<uLong>(image.samples.size()));
    if (char *at = form.own.room(size)) {
      if (veldris::compress2(reinterpret_cast<Bytef *>(at), &size, bytes_of(image.samples),
                    static_cast<uLong>(image.samples.size()), 6) == Z_OK) {
        form.own.commit(size);
        form.data = &form.own;
        form.filter->append(" /FlateDecode filter");
      }
    }
  }
#endif
}

// "/vimN" or "vimN" with a suffix.
void put_name(Buffer &out, int number, const char *suffix, bool literal) {
  if (literal) out.push('/');
  out.append("vim");
  put_int(out, number);
  out.append(suffix);
}

// The image's data as an array of strings "vimNs" (no string of a Level 2
// interpreter holds more than 65535 bytes), each an ASCII85 literal, and
// the procedure "vimN" that draws it in the rectangle x y width height
// given on the stack.
bool write_definition(const Loaded &l) {
  const Image &image = l.image;
  Form form;
  choose_form(image, form);
  const std::size_t kString = 60000;
  std::size_t size = form.data->size();
  Line head;
  put_name(*head, l.number, "s", true);
  head->append(" [");

  Line draw;
  draw->append("] def\n");
  put_name(*draw, l.number, "", true);
  draw->append(" { gsave 4 2 roll translate scale ");
  if (image.palette_entries) {
    draw->append("[ /Indexed ").append(device_space_name(image.space)).push(' ');
    put_int(*draw, image.palette_entries - 1);
    draw->append(" <");
    static const char digits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < image.palette.size(); ++i) {
      if (i % 32 == 0) draw->push('\n');
      auto byte = static_cast<unsigned char>(image.palette.data()[i]);
      draw->push(digits[byte >> 4]).push(digits[byte & 15]);
    }
    draw->append("> ]");
  } else {
    draw->append(device_space_name(image.space));
  }
  draw->append(" setcolorspace ");
  put_name(*draw, l.number, "i", true);
  draw->append(" 0 def\n<< /ImageType 1 /Width ");
  put_int(*draw, image.width);
  draw->append(" /Height ");
  put_int(*draw, image.height);
  draw->append(" /BitsPerComponent ");
  put_int(*draw, form.bits);
  draw->append(" /Decode [");
  if (image.palette_entries) {
    draw->append(" 0 ");
    put_int(*draw, (1 << form.bits) - 1);
  } else {
    for (int c = 0; c < image.space; ++c) draw->append(image.inverted ? " 1 0" : " 0 1");
  }
  draw->append(" ] /ImageMatrix [ ");
  put_int(*draw, image.width);
  draw->append(" 0 0 ");
  put_int(*draw, -image.height);
  draw->append(" 0 ");
  put_int(*draw, image.height);
  draw->append(" ]\n/DataSource { ");
  // The procedure hands the strings over one by one, and an empty string
  // at the end.
  Line s, i;
  put_name(*s, l.number, "s", false);
  put_name(*i, l.number, "i", false);
  draw->append(i->c_str()).push(' ').append(s->c_str()).append(" length lt { ");
  draw->append(s->c_str()).push(' ').append(i->c_str()).append(" get /");
  draw->append(i->c_str()).push(' ').append(i->c_str()).append(" 1 add def } { () } ifelse }");
  draw->append(form.filter->c_str()).append("\n>> image grestore } def");
  // Every line is built, and the room for the data taken, before the
  // first is written.
  Line block;
  if (!head->ok() || !draw->ok() || !form.filter->ok() || !take_ascii85_room(*block)) {
    ps_error = PS_ERR_MEMORY;
    return false;
  }
  bool written = emit_line(*head) == 1;
  for (std::size_t at = 0; at < size; at += kString) {
    std::size_t part = size - at < kString ? size - at : kString;
    written = write_ascii85(*block, bytes_of(*form.data) + at, part) && written;
  }
  return emit_line(*draw) == 1 && written;
}

// Reads an image file of any format the library knows, by its signature.
Loaded *load(const char *path, int &error) {
  Buffer file;
  error = read_whole_file(path, file);
  if (error != PS_OK) return nullptr;
  void *room = mem_alloc(sizeof(Loaded));
  if (!room) {
    error = PS_ERR_MEMORY;
    return nullptr;
  }
  auto *l = new (room) Loaded;
  const unsigned char *bytes = bytes_of(file);
  std::size_t size = file.size();
  bool ok;
  if (size >= 8 && std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) == 0)
    ok = read_png(bytes, size, l->image, error);
  else if (size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
    ok = read_jpeg(file, l->image, error);
  else
    ok = false, error = PS_ERR_IMAGE;
  if (!ok) {
    l->~Loaded();
    mem_free(l);
    return nullptr;
  }
  return l;
}

int keep(Loaded *l) {
  int number = 1;
  while (find(number)) ++number;
  l->number = number;
  l->serial = ++last_serial;
  l->next = loaded_images.first;
  loaded_images.first = l;
  // Loaded into a document before its first page: written once into the
  // set-up, which every page keeps.  Not inside a repeat loop's body, which
  // may run no time at all, nor inside a save, whose restore would undo
  // it: pages then define it where they first draw it.
  // A write the output refuses changes nothing here, as in every call: the
  // document is then damaged anyway, and PS_ERR_WRITE says so.  A
  // definition left unwritten for lack of memory is written by the pages.
  if (ps_state.is_open == 1 && in_setup()) {
    if (write_definition(*l) || ps_error != PS_ERR_MEMORY) {
      l->in_setup = true;
      l->setup_document = document_number();
    } else {
      ps_error = PS_OK;
    }
  }
  return l->number;
}

}  // namespace

extern "C" {

int ps_load_image(const char *path) {
  if (missing(path)) return 0;
  int error = PS_OK;
  Loaded *l = load(path, error);
  if (!l) return fail(error);
  ps_error = PS_OK;
  return keep(l);
}

int ps_load_samples(int width, int height, int space, const unsigned char *samples) {
  if (!samples || !color_components(space) || width < 1 || height < 1 || width > kMostSide ||
      height > kMostSide)
    return fail(PS_ERR_ARGUMENT);
  std::size_t size = static_cast<std::size_t>(width) * height * space;
  if (size > kMostSamples) return fail(PS_ERR_ARGUMENT);
  void *room = mem_alloc(sizeof(Loaded));
  if (!room) return fail(PS_ERR_MEMORY);
  auto *l = new (room) Loaded;
  l->image.width = width;
  l->image.height = height;
  l->image.space = space;
  l->image.samples.append(reinterpret_cast<const char *>(samples), size);
  if (!l->image.samples.ok()) {
    l->~Loaded();
    mem_free(l);
    return fail(PS_ERR_MEMORY);
  }
  ps_error = PS_OK;
  return keep(l);
}

int ps_draw_image(int image, double x, double y, double width, double height) {
  if (ps_state.is_open != 1) return fail(PS_ERR_NOT_OPEN);
  Loaded *l = find(image);
  if (!l || !finite({x, y, width, height})) return fail(PS_ERR_ARGUMENT);
  bool named = l->in_setup && l->setup_document == document_number();
  if (!named) {
    Line key;
    key->append("image ");
    put_int(*key, static_cast<long long>(l->serial));
    // The page has the definition only once it is written: without it,
    // the call would name what the interpreter does not know.
    if (!key->ok()) return fail(PS_ERR_MEMORY);
    if (!page_has(key->c_str())) {
      if (!write_definition(*l) && ps_error == PS_ERR_MEMORY) return 0;
      page_needs(key->c_str());
    }
  }
  Line line;
  const double operands[] = {x, y, width, height};
  for (double v : operands) {
    put_number(*line, v);
    line->push(' ');
  }
  put_name(*line, l->number, "", false);
  return emit_line(*line);
}

int ps_place_image(const char *path, double x, double y, double width, double height) {
  if (missing(path)) return 0;
  if (ps_state.is_open != 1) return fail(PS_ERR_NOT_OPEN);
  if (!finite({x, y, width, height})) return 0;
  int error = PS_OK;
  Loaded *l = load(path, error);
  if (!l) return fail(error);
  int number = keep(l);
  int drawn = ps_draw_image(number, x, y, width, height);
  ps_free_image(number);
  return drawn;
}

void ps_free_image(int image) {
  for (Loaded **at = &loaded_images.first; *at; at = &(*at)->next)
    if ((*at)->number == image) {
      Loaded *l = *at;
      *at = l->next;
      l->~Loaded();
      mem_free(l);
      return;
    }
}

}  // extern "C"
