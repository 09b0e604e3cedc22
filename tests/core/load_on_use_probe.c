/* A program of the library's calls alone, linked with none of the optional
 * libraries: it writes a page in a standard font, then loads a font,
 * turns the font search on and reads a PNG image, and says after each
 * step which of those libraries the process has mapped, and what each
 * call returned.
 *
 *   load-on-use-probe OUTPUT.ps FONT.ttf IMAGE.png */
#include <stdio.h>
#include <string.h>

#include <veldris.h>

static void mapped(const char *step) {
  static const char *const names[] = {"libharfbuzz.so", "libharfbuzz-subset.so", "libfontconfig.so",
                                      "libpng16.so", "libjpeg.so"};
  char line[4096];
  unsigned i;
  printf("%s:", step);
  for (i = 0; i < sizeof names / sizeof names[0]; ++i) {
    FILE *maps = fopen("/proc/self/maps", "r");
    int found = 0;
    while (maps && !found && fgets(line, sizeof line, maps)) found = strstr(line, names[i]) != NULL;
    if (maps) fclose(maps);
    if (found) printf(" %s", names[i]);
  }
  printf("\n");
}

int main(int argc, char **argv) {
  const char *font;
  int searching, image;
  if (argc != 4) return 2;
  ps_set_output(argv[1]);
  if (!ps_init(0, 1, "probe", "probe", "2026-12-23", "tests", NULL, NULL, 0)) return 1;
  ps_page_comment(NULL);
  ps_font("Helvetica", 12, 0);
  ps_text(72, 720, 'l', "Standard fonts only");
  mapped("standard");

  font = ps_font_load(argv[2], 0);
  printf("font: %s %d\n", font ? "loaded" : "refused", ps_error);
  if (font) {
    ps_font(font, 12, 0);
    ps_text(72, 700, 'l', "Loaded font: Gr\xc3\xbc\xc3\x9f" "e");
  }
  mapped("font");

  searching = ps_set_font_search(1);
  printf("search: %d %d\n", searching, ps_error);
  mapped("search");

  image = ps_load_image(argv[3]);
  printf("image: %s %d\n", image > 0 ? "loaded" : "refused", ps_error);
  if (image > 0) ps_draw_image(image, 72, 500, 100, 100);
  mapped("image");

  ps_end(1);
  printf("end: %d\n", ps_error);
  return 0;
}
