// Handing documents to Ghostscript, the tests' stand-in for a printer.
#pragma once

#include <string>
#include <vector>

#include "process.h"

namespace test {

// Renders the document at path on the given device; extra arguments go
// before the file.
Outcome ghostscript(const std::string &path, const std::string &device = "nullpage",
                    const std::vector<std::string> &extra = {});

// Empty when Ghostscript renders the document without a PostScript error,
// otherwise what it reported.
std::string render_errors(const std::string &path);

// Renders a document given as text.
std::string render_errors_of_text(const std::string &document);

}  // namespace test
