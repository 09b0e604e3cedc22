/* The same greeting in twenty languages and their scripts, from fonts
 * installed on the system: DejaVu Sans found by its family name through
 * fontconfig, with the fonts of Devanagari, Thai and the Chinese, Japanese
 * and Korean characters as its fallbacks, and fontconfig asked for any
 * script none of them has.  Each text is shaped: Arabic letters joined and
 * set from right to left, Devanagari clusters formed, marks stacked.  The
 * last line is Helvetica's, with DejaVu Sans as its fallback: Helvetica's
 * own letters stay Helvetica's, the others come from the loaded fonts.
 *
 *   world [output.ps]      (default world.ps; "prn" prints it) */
#include <stdio.h>

#include <veldris.h>

struct greeting {
  const char *language; /* in its own script */
  const char *text;
};

static const struct greeting greetings[] = {
    {"English", "Hello, world!"},
    {"Français", "Bonjour à tous !"},
    {"Tiếng Việt", "Xin chào thế giới!"},
    {"Polski", "Witaj, świecie!"},
    {"Ελληνικά", "Γειά σου, κόσμε!"},
    {"Русский", "Здравствуй, мир!"},
    {"Українська", "Привіт, світе!"},
    {"ქართული", "გამარჯობა, მსოფლიო!"},
    {"Հայերեն", "Բարեւ, աշխարհ!"},
    {"עברית", "שלום עולם!"},
    {"العربية", "مرحبا بالعالم!"},
    {"فارسی", "سلام دنیا!"},
    {"हिन्दी", "नमस्ते दुनिया!"},
    {"मराठी", "नमस्कार जग!"},
    {"ไทย", "สวัสดีชาวโลก!"},
    {"中文", "你好，世界！"},
    {"日本語", "こんにちは、世界！"},
    {"한국어", "안녕하세요, 세계!"},
    {"Türkçe", "Merhaba dünya!"},
    {"Esperanto", "Saluton, mondo!"},
};

/* Fallbacks, in the order they are tried, by family. */
static const char *const fallbacks[] = {"Lohit Devanagari", "Garuda", "Droid Sans Fallback"};

int main(int argc, char **argv) {
  const char *font, *bold;
  const double name_edge = 190, column = 206;
  double y = 668;
  unsigned i;

  font = ps_font_find("DejaVu Sans", NULL);
  if (!font) {
    fprintf(stderr, "world: DejaVu Sans is not installed (fonts-dejavu-core), error %d\n",
            ps_error);
    return 1;
  }
  bold = ps_font_find("DejaVu Sans", "Bold");
  if (!bold) bold = font;
  for (i = 0; i < sizeof fallbacks / sizeof fallbacks[0]; ++i) {
    const char *other = ps_font_find(fallbacks[i], NULL);
    if (other) {
      ps_font_fallback(font, other);
      ps_font_fallback(bold, other);
    } else {
      fprintf(stderr, "world: %s is not installed; fontconfig will be asked\n", fallbacks[i]);
    }
  }
  ps_set_font_search(1);
  ps_font_fallback("Helvetica", font);

  ps_set_output(argc > 1 ? argv[1] : "world.ps");
  if (!ps_init(0, 1, "Hello, world", "world.c", "2026-12-22", "Readers", NULL, NULL, 0)) {
    fprintf(stderr, "world: cannot open the output\n");
    return 1;
  }
  ps_page_comment(NULL);
  ps_font(bold, 22, 0);
  ps_text(306, 720, 'c', "Hello, world — Γειά σου κόσμε — مرحبا — 你好");
  ps_setgray(0.5);
  ps_line(72, 700, 540, 700);
  for (i = 0; i < sizeof greetings / sizeof greetings[0]; ++i) {
    ps_setgray(0.35);
    ps_font(font, 10, 0);
    ps_text(name_edge, y, 'r', greetings[i].language);
    ps_setgray(0);
    ps_font(font, 17, 0);
    ps_text(column, y, 'l', greetings[i].text);
    y -= 30;
  }
  ps_setgray(0.5);
  ps_line(72, y + 10, 540, y + 10);
  ps_setgray(0);
  ps_font("Helvetica", 12, 0);
  ps_text(306, y - 12, 'c', "In Helvetica: Tokyo 東京, Tel Aviv תל אביב, Delhi दिल्ली, Seoul 서울");
  ps_end(1);
  if (ps_error) {
    fprintf(stderr, "world: error %d while writing\n", ps_error);
    return 1;
  }
  if (ps_replaced_chars())
    fprintf(stderr, "world: %ld characters had no font and show as a replacement\n",
            ps_replaced_chars());
  return 0;
}
