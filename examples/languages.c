/* One sentence in twelve languages, in four families of the standard
 * fonts: UTF-8 texts in, every letter printed with its own glyph.  The
 * names of the languages stand right-aligned in a column that the program
 * lays out itself, from the widths ps_text_width gives on the host.
 *
 *   languages [output.ps]      (default languages.ps; "prn" prints it) */
#include <stdio.h>

#include <veldris.h>

struct language {
  const char *name;
  const char *sentence;
};

static const struct language languages[] = {
    {"Deutsch", "Alle Menschen sind frei und gleich an Würde und Rechten geboren."},
    {"Français", "Tous les êtres humains naissent libres et égaux en dignité et en droits."},
    {"Polski", "Wszyscy ludzie rodzą się wolni i równi pod względem swej godności i swych praw."},
    {"Čeština", "Všichni lidé rodí se svobodní a sobě rovní co do důstojnosti a práv."},
    {"Türkçe", "Bütün insanlar hür, haysiyet ve haklar bakımından eşit doğarlar."},
    {"Íslenska", "Hver maður er borinn frjáls og jafn öðrum að virðingu og réttindum."},
    {"Ελληνικά", "Όλοι οι άνθρωποι γεννιούνται ελεύθεροι και ίσοι στην αξιοπρέπεια και τα δικαιώματα."},
    {"Русский", "Все люди рождаются свободными и равными в своём достоинстве и правах."},
    {"Українська", "Всі люди народжуються вільними і рівними у своїй гідності та правах."},
    {"Български", "Всички хора се раждат свободни и равни по достойнство и права."},
    {"Română", "Toate ființele umane se nasc libere și egale în demnitate și în drepturi."},
    {"Esperanto", "Ĉiuj homoj estas denaske liberaj kaj egalaj laŭ digno kaj rajtoj."},
};

static const char *const families[] = {"Times-Roman", "Helvetica", "Palatino-Roman",
                                       "NewCenturySchlbk-Roman"};

int main(int argc, char **argv) {
  const double name_edge = 150, column = 162, right = 560, size = 10.5;
  double y = 680;
  int i;

  ps_set_output(argc > 1 ? argv[1] : "languages.ps");
  if (!ps_init(0, 1, "One sentence, twelve languages", "languages.c", "2026-12-22", "Readers",
               NULL, NULL, 0)) {
    fprintf(stderr, "languages: cannot open the output\n");
    return 1;
  }
  ps_page_comment("Languages");
  ps_font("Helvetica-Bold", 18, 0);
  ps_text(306, 730, 'c', "Article 1 — twelve languages, four families");

  for (i = 0; i < 12; ++i) {
    const char *family = families[i % 4];
    /* The name ends at the column's edge: its width measured here. */
    double width = ps_text_width("Helvetica-Oblique", size, languages[i].name);
    ps_font("Helvetica-Oblique", size, 0);
    ps_text(name_edge - width, y - 14, 'l', languages[i].name);
    ps_paragraph(family, size, 0, column, y, 14, right, 'j', languages[i].sentence);
    y -= 14 + 14 * (ps_text_width(family, size, languages[i].sentence) > right - column) + 12;
  }

  ps_font("Times-Italic", 9, 0);
  ps_text(306, y - 20, 'c', "Times, Helvetica, Palatino and New Century Schoolbook, by turns.");
  if (ps_replaced_chars() != 0) fprintf(stderr, "languages: some letters were replaced\n");
  ps_end(1);
  return 0;
}
