// vestara-batch [--base FILE] [--out FILE] ROSTER.csv
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "batch.h"

int main(int argc, char** argv) {
  CLI::App app{"Computes the personnel decree of every employee of a roster."};
  std::string base;
  std::string out;
  std::string roster;
  app.add_option("--base", base, "base-data file in the info.ini format (default: ./info.ini)");
  app.add_option("--out", out, "results file (default: standard output)");
  app.add_option("ROSTER", roster, "roster CSV, UTF-8, header row of control names")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "vestara-batch: " << e.what() << " (see --help)\n";
    return vestara::batch::kCannotRun;
  }

  vestara::batch::Options options;
  if (app.count("--base") != 0) options.base = base;
  if (app.count("--out") != 0) options.out = out;
  options.roster = roster;

  std::string reason;
  const int status = vestara::batch::run(options, stdout, reason);
  if (status == vestara::batch::kCannotRun) std::cerr << "vestara-batch: " << reason << '\n';
  return status;
}
