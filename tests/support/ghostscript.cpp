#include "ghostscript.h"

namespace test {

Outcome ghostscript(const std::string &path, const std::string &device,
                    const std::vector<std::string> &extra) {
  std::vector<std::string> argv = {VELDRIS_GHOSTSCRIPT, "-q", "-dSAFER", "-dBATCH",
                                   "-dNOPAUSE", "-sDEVICE=" + device};
  argv.insert(argv.end(), extra.begin(), extra.end());
  argv.push_back(path);
  return run(argv);
}

std::string render_errors(const std::string &path) {
  Outcome outcome = ghostscript(path);
  std::string report = outcome.out + outcome.err;
  if (outcome.status == 127) return "Ghostscript (gs) could not be started: install it";
  if (outcome.status != 0 || report.find("Error") != std::string::npos)
    return "status " + std::to_string(outcome.status) + ": " + report;
  return "";
}

std::string render_errors_of_text(const std::string &document) {
  TempDir dir;
  write_file(dir.file("doc.ps"), document);
  return render_errors(dir.file("doc.ps"));
}

}  // namespace test
