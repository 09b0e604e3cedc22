// The language level: which operators and filters a document may use.
#include "document/language_level.h"

#include "veldris.h"

namespace veldris {

namespace {

// Every interpreter of Level 2 reads what the library writes by default;
// Level 3 adds smooth shading and the Flate filter.  The setting holds for
// the documents opened after it, as the precision does.
VELDRIS_THREAD_LOCAL int asked_level = 2;
VELDRIS_THREAD_LOCAL int level_of_document = 2;

}  // namespace

int document_level() { return level_of_document; }

void take_language_level() { level_of_document = asked_level; }

}  // namespace veldris

extern "C" int ps_set_language_level(int level) {
  if (level != 2 && level != 3) {
    ps_error = PS_ERR_ARGUMENT;
    return 0;
  }
  veldris::asked_level = level;
  return 1;
}
