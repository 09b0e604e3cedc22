// Definitions a page needs: which of them the current page has already.
#pragma once

#include <cstddef>

#include "core/buffer.h"

namespace veldris {

// Some definitions are written only into documents that use them (a
// re-encoded font, a color space, a pattern).  Each page that uses one
// must carry it, so that a page tool can take the page out of the document
// and print it alone: a definition is written where a page first uses it,
// and the page's later uses only refer to it.  A page here is what a
// "%%Page:" comment begins; a "restore" undoes what was defined since its
// "save", so those definitions are forgotten too.
//
// Whether the current page still needs the definition named key (a short
// text without NUL, unique to what it defines).  When it does, it is
// counted as defined from now on, and the caller writes it.  When the
// record cannot be kept for lack of memory, every use counts as the first:
// the definition is written again, never left out.  Inside a repeat loop
// every use counts as the first, and is not recorded.
bool page_needs(const char *key);
// Whether the current page has the definition already, recording nothing:
// for a caller that builds the definition before it asks page_needs.
bool page_has(const char *key);

// A number that changes whenever the record forgets anything (a new page,
// a restore, a new document): while it stays, what was defined is defined.
unsigned page_resources_version();

// A PostScript name for the definition of key: prefix and 16 hex digits
// of a hash of key, so that a definition of any text (a spot color's name)
// gets a plain name that is the same on every page.
void put_resource_name(Buffer &out, const char *prefix, const char *key, std::size_t length);

// Whether a "%%Page:" comment was written in this document: definitions
// made before it stand in the document's set-up, which every page keeps.
bool page_begun();

// Whether what is defined now stands in the document's set-up: before the
// first page, outside every repeat loop (whose body may run no time at
// all) and every save (whose restore would undo it).
bool in_setup();

// Which document the record is of: a number that changes whenever a
// document begins or ends, so that what was written into one document is
// not taken for written into the next.
unsigned long document_number();

// A new page begins ("%%Page:"): nothing is defined on it yet.
void forget_page_resources();
// A document begins or ends: nothing is defined, nothing saved, and the
// record's memory is given back.
void forget_document_resources();
// "save" and "restore" as the document writes them.
void resources_saved();
void resources_restored();
// How many saves are open: 0 at the document's top level.
int resources_save_level();

}  // namespace veldris
