// Lines stored in place: what a run does out of line.
#include "core/run.h"

namespace veldris {

char *Run::more_room(const char *start, char *at, std::size_t most) {
  hand_over(start, at);
  return block_tail(most);
}

}  // namespace veldris
