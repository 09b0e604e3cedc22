// The PostScript language level a document is written for.
#pragma once

namespace veldris {

// The level of the document being written: what the setting held when it
// was opened.  2 unless the program asked for 3.
int document_level();
// ps_init takes the setting for the document it opens.
void take_language_level();

}  // namespace veldris
