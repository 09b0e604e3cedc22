// PDF output through Ghostscript.
#pragma once

#include <cstdio>

#include "core/client.h"

namespace veldris {

// A PDF being made: Ghostscript, and the files it is written to.
struct Pdf {
  Client ghostscript;
  char *name = nullptr;     // the file asked for
  char *partial = nullptr;  // where Ghostscript writes until it has finished
};

// Ghostscript's pdfwrite device turns the document into the file name.
// The PDF is written beside it and takes the name only when Ghostscript
// has finished without error.  eps_crop: the page is the bounding box of
// the EPS header.
FILE *pdf_open(Pdf &pdf, const char *name, bool eps_crop);
// Ends the PDF: written tells whether every byte of the document reached
// Ghostscript.  Returns false when the PDF could not be made; no file of
// that name is left then.
bool pdf_close(Pdf &pdf, FILE *stream, bool written);

}  // namespace veldris
