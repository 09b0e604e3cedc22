// Font selection, as other rooms need it.
#pragma once

#include "core/buffer.h"

namespace veldris {

// Whether name can stand in a name literal; sets PS_ERR_ARGUMENT when not.
bool valid_font_name(const char *name);
// The height of a font that ps_font selects at size by height.
double font_height(double size, double height);
// Whether a font of this matrix can measure and show text: six writable
// numbers whose 2 by 2 part, as written, has an inverse.  Sets
// PS_ERR_ARGUMENT when not.
bool usable_font_matrix(const double *matrix);
// Writes the latest font selection again, on a page that starts without it.
void reselect_font();
// Whether the latest selection's matrix, written at the precision of now,
// still has an inverse (a size of 0.5 written with no decimals has none).
// Leaves the error word as it was.
bool current_matrix_usable();
// The name of the latest selection ("" before any), and its matrix as the
// selection writes it, "[ ... ] ".
const char *current_font_name();
void put_current_matrix(Buffer &out);
// A number that changes with every selection: while it and the precision
// stay, the latest selection's name and matrix are as they were.
unsigned font_selection_serial();
// The latest selection's matrix, six numbers.
const double *current_font_matrix();

}  // namespace veldris
