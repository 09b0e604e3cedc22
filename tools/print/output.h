// Where the document goes: a PostScript file, a PDF (by the name's
// ending), standard output or a printer.
#pragma once

#include <string>

#include "layout.h"

namespace print {

struct Target {
  enum Kind { kStandardOutput, kFile, kPrinter } kind = kStandardOutput;
  std::string name;  // the file, or the printer ("" for the default one)
};

// Opens the document; on failure says why on standard error.
bool open_document(const Target &target, const Settings &settings, const std::string &title);
// Ends it; false (said on standard error) when any of it could not be
// written.
bool close_document(const Target &target);
// Whether a write of the document has failed, so that printing can stop.
bool output_failed();

}  // namespace print
