#include "platform/store/HotJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <vector>

namespace rx {
namespace fs = std::filesystem;

namespace {

// The journal layout, from SQLite's file-format documentation: a header of one sector (magic, record
// count, checksum nonce, original page count, sector size, page size), then records of a 4-byte page
// number, the page's original bytes and a 4-byte checksum.
constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr char kDatabaseMagic[] = "SQLite format 3";  // 16 bytes with its terminating zero
constexpr std::uint32_t kRecordCountFromSize = 0xffffffffu;
constexpr std::size_t kHeaderFields = 28;
// Offsets in a database's page 1.
constexpr std::size_t kPageSizeAt = 16;
constexpr std::size_t kChangeCounterAt = 24;
constexpr std::size_t kApplicationIdAt = 68;

constexpr std::string_view kStoreIdOpen = "/* store ";
constexpr std::string_view kStoreIdClose = " */";

std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

bool PowerOfTwoIn(std::uint32_t v, std::uint32_t low, std::uint32_t high) {
  return v >= low && v <= high && (v & (v - 1)) == 0;
}

// A read-only view of a file: its size and bytes at an offset. Closes on destruction.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const fs::path& p) : fd_(::open(p.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat st {};
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0) size_ = static_cast<std::uint64_t>(st.st_size);
  }
  ~ReadOnlyFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  bool open() const { return fd_ >= 0; }
  std::uint64_t size() const { return size_; }
  // `count` bytes at `offset`, or nothing when the file is shorter.
  std::optional<std::vector<unsigned char>> Read(std::uint64_t offset, std::size_t count) const {
    std::vector<unsigned char> bytes(count);
    std::size_t done = 0;
    while (done < count) {
      const ssize_t n = ::pread(fd_, bytes.data() + done, count - done, static_cast<off_t>(offset + done));
      if (n <= 0) return std::nullopt;
      done += static_cast<std::size_t>(n);
    }
    return bytes;
  }

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

std::uint32_t PageSizeOf(const unsigned char* pageOne) {
  const std::uint32_t raw = (std::uint32_t{pageOne[kPageSizeAt]} << 8) | pageOne[kPageSizeAt + 1];
  return raw == 1 ? 65536u : raw;  // 65536 does not fit in two bytes and is written as 1
}

std::string_view AsText(const std::vector<unsigned char>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

JournalReport Foreign(std::string reason) { return {JournalKind::Foreign, std::move(reason)}; }

}  // namespace

std::string HotJournal::StoreIdIn(std::string_view pageOne) {
  const std::size_t open = pageOne.find(kStoreIdOpen);
  if (open == std::string_view::npos) return {};
  const std::size_t begin = open + kStoreIdOpen.size();
  const std::size_t close = pageOne.find(kStoreIdClose, begin);
  if (close == std::string_view::npos || close - begin > 64) return {};
  return std::string(pageOne.substr(begin, close - begin));
}

std::string HotJournal::StoreIdComment(std::string_view id) {
  return std::string(kStoreIdOpen) + std::string(id) + std::string(kStoreIdClose);
}

