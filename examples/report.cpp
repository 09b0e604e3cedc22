// The same two-page report from C++: a titled page with shapes and text,
// then a listing from the line-printer mode.
//
//   report-cpp [output.ps]      (default report-cpp.ps)
#include <veldris.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char **argv) {
  ps_set_output(argc > 1 ? argv[1] : "report-cpp.ps");
  if (!ps_init(0, 1, "Orders by region", "report.cpp", "2026-12-22", "Readers", nullptr,
               nullptr, 0)) {
    std::fprintf(stderr, "report-cpp: cannot open the output\n");
    return 1;
  }

  struct Region {
    std::string name;
    double orders;
  };
  const std::vector<Region> regions = {{"North", 120}, {"East", 185}, {"South", 90},
                                       {"West", 160}};

  ps_page_comment("Chart");
  ps_font("Helvetica", 24, 0);
  ps_text(306, 720, 'c', "Orders by region");
  ps_font("Helvetica", 12, 0);
  ps_set_fill(1);
  double x = 120;
  for (const Region &r : regions) {
    ps_setgray(0.6);
    ps_filled_rectangle(x, 200, x + 60, 200 + 2 * r.orders);
    ps_setgray(0);
    ps_text(x + 30, 180, 'c', r.name.c_str());
    ps_text(x + 30, 210 + 2 * r.orders, 'c', std::to_string(int(r.orders)).c_str());
    x += 100;
  }
  ps_set_fill(0);
  ps_line(100, 200, 520, 200);
  ps_text_rot(90, 350, 'c', 90, "orders per month");
  ps_end_page();

  ps_page_comment("Listing");
  ps_lp_init(11, 8.5, 2);  // a landscape listing
  ps_font("Courier", 10, 0);
  for (int month = 1; month <= 30; ++month)
    for (const Region &r : regions) {
      char line[80];
      std::snprintf(line, sizeof line, "%2d  %-6s %6.1f", month, r.name.c_str(),
                    r.orders + month * 0.5);
      ps_lp_print('l', line);
    }
  ps_lp_end(1);
  return ps_error == PS_OK ? 0 : 1;
}
