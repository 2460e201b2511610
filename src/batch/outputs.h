// The files a run writes, and the files it must never write over.
//
// Every output is compared with the run's inputs and its other outputs
// before anything is written: two names of one file (the same name, a link,
// a hard link, a name not made yet in the same folder) are refused.
//
// A run that stores decrees writes its outputs in full under temporary names
// first (`Staging`), stores the decrees, and only then renames them into
// place; outputs that cannot be renamed into place (standard output, a FIFO,
// a device) are kept in an unnamed temporary file and written after the
// records file is closed, so that no lock is held while a reader is awaited.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/result.h"
#include "batch.h"
#include "files/safe_file.h"

namespace vestara::batch {

using files::FileIdentity;
/// Nothing when neither the name nor its folder can be looked at.
inline std::optional<FileIdentity> identify(const std::filesystem::path& path) { return files::fileIdentity(path); }

/// A file of the run and what it is to the run: "the records file",
/// "--out", ...
struct NamedFile {
  std::string role;
  std::filesystem::path path;
};

/// The records file with its journal and write-ahead log, as inputs.
void addRecordsFile(std::vector<NamedFile>& files, const std::filesystem::path& db);

/// The first output that is an input or an earlier output, as one line that
/// names both; nothing when every output is a file of its own. A terminal
/// may be named more than once.
std::optional<std::string> findClash(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs);

/// The files a run reads and writes: the records file `db` when there is
/// one, the roster, the base data (read or not), --out, --explain and the
/// exports. The PDFs are checked one by one as their names become known.
struct RunFiles {
  std::vector<NamedFile> inputs, outputs;
};
RunFiles runFiles(const Options& options, const std::optional<std::filesystem::path>& db,
                  const std::optional<std::filesystem::path>& exportRoster,
                  const std::optional<std::filesystem::path>& exportDecrees);

/// The identities of `files`, for checking names met later (the PDFs).
struct KnownFiles {
  std::vector<std::pair<FileIdentity, NamedFile>> files;
  void add(const NamedFile& file);
  /// The file `path` is, when it is one of them.
  const NamedFile* find(const std::filesystem::path& path) const;
};

/// A run's outputs, held until the run has stored what it stores.
class Staging {
 public:
  /// `deferOthers`: standard output, FIFOs and devices are written only at
  /// `publish` (a run that stores decrees); false: as the rows come.
  Staging(std::FILE* stdOut, bool deferOthers);
  ~Staging();
  Staging(const Staging&) = delete;
  Staging& operator=(const Staging&) = delete;

  /// A stream for the output at `path` (none: standard output). A regular
  /// file, or none yet, is written under a temporary name beside it.
  Result<std::FILE*> open(const std::optional<std::filesystem::path>& path);

  /// Another part of the run's outputs (the PDFs): `prepare` makes them whole
  /// under temporary names, `publish` puts them in place; each returns the
  /// reason it failed.
  void addPart(std::function<std::optional<std::string>()> prepare,
               std::function<std::optional<std::string>()> publish);

  /// Every output written whole; a failure, and nothing will be replaced.
  std::optional<std::string> prepare();
  /// Once the decrees are stored (`stored`: the reasons say so): renames the
  /// outputs into place, then writes the ones kept for later.
  std::optional<std::string> publish(bool stored);

 private:
  struct Entry;
  std::FILE* stdOut_;
  bool deferOthers_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<std::pair<std::function<std::optional<std::string>()>, std::function<std::optional<std::string>()>>>
      parts_;
};

}  // namespace vestara::batch
