// Documents of random sequences of the drawing-level calls with hostile
// arguments, every one run through Ghostscript: any PostScript error fails
// the test with the document's seed and its calls.
//
// VELDRIS_RANDOM_DOCUMENTS sets how many documents are made (300 unless
// set), VELDRIS_RANDOM_SEED the seed of the first (1 unless set); the
// documents after it take the seeds that follow.  VELDRIS_RANDOM_KEEP set
// keeps the document of a failure as random-SEED.ps in the working
// directory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "capture.h"
#include "process.h"
#include "random_calls.h"

extern char **environ;

namespace {

constexpr int kCallsPerDocument = 150;

long setting(const char *name, long fallback) {
  const char *value = std::getenv(name);
  return value && *value ? std::strtol(value, nullptr, 10) : fallback;
}

// One document: its seed, its calls, the file Ghostscript reads and the one
// it reports into.
struct Job {
  uint64_t seed;
  std::vector<std::string> calls;
  std::string document, report;
};

// The document of a seed: opened with or without structuring comments (and
// sometimes encapsulated), the random calls, ended with or without a last
// page end.
std::string random_document(uint64_t seed, std::vector<std::string> &calls) {
  test::SeededChoices choices(seed);
  // The dash table and the listing's geometry outlive documents: the other
  // tests find them as they were.
  ps_dash_entry dashes[PS_DASH_PATTERNS];
  std::copy(ps_dash_table, ps_dash_table + PS_DASH_PATTERNS, dashes);
  const ps_lp_state_t listing = ps_lp_state;
  test::reset_library();
  ps_set_writer(test::capture_writer);
  ps_set_output("/dev/null");  // no listing may open a file of its own
  // Half the documents are of Level 3, where gradients are written.
  ps_set_language_level(choices.below(2) ? 3 : 2);
  int structured = static_cast<int>(choices.below(2));
  int eps = structured && choices.below(4) == 0;
  ps_init(1, structured, "Random", "VELDRIS tests", nullptr, nullptr, nullptr, nullptr, eps);
  test::random_calls(choices, kCallsPerDocument, calls);
  ps_end(static_cast<int>(choices.below(2)));
  std::string text = test::captured;
  test::reset_library();
  std::copy(dashes, dashes + PS_DASH_PATTERNS, ps_dash_table);
  ps_lp_state = listing;
  return text;
}

// Ghostscript on the document, at a printer's resolution, its messages into
// the report; no pipes, so that several can run at once.  (The nullpage
// device draws nothing but checks every operator as a printer would.)
pid_t start_ghostscript(const Job &job) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, job.report.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // A document that keeps the interpreter busy for a minute fails too.
  std::vector<std::string> args = {"timeout", "-s", "KILL", "60",
                                   VELDRIS_GHOSTSCRIPT, "-q", "-dSAFER", "-dBATCH",
                                   "-dNOPAUSE", "-sPAPERSIZE=letter", "-r600",
                                   "-sDEVICE=nullpage", job.document};
  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

std::string sequence(const Job &job) {
  std::string text;
  for (const std::string &call : job.calls) text += "  " + call + ";\n";
  return text;
}

}  // namespace

TEST(RandomDocuments, EveryDocumentPrints) {
  const long documents = setting("VELDRIS_RANDOM_DOCUMENTS", 300);
  const auto first_seed = static_cast<uint64_t>(setting("VELDRIS_RANDOM_SEED", 1));
  const unsigned slots = std::max(2u, std::thread::hardware_concurrency());
  const bool keep = std::getenv("VELDRIS_RANDOM_KEEP") != nullptr;
  test::TempDir dir;
  std::map<pid_t, Job> running;
  long calls = 0, failures = 0;
  auto started = std::chrono::steady_clock::now();

  auto finish_one = [&] {
    int status = 0;
    pid_t pid = waitpid(-1, &status, 0);
    auto found = running.find(pid);
    if (found == running.end()) return;
    const Job &job = found->second;
    std::string report = test::read_file(job.report);
    bool failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
                  report.find("Error") != std::string::npos;
    if (failed && ++failures <= 3)
      ADD_FAILURE() << "seed " << job.seed << ": Ghostscript reports\n"
                    << report.substr(0, 2000) << "\nafter these calls:\n"
                    << sequence(job);
    if (failed && keep)
      test::write_file("random-" + std::to_string(job.seed) + ".ps",
                       test::read_file(job.document));
    std::remove(job.document.c_str());
    std::remove(job.report.c_str());
    running.erase(found);
  };

  for (long i = 0; i < documents; ++i) {
    Job job;
    job.seed = first_seed + static_cast<uint64_t>(i);
    std::string text = random_document(job.seed, job.calls);
    calls += static_cast<long>(job.calls.size());
    job.document = dir.file(std::to_string(job.seed) + ".ps");
    job.report = dir.file(std::to_string(job.seed) + ".txt");
    test::write_file(job.document, text);
    while (running.size() >= slots) finish_one();
    pid_t pid = start_ghostscript(job);
    ASSERT_GT(pid, 0) << "Ghostscript (gs) could not be started: install it";
    running.emplace(pid, std::move(job));
  }
  while (!running.empty()) finish_one();

  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "random documents: " << documents << " (seeds " << first_seed << " to "
            << first_seed + static_cast<uint64_t>(documents) - 1 << "), " << calls
            << " calls, " << failures << " with a PostScript error, " << seconds << " s\n";
  RecordProperty("documents", static_cast<int>(documents));
  RecordProperty("calls", static_cast<int>(calls));
  EXPECT_EQ(failures, 0);
}
