// The same two-page report from C++, through veldris.hpp: a titled chart,
// then a landscape listing from the line-printer mode.  The document
// object ends the document when it goes out of scope, also when an
// exception leaves early; errors::exceptions turns every failure the
// library reports into a veldris::error.
//
//   report-cpp [output]      (default report-cpp.ps; report-cpp.pdf, prn)
#include <veldris.hpp>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char **argv) {
  struct Region {
    std::string name;
    double orders;
  };
  const std::vector<Region> regions = {{"North", 120}, {"East", 185}, {"South", 90},
                                       {"West", 160}};
  try {
    veldris::document_info info;
    info.title = "Orders by region";
    info.creator = "report.cpp";
    info.creation_date = "2026-12-22";
    info.printed_for = "Readers";
    veldris::document doc(argc > 1 ? argv[1] : "report-cpp.ps", info,
                          veldris::errors::exceptions);

    doc.page_comment("Chart");
    doc.font("Helvetica", 24);
    doc.text(306, 720, 'c', info.title);
    doc.font("Helvetica", 12);
    doc.set_fill(1);
    double x = 120;
    for (const Region &r : regions) {
      doc.setgray(0.6);
      doc.filled_rectangle(x, 200, x + 60, 200 + 2 * r.orders);
      doc.setgray(0);
      doc.text(x + 30, 180, 'c', r.name);
      doc.text(x + 30, 210 + 2 * r.orders, 'c', std::to_string(int(r.orders)));
      x += 100;
    }
    doc.set_fill(0);
    // The axes, as one polyline.
    const ps_point axes[] = {{100, 600}, {100, 200}, {520, 200}};
    doc.polyline(axes);
    doc.text_rot(90, 350, 'c', 90, "orders per month");
    doc.end_page();

    doc.page_comment("Listing");
    doc.call(ps_lp_init, 11.0, 8.5, 2);  // a landscape listing
    doc.font("Courier", 10);
    for (int month = 1; month <= 30; ++month)
      for (const Region &r : regions) {
        char line[80];
        std::snprintf(line, sizeof line, "%2d  %-6s %6.1f", month, r.name.c_str(),
                      r.orders + month * 0.5);
        doc.lp_print('l', line);
      }
    doc.call(ps_lp_end, 1);  // the last page and the document

  } catch (const veldris::error &e) {
    std::fprintf(stderr, "report-cpp: %s\n", e.what());
    return 1;
  }
  return 0;
}
