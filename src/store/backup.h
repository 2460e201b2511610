// A copy of a records file taken while it is open, with SQLite's online
// backup: the copy is one consistent state of the file (every committed
// transaction up to a moment, none half), even when a transaction of this
// program or another one commits while it is taken.
#pragma once

#include <filesystem>

#include "files/result.h"

namespace vestara::store {

/// Copies the records file at `from` to `to`. The copy is made beside `to`
/// under a temporary name, readable by its owner only (0600), synced and
/// renamed over `to`, so `to` is either what it was or the whole copy.
/// Refused when `to` is `from` itself (or one of its journal files).
Status backupRecords(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace vestara::store
