// The demonstration program: a console menu of test pages.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "pages.h"
#include "publisher.h"
#include "veldris.h"

namespace {

const char kRule[] =
    "\n*****************************************************************************";
const char kIndent[] = "\n                          ";
const char kMenu[] =
    "\nGraphics        1:"
    "\nText            2:"
    "\nLine Printer    3:"
    "\nLooping         4:"
    "\nPixel Lock      5:"
    "\nDash Patterns   6:"
    "\nLogo            7:"
    "\nFillpatterns    8:"
    "\nInverted Y Axis 9:"
    "\nQuit            Q:"
    "\n> ";

void say(const char *text) { std::fputs(text, stdout); }

void print_banner() {
  say(kRule);
  say(kRule);
  say("\n                                VELDRIS");
  const char *details[] = {publisher::name, publisher::street, publisher::city};
  for (const char *line : details) say(kIndent), say(line);
  say(kIndent), say("TEL "), say(publisher::telephone);
  say(kIndent), say("FAX "), say(publisher::fax);
  say(kRule);
  say("\n");
  say("\n                          Select a Test Function");
  say(kRule);
  say(kRule);
  say("\n");
  say(kMenu);
}

// Reads one integer; a failed read leaves value as it was.
bool read_number(int16_t &value) {
  std::fflush(stdout);
  int read;
  if (std::scanf("%d", &read) != 1) return false;
  value = static_cast<int16_t>(read);
  return true;
}

void run_test(int16_t choice) {
  switch (choice) {
    case 1: test_graphics(); break;
    case 2: test_text(); break;
    case 3: test_line_printer(); break;
    case 4: test_looping(); break;
    case 5: test_pixel_lock(); break;
    case 6: test_dash_patterns(); break;
    case 7: draw_logo(4.0, 306.0, 396.0); break;
    case 8: test_fill_patterns(); break;
    case 9: test_inverted_y(); break;
    default: say("\nInvalid selection"); break;
  }
}

}  // namespace

int main() {
  int16_t test = 0;
  int16_t output = 0;
  for (;;) {
    print_banner();
    if (!read_number(test)) break;
    say("\nSend the output to: 1) DEFAULT.PS  2) PRN   > ");
    read_number(output);
    if (output == 2) ps_set_output("prn");
    if (output == 1) ps_set_output("DEFAULT.PS");
    if (!ps_init_default()) {
      say("\ninit did not work");
      continue;
    }
    ps_page_comment(nullptr);
    draw_logo(0.5, 540.0, 720.0);
    run_test(test);
    ps_end(1);
  }
  std::fflush(stdout);
  return EXIT_SUCCESS;
}