JournalReport HotJournal::Inspect(const fs::path& database, std::int32_t applicationId) {
  fs::path journalPath = database;
  journalPath += "-journal";
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(journalPath, ec))) return {};

  ReadOnlyFile journal(journalPath);
  if (!journal.open()) return Foreign("the journal cannot be read");
  // SQLite itself ignores an empty journal and one whose first byte is zero (a finished transaction).
  if (journal.size() == 0) return {};
  const auto header = journal.Read(0, kHeaderFields);
  if (!header) return Foreign("the journal is shorter than its header");
  if ((*header)[0] == 0) return {};
  if (std::memcmp(header->data(), kJournalMagic, sizeof kJournalMagic) != 0) {
    return Foreign("the journal does not start with SQLite's journal magic");
  }
  const unsigned char* h = header->data();
  const std::uint32_t records = BigEndian32(h + 8);
  const std::uint32_t nonce = BigEndian32(h + 12);
  const std::uint32_t originalPages = BigEndian32(h + 16);
  const std::uint32_t sectorSize = BigEndian32(h + 20);
  const std::uint32_t pageSize = BigEndian32(h + 24);
  if (!PowerOfTwoIn(sectorSize, 32, 65536) || !PowerOfTwoIn(pageSize, 512, 65536)) {
    return Foreign("the journal header has an impossible sector or page size");
  }
  if (originalPages == 0) {
    // Rolling it back would truncate the file to nothing: a journal of a file being created.
    return Foreign("the journal belongs to a database that was empty when it was written");
  }

  ReadOnlyFile file(database);
  const auto dbPageOne = file.open() ? file.Read(0, pageSize) : std::nullopt;
  if (!dbPageOne || std::memcmp(dbPageOne->data(), kDatabaseMagic, sizeof kDatabaseMagic) != 0) {
    return Foreign("the database's first page cannot be read or has no SQLite header");
  }
  if (PageSizeOf(dbPageOne->data()) != pageSize) return Foreign("the journal's page size differs from the file's");

  // The original of page 1, looked for as SQLite's rollback reads the journal: segment after segment,
  // each a header on a sector boundary and its records; a record count of 0 in a hot journal means
  // a segment that was never synced and holds nothing to roll back.
  const std::uint64_t recordSize = std::uint64_t{pageSize} + 8;
  std::optional<std::vector<unsigned char>> journalPageOne;
  std::uint64_t segment = 0;
  std::uint32_t segmentRecords = records;
  std::uint32_t segmentNonce = nonce;
  while (!journalPageOne) {
    const std::uint64_t first = segment + sectorSize;
    const std::uint64_t fitting = journal.size() > first ? (journal.size() - first) / recordSize : 0;
    const std::uint64_t count =
        segmentRecords == kRecordCountFromSize ? fitting : std::min<std::uint64_t>(segmentRecords, fitting);
    for (std::uint64_t i = 0; i < count && !journalPageOne; ++i) {
      const std::uint64_t at = first + i * recordSize;
      const auto number = journal.Read(at, 4);
      if (!number) break;
      if (BigEndian32(number->data()) != 1) continue;
      auto record = journal.Read(at + 4, pageSize + 4);
      if (!record) break;
      std::uint32_t sum = segmentNonce;
      for (int k = static_cast<int>(pageSize) - 200; k > 0; k -= 200) sum += (*record)[static_cast<std::size_t>(k)];
      if (sum != BigEndian32(record->data() + pageSize)) return Foreign("the journal's copy of page 1 fails its checksum");
      record->resize(pageSize);
      journalPageOne = std::move(record);
    }
    if (journalPageOne || segmentRecords == kRecordCountFromSize || count < segmentRecords) break;
    // The next segment's header starts on the sector boundary after these records.
    segment = (first + count * recordSize + sectorSize - 1) / sectorSize * sectorSize;
    const auto next = journal.Read(segment, kHeaderFields);
    if (!next || std::memcmp(next->data(), kJournalMagic, sizeof kJournalMagic) != 0) break;
    segmentRecords = BigEndian32(next->data() + 8);
    segmentNonce = BigEndian32(next->data() + 12);
  }
  if (!journalPageOne) return Foreign("the journal holds no copy of page 1, so no page of the file was written");

  const unsigned char* jp = journalPageOne->data();
  const unsigned char* dp = dbPageOne->data();
  const auto ours = static_cast<std::uint32_t>(applicationId);
  if (std::memcmp(jp, kDatabaseMagic, sizeof kDatabaseMagic) != 0 || BigEndian32(jp + kApplicationIdAt) != ours) {
    return Foreign("the journal was written for a file that is not a Rail Express store");
  }
  if (BigEndian32(dp + kApplicationIdAt) != ours) return Foreign("the file is not a Rail Express store");
  const std::string journalId = StoreIdIn(AsText(*journalPageOne));
  const std::string fileId = StoreIdIn(AsText(*dbPageOne));
  if (journalId != fileId) return Foreign("the journal was written for another store (store id differs)");
  const std::uint32_t before = BigEndian32(jp + kChangeCounterAt);
  const std::uint32_t now = BigEndian32(dp + kChangeCounterAt);
  if (now != before && now != before + 1) {
    return Foreign("the journal is stale: the file's change counter is " + std::to_string(now) +
                   ", the journal's " + std::to_string(before));
  }
  return {JournalKind::Ours, {}};
}

}  // namespace rx
