// PDF output: the document is piped to Ghostscript's pdfwrite device as it
// is written.
//
// Ghostscript writes a PDF that looks whole even when the document stops
// at a PostScript error, and only its exit status tells.  So it writes to
// a file of its own beside the one named, which takes the name only when
// Ghostscript has finished without error; otherwise it is removed.
#include "core/pdf.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include "core/buffer.h"
#include "core/client.h"
#include "core/memory.h"
#include "core/number_format.h"

namespace veldris {

namespace {

// A new file beside name, created with the permissions any other output
// of the library gets.
int create_partial(const char *name, Buffer &partial) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    partial.clear();
    partial.append(name).append(".part-");
    put_int(partial, getpid());
    partial.push('-');
    put_int(partial, attempt);
    if (!partial.ok()) return -1;
    int fd = open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void forget(Pdf &pdf) {
  store_text(&pdf.name, nullptr);
  store_text(&pdf.partial, nullptr);
}

}  // namespace

FILE *pdf_open(Pdf &pdf, const char *name, bool eps_crop) {
  Buffer partial;
  int fd = create_partial(name, partial);
  if (fd < 0) return nullptr;
  if (!store_text(&pdf.name, name) || !store_text(&pdf.partial, partial.c_str())) {
    close(fd);
    unlink(partial.c_str());
    forget(pdf);
    return nullptr;
  }
  // The PDF goes to Ghostscript's standard output, never to a file named on
  // its command line: Ghostscript reads a "%" in an output name as a page
  // number format and a leading "|" as a command to run.  What the
  // document prints goes to its standard error instead, so that it cannot
  // mix with the PDF.  The letter sheet is the library's page; a document
  // that sets a page size of its own keeps it.  Every font is embedded,
  // the standard ones too: a viewer's own copies of those have Latin
  // glyphs only, and without the fonts' widths text extractors guess where
  // each glyph ends.
  const char *argv[16] = {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite",
                          "-sPAPERSIZE=letter", "-sstdout=%stderr", "-sOutputFile=-"};
  int n = 9;
  if (eps_crop) argv[n++] = "-dEPSCrop";
  argv[n++] = "-c";
  argv[n++] = "<</NeverEmbed []>> setdistillerparams";
  argv[n++] = "-f";
  argv[n++] = "-";
  argv[n] = nullptr;
  FILE *stream = client_open(pdf.ghostscript, argv, fd);
  close(fd);
  if (!stream) {
    unlink(pdf.partial);
    forget(pdf);
  }
  return stream;
}

bool pdf_close(Pdf &pdf, FILE *stream, bool written) {
  bool made = client_close(pdf.ghostscript, stream) && written;
  made = made && std::rename(pdf.partial, pdf.name) == 0;
  if (!made) {
    // No file under the name: neither a PDF that stops short nor an earlier
    // one that this document was to replace.
    unlink(pdf.partial);
    unlink(pdf.name);
  }
  forget(pdf);
  return made;
}

}  // namespace veldris
