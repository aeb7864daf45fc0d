#pragma once
// Reads the rollback journal that SQLite may leave beside a database ("<file>-journal") and decides,
// without writing anything, whether it belongs to that file.
//
// SQLite rolls a hot journal back into the database the first time anyone reads the file: it copies
// the journal's pages over the file's and truncates the file to the size the journal records. That is
// exactly right after a crash mid-write, and ruinous when the journal came from some other file (a copy
// of another store, an old journal put back by hand): its pages overwrite ours and a journal written
// while a new file was created truncates ours to nothing. So a journal is rolled back only when it
// provably was written for this very file:
//   - its header is whole (magic, sector size, a page size equal to the file's) and it records a
//     database of at least one page;
//   - among the records SQLite would replay (the synced segments) it holds the original of page 1,
//     with a valid checksum, carrying our application id and the same store id (the token in our
//     schema text, see Store.cpp) as the file's own page 1;
//   - the file's change counter equals the journal's copy, or is one higher (the transaction had
//     already written page 1 when it was cut off).
// Every write of ours journals page 1 (the change counter) before it writes any page of the file, and
// is far too small to spill SQLite's cache early, so a journal without page 1 was never followed by a
// write to the file and setting it aside loses nothing. (A large transaction of another program can
// spill early; its journal is set aside too, so the file may keep part of that unfinished write.)
#include <cstdint>
#include <filesystem>
#include <string>

namespace rx {

enum class JournalKind {
  None,     // no journal, or one SQLite would not replay (empty, or its header zeroed)
  Ours,     // a hot journal written for this file: SQLite must roll it back
  Foreign,  // a hot journal that is not provably this file's: set it aside, never replay it
};

struct JournalReport {
  JournalKind kind = JournalKind::None;
  std::string reason;  // why Foreign, for the log
};

class HotJournal {
 public:
  // The journal beside `database` judged as above; `applicationId` is our PRAGMA application_id.
  // Never writes. An unreadable journal is Foreign.
  static JournalReport Inspect(const std::filesystem::path& database, std::int32_t applicationId);

  // The store id that our schema text carries on page 1 ("/* store <id> */"), empty when absent.
  static std::string StoreIdIn(std::string_view pageOne);
  // The comment that carries `id`, as written into the schema.
  static std::string StoreIdComment(std::string_view id);
};

}  // namespace rx
