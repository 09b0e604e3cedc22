// Font selection, as other rooms need it.
#pragma once

namespace veldris {

// Whether name can stand in a name literal; sets PS_ERR_ARGUMENT when not.
bool valid_font_name(const char *name);
// Writes the latest font selection again, on a page that starts without it.
void reselect_font();

}  // namespace veldris
