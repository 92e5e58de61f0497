/*
 * Lists, erases and merges sessions of the results record from the command line. RunRecords checks
 * the arguments, makes the run directory the current one and hands over to List, Erase or Merge.
 * The two that write hold the run directory's lock, read the record through to learn what is
 * there, build the replacement in a NewFile under a temporary name and rename it into place last.
 * A Refused or RuntimeFailure on the way unwinds through the NewFile destructors, which remove the
 * temporaries, and ends as a message and exit status 1.
 */
#include "tools/records/Records.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

#include "platform/Failure.h"
#include "platform/NumberedFiles.h"
#include "platform/OutputFiles.h"
#include "platform/RunDirectory.h"
#include "platform/RunDirectoryLock.h"
#include "platform/RunDirectoryReasons.h"
#include "platform/SafeReplace.h"
#include "scoring/ResultsRecord.h"
#include "tools/record/ResultsFile.h"
#include "tools/record/SessionSet.h"
#include "tools/records/ListLines.h"
#include "topten/TopTenTable.h"

namespace peklar::records {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: peklar-records [--dir DIR] list\n"
    "       peklar-records [--dir DIR] erase ID...\n"
    "       peklar-records [--dir DIR] merge RECORD...\n";

// The program's own prefixes for the new files of the record and of the list: a new file left
// by a killed run is removed under the lock, by this tool or by the program.
constexpr std::string_view kRecordPrefix = "RESULTS.CSV.new";
constexpr std::string_view kListPrefix = "peklar.b10.new";

// Why a command changed nothing, for the operator.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string FailureWords(int number) {
  // The length is written out and must match the rows: one row more does not compile, and one
  // fewer leaves a pair of 0 and a null pointer, which failure 0 would turn into a string.
  constexpr std::array<std::pair<int, const char*>, 11> kWords{{
      {kDiskFull, "the disk is full"},
      {kDeviceIoError, "the disk reported an error"},
      {kPermissionDenied,
       "permission denied (a read-only file or medium, a link, or the folder's lock held by "
       "another program)"},
      {kFileNotFound, "a file is missing"},
      {kPathFileAccessError, "the file cannot be reached"},
      {kTooManyFiles, "too many files are open"},
      {kDiskNotReady, "the disk is not ready"},
      {kDiskMediaError, "the disk's medium is damaged"},
      {kPathNotFound, "the folder is missing"},
      {kBadFileName, "a file name is not allowed"},
      {kFileAlreadyOpen, "a file is open already"},
  }};
  for (const auto& [n, words] : kWords) {
    if (n == number) return words;
  }
  return "failure " + std::to_string(number);
}

// A text on one line of output: control characters and the backslash written as escapes.
std::string Shown(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    // The shifts and comparisons below need an unsigned value: as a signed char, a UTF-8 byte from
    // 0x80 up would be negative and count as a control character. A tab becomes \x09, so a name
    // cannot break the tab-separated columns of List.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      shown += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F) {
      constexpr std::string_view kHex = "0123456789abcdef";
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    } else {
      shown += c;
    }
  }
  return shown;
}

// How the command line names a session: its id, or "line-N" for a row without one.
std::string IdOf(const record::Session& s) {
  // N is the row's present line, so erasing an earlier row changes the name of the later ones.
  // Erase is not disturbed by this within one command, as it looks up its ids in a single reading.
  return s.sessionId.empty() ? "line-" + std::to_string(s.line) : s.sessionId;
}

std::string Described(const record::Session& s) {
  std::string words =
      s.date + " " + s.time + ", " + Shown(s.name) + ", " + std::string(StatusText(s.status));
  if (s.Completed()) words += ", " + std::to_string(s.numberCorrect) + " correct";
  return words;
}

std::string ListLineShown(const ListLine& line) {
  return "\"" + Shown(Utf8FromGb(line.name)) + "\"," + std::to_string(line.count) + ",\"" +
         Shown(line.date) + "\"";
}

// The run directory is the current one while the command runs, as the program's is.
class InDirectory {
 public:
  // The old directory is held open as a descriptor, so the way back does not depend on its path.
  // When it cannot be opened the command still runs, and the destructor then stays where it is.
  explicit InDirectory(const fs::path& directory) : previous_(::open(".", O_RDONLY | O_DIRECTORY)) {
    if (::chdir(directory.c_str()) != 0) {
      // The destructor does not run for an object whose constructor throws, so the descriptor is
      // closed here.
      if (previous_ >= 0) ::close(previous_);
      throw Refused("cannot enter the run directory " + directory.string());
    }
  }
  ~InDirectory() {
    if (previous_ >= 0) {
      [[maybe_unused]] const int back = ::fchdir(previous_);
      ::close(previous_);
    }
  }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  int previous_;
};

// A file written anew under a temporary name of the program's (created for its owner only, then
// given the mode and owner of the file it replaces), flushed to the disk before it is renamed;
// removed when it is given up.
class NewFile {
 public:
  NewFile(std::string_view prefix, const std::optional<std::string>& like)
      : file_(FreeFile()), name_(OpenForNewTemporary(file_, std::string(prefix) + ".")) {
    if (like) KeepOwnerAndMode(file_, *like);
  }
  ~NewFile() {
    // An open file is given up through its number and name, a closed one is deleted by name, and a
    // renamed or kept one is left alone. A failed deletion is swallowed, since an exception must
    // not leave a destructor that may be running during another one; RemoveLeftovers looks for the
    // same prefix on a later run.
    if (state_ == State::Open) {
      DiscardFile(file_, name_);
    } else if (state_ == State::Closed) {
      try {
        DeleteFile(name_);
      } catch (const RuntimeFailure&) {
      }
    }
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  void Write(std::string_view bytes) {
    if (!bytes.empty()) WriteBytes(file_, bytes);
  }
  // The bytes of the file `from`, but for the ranges given (sorted, apart).
  void Copy(const std::string& from,
            const std::vector<std::pair<std::uint64_t, std::uint64_t>>& without = {}) {
    std::ifstream in(from, std::ios::binary);
    if (!in) Raise(kPathFileAccessError);
    std::vector<char> buffer(1 << 20);
    std::uint64_t at = 0;
    // The first range not yet passed. It only moves forward, across buffers too, which is why the
    // ranges must be sorted. With 100-200 left out of 300 bytes, bytes 0-99 are written, `part`
    // jumps to 200, and bytes 200-299 follow.
    std::size_t next = 0;
    // The last, short read sets the stream's fail state, but its bytes are still handled, because
    // the state is tested only before the next read.
    while (in) {
      in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      const auto got = static_cast<std::uint64_t>(in.gcount());
      std::uint64_t part = 0;
      // Each part of the buffer outside the ranges.
      while (part < got) {
        while (next < without.size() && without[next].second <= at + part) ++next;
        const std::uint64_t cut = next < without.size() ? without[next].first : UINT64_MAX;
        if (cut <= at + part) {
          // A range that runs past this buffer ends the part at `got`; it stays the current range,
          // and the next buffer starts inside it.
          part = std::min(got, without[next].second - at);
          continue;
        }
        // `cut` lies beyond `at + part` here, so the subtraction cannot wrap around, even with
        // UINT64_MAX standing for no further range.
        const std::uint64_t upTo = std::min(got, cut - at);
        Write(std::string_view(buffer.data() + part, upTo - part));
        part = upTo;
      }
      at += got;
    }
    if (in.bad()) Raise(kDeviceIoError);
  }
  void Finish() {
    // The flush needs the file still open, and a rename should come only after it: otherwise a
    // power cut could leave the final name on a file whose bytes never reached the disk.
    FlushToDisk(file_);
    Close(file_);
    state_ = State::Closed;
  }
  void RenameTo(const std::string& name) {
    RenameFile(name_, name);
    // Set only once the rename has returned: if it throws, the state is still Closed and the
    // destructor deletes the temporary file.
    state_ = State::Renamed;
  }
  const std::string& Name() const { return name_; }
  // The file stays under its temporary name.
  void Keep() { state_ = State::Renamed; }

 private:
  enum class State { Open, Closed, Renamed };
  // Must stay declared before `name_`, whose initializer uses the file number; members are
  // initialized in the order of their declaration.
  int file_;
  std::string name_;
  State state_ = State::Open;
};

std::string WholeFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) throw Refused("cannot read " + name);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a reading of a record says on its way: a row that is no session is named.
void NameSkipped(const record::RecordRow& row, const std::string& record, std::string_view what,
                 std::ostream& err) {
  if (row.kind == record::RecordRow::Kind::Skipped) {
    err << record << ": " << row.why << ": " << what << "\n";
  }
}

// Takes no lock and writes nothing to the directory. Sessions go to `out`, remarks on skipped and
// mended rows to `err`, so the listing can be piped on without them.
int List(std::ostream& out, std::ostream& err) {
  std::ifstream in(kResultsRecordFileName, std::ios::binary);
  if (!in) throw Refused(std::string("cannot read ") + kResultsRecordFileName);
  record::RecordReader reader(in);
  record::RecordRow row;
  while (reader.Next(row)) {
    NameSkipped(row, kResultsRecordFileName, "skipped", err);
    for (const std::string& why : row.mended) err << kResultsRecordFileName << ": " << why << "\n";
    if (row.kind != record::RecordRow::Kind::Session) continue;
    const record::Session& s = row.session;
    out << IdOf(s) << '\t' << s.date << ' ' << s.time << '\t' << Shown(s.name) << '\t'
        << StatusText(s.status) << '\n';
  }
  return 0;
}

// A session to erase, where its row stands.
struct Erased {
  record::Session session;
  std::uint64_t begin, end;
};

// Works in stages: find the rows, choose the list entries that go with them, write the
// temporaries, rename. The refusals over ids, list rows and files that may not be replaced all
// come before the first rename, so each of them leaves both files as they were.
int Erase(const std::vector<std::string>& ids, std::ostream& out) {
  const RunDirectoryLock lock;
  RemoveLeftovers(kRecordPrefix);
  RemoveLeftovers(kListPrefix);
  if (!NameTaken(kResultsRecordFileName)) {
    throw Refused(std::string("there is no results record ") + kResultsRecordFileName);
  }
  if (const auto why = WhyNotReplaceable(kResultsRecordFileName)) {
    throw Refused(std::string(kResultsRecordFileName) + " may not be replaced: " + why->english);
  }
  // The list, when there is one, as lines; none when it is not as the program writes it.
  const std::optional<std::string> list = FindFileIgnoringCase(kTopTenFileName);
  std::string listBytes;
  std::optional<std::vector<ListLine>> lines;
  int badLine = 0;
  if (list) {
    listBytes = WholeFile(*list);
    // A list that cannot be parsed is not refused yet: it matters only when a completed session is
    // erased, since no other kind has its entry looked for.
    lines = ListLines(listBytes, badLine);
  }
  const std::size_t listed = lines ? lines->size() : 0;

  // The rows to erase, and for each line of the list the sessions that stay and are its like.
  const std::set<std::string> wanted(ids.begin(), ids.end());
  std::map<std::string, int> found;
  std::vector<Erased> erased;
  std::vector<int> alikeStaying(listed, 0);
  {
    std::ifstream in(kResultsRecordFileName, std::ios::binary);
    if (!in) throw Refused(std::string("cannot read ") + kResultsRecordFileName);
    record::RecordReader reader(in);
    record::RecordRow row;
    while (reader.Next(row)) {
      if (row.kind != record::RecordRow::Kind::Session) continue;
      const std::string id = IdOf(row.session);
      if (wanted.count(id)) {
        // Each row with the id is erased, so a record that holds a session twice loses both rows.
        // An id given twice on the command line counts once, as `wanted` is a set.
        ++found[id];
        // A record's first row holds the byte-order mark before it; the mark stays.
        std::uint64_t begin = row.begin;
        if (begin == 0 && row.line == 1) {
          std::ifstream head(kResultsRecordFileName, std::ios::binary);
          std::array<char, 3> mark{};
          head.read(mark.data(), 3);
          if (std::string_view(mark.data(), 3) == kRecordByteOrderMark) begin = 3;
        }
        erased.push_back({row.session, begin, row.end});
      } else if (row.session.Completed() && lines) {
        const ListKey key = ListKeyOf(row.session);
        // Counted for the warning further down: an entry that also fits a session that stays may
        // belong to that one.
        for (std::size_t i = 0; i < listed; ++i) alikeStaying[i] += IsEntryOf((*lines)[i], key);
      }
    }
    // A read error ends the loop just as the end of the file does; without this check the sessions
    // beyond it would be taken for missing.
    if (in.bad()) throw Refused(std::string("cannot read ") + kResultsRecordFileName);
  }
  std::string missing;
  for (const std::string& id : ids) {
    if (!found.count(id)) missing += " " + id;
  }
  // One unknown id stops the whole command, and the message names all the unknown ones together.
  if (!missing.empty()) {
    throw Refused(std::string("no session") + missing + " in " + kResultsRecordFileName +
                  " (a version 1 row is named line-N, N its line now, as list shows it)");
  }

  // Each completed session erased takes one entry of its like out of the list.
  std::vector<std::string> said;
  // Lines already given to an erased session. Without it two erased sessions with the same name,
  // count and date would both claim one entry, and the second entry would stay.
  std::vector<bool> removed(listed, false);
  for (const Erased& e : erased) {
    const record::Session& s = e.session;
    said.push_back(std::string(kResultsRecordFileName) + ": erased session " + IdOf(s) + " (" +
                   Described(s) + "), line " + std::to_string(s.line));
    if (!s.Completed() || !list) continue;
    if (!lines) {
      throw Refused(*list + " line " + std::to_string(badLine) +
                    " is not a row as the program writes it, so the entry of session " + IdOf(s) +
                    " cannot be told; nothing erased (move the list aside to erase the session "
                    "from the record alone)");
    }
    const ListKey key = ListKeyOf(s);
    std::vector<std::size_t> alike;
    for (std::size_t i = 0; i < listed; ++i) {
      if (!removed[i] && IsEntryOf((*lines)[i], key)) alike.push_back(i);
    }
    const std::string entry = "\"" + Shown(Utf8FromGb(key.name)) + "\"," +
                              std::to_string(key.count) + ",\"" + key.date + "\"";
    if (alike.empty()) {
      said.push_back(*list + ": no entry " + entry + " for session " + IdOf(s) +
                     " (its result did not rank among the ten, or has left the list since)");
      continue;
    }
    // Entries alike hold the same name, count and date: whichever goes, the list reads the same.
    const std::size_t gone = alike.back();
    removed[gone] = true;
    std::string words = *list + ": removed line " + std::to_string(gone + 1) + " (" +
                        ListLineShown((*lines)[gone]) + ") for session " + IdOf(s);
    if (alike.size() > 1) {
      words += "; " + std::to_string(alike.size()) + " entries are alike, one is removed";
    }
    if (alikeStaying[gone] > 0) {
      words += "; " + std::to_string(alikeStaying[gone]) +
               " session(s) staying in the record have the same name, count and date, and the "
               "entry may have been theirs: the list holds nothing more to tell them apart";
    }
    said.push_back(words);
  }
  const bool listChanges = std::find(removed.begin(), removed.end(), true) != removed.end();
  if (listChanges) {
    if (const auto why = WhyNotReplaceable(*list)) {
      throw Refused(*list + " may not be replaced: " + why->english + "; nothing erased");
    }
  }

  // Every new file written and on the disk before the first rename.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
  for (const Erased& e : erased) ranges.emplace_back(e.begin, e.end);
  // Copy walks the ranges once from front to back and needs them in this order.
  std::sort(ranges.begin(), ranges.end());
  NewFile record(kRecordPrefix, std::string(kResultsRecordFileName));
  record.Copy(kResultsRecordFileName, ranges);
  record.Finish();
  // Declared outside the block so that the old list's copy is still there if renaming the record
  // fails. After a success it is still in the Closed state, and its destructor deletes it.
  std::optional<NewFile> newList, oldList;
  if (listChanges) {
    newList.emplace(kListPrefix, *list);
    for (std::size_t i = 0; i < listed; ++i) {
      const ListLine& line = (*lines)[i];
      // The bytes are copied from the file as read, not put together again from the parsed fields,
      // so the rows that stay keep their exact form and line ends.
      if (!removed[i])
        newList->Write(std::string_view(listBytes).substr(line.begin, line.end - line.begin));
    }
    newList->Finish();
    // The old list as it is, so that it can be put back by a rename alone.
    oldList.emplace(kListPrefix, *list);
    oldList->Write(listBytes);
    oldList->Finish();
    // The first change to a file in use, made when the new record and the copy of the old list are
    // both finished. If it throws, the record has not been touched and the destructors clear the
    // temporaries away.
    newList->RenameTo(*list);
  }
  try {
    record.RenameTo(kResultsRecordFileName);
  } catch (const RuntimeFailure& failure) {
    if (oldList) {
      try {
        oldList->RenameTo(*list);
      } catch (const RuntimeFailure&) {
        // The temporary is now the copy to recover the old list from, so the destructor must not
        // delete it; the message gives its name.
        oldList->Keep();
        throw Refused(std::string(kResultsRecordFileName) + " could not be replaced (" +
                      FailureWords(failure.number) + ") after " + *list +
                      " was, and putting the old list back failed too: it is in " +
                      oldList->Name());
      }
      SyncDirectory();
    }
    // The list is back, or was never changed, so the "nothing changed" that RunRecords adds to
    // this failure holds.
    throw;
  }
  SyncDirectory();
  // The reports were gathered before the renames and are printed only now, so a command that
  // failed does not claim an erasure.
  for (const std::string& words : said) out << words << "\n";
  return 0;
}

// Adds the sessions of the other records behind those of the present one, in the order given. The
// outcome is written to a temporary file in full, so an unreadable record halfway through leaves
// the present one as it was.
int Merge(const std::vector<std::string>& others, std::ostream& out, std::ostream& err) {
  const RunDirectoryLock lock;
  RemoveLeftovers(kRecordPrefix);
  const bool exists = NameTaken(kResultsRecordFileName);
  if (exists) {
    if (const auto why = WhyNotReplaceable(kResultsRecordFileName)) {
      throw Refused(std::string(kResultsRecordFileName) + " may not be replaced: " + why->english);
    }
  }
  // Filled first from the present record, as file 0, then from the others, numbered from 1. Only
  // whether Insert returns a place is used here, not which place.
  record::SessionSet seen;
  // Starts as a newline so that a record that is missing or empty gets no extra line end.
  std::uint8_t lastByte = '\n';
  if (exists) {
    std::ifstream in(kResultsRecordFileName, std::ios::binary);
    if (!in) throw Refused(std::string("cannot read ") + kResultsRecordFileName);
    record::RecordReader reader(in);
    record::RecordRow row;
    while (reader.Next(row)) {
      if (row.kind == record::RecordRow::Kind::Session)
        seen.Insert(record::KeyOf(row), {0, row.line});
    }
    if (in.bad()) throw Refused(std::string("cannot read ") + kResultsRecordFileName);
    lastByte = LastByteOf(kResultsRecordFileName).value_or('\n');
  }

  NewFile merged(kRecordPrefix,
                 exists ? std::optional<std::string>(kResultsRecordFileName) : std::nullopt);
  if (exists) {
    merged.Copy(kResultsRecordFileName);
    // A last row cut short must not swallow the first one added.
    if (lastByte != '\n') merged.Write("\r\n");
  } else {
    merged.Write(ResultsRecordStart());
  }
  std::vector<std::string> said;
  std::size_t added = 0;
  for (std::size_t f = 0; f < others.size(); ++f) {
    const std::string& other = others[f];
    // Two streams on one file: the reader moves through `in`, while `bytes` jumps to each row's
    // raw bytes. Seeking in `in` itself would upset the reader's position.
    std::ifstream in(other, std::ios::binary), bytes(other, std::ios::binary);
    if (!in || !bytes) throw Refused("cannot read " + other + "; nothing merged");
    record::RecordReader reader(in);
    record::RecordRow row;
    std::size_t here = 0, already = 0, skipped = 0;
    std::string text;
    while (reader.Next(row)) {
      if (row.kind == record::RecordRow::Kind::Skipped) {
        NameSkipped(row, other, "not merged", err);
        ++skipped;
      }
      if (row.kind != record::RecordRow::Kind::Session) continue;
      // Insert also adds the key when it is new, so a session found twice in one record, or in two
      // of the others, is merged once and counted as already there after that.
      if (seen.Insert(record::KeyOf(row), {static_cast<int>(f + 1), row.line})) {
        ++already;
        continue;
      }
      // The row's own bytes, without a byte-order mark before it, ended by CR LF.
      text.resize(row.end - row.begin);
      bytes.seekg(static_cast<std::streamoff>(row.begin));
      bytes.read(text.data(), static_cast<std::streamsize>(text.size()));
      // A short read sets the fail state, so a file that shrank since the reader passed is refused
      // and no partial row is merged.
      if (!bytes) throw Refused("cannot read " + other + "; nothing merged");
      if (text.starts_with(kRecordByteOrderMark)) text.erase(0, kRecordByteOrderMark.size());
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      merged.Write(text);
      merged.Write("\r\n");
      ++here;
    }
    if (in.bad()) throw Refused("cannot read " + other + "; nothing merged");
    added += here;
    said.push_back(other + ": " + std::to_string(here) + " session(s) added, " +
                   std::to_string(already) + " already in " + kResultsRecordFileName +
                   (skipped ? ", " + std::to_string(skipped) + " row(s) not merged" : ""));
  }
  // With nothing added the new file is neither finished nor renamed, and its destructor discards
  // it. A record that did not exist is then not created either.
  if (added > 0) {
    merged.Finish();
    merged.RenameTo(kResultsRecordFileName);
    SyncDirectory();
  }
  for (const std::string& words : said) out << words << "\n";
  if (added == 0) out << kResultsRecordFileName << ": nothing to add; left as it is\n";
  return 0;
}

}  // namespace

int RunRecords(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  fs::path directory = ".";
  std::size_t a = 0;
  // Taken only as the first argument and only with a value after it; a lone "--dir" is read as the
  // command and gets the usage text. After "--dir D", `a` is 2 and the command is the third
  // argument.
  if (a + 1 < args.size() && args[a] == "--dir") {
    directory = args[a + 1];
    a += 2;
  }
  if (a == args.size()) {
    err << kUsage;
    return 2;
  }
  const std::string command = args[a++];
  std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(a), args.end());
  if (command == "--help" || command == "-h") {
    out << kUsage;
    return 0;
  }
  // An empty list of ids or records is a usage error with status 2, as is anything after "list";
  // status 1 is left for commands that were understood but failed.
  const bool known = (command == "list" && rest.empty()) ||
                     ((command == "erase" || command == "merge") && !rest.empty());
  if (!known) {
    err << kUsage;
    return 2;
  }
  // The other records are named from where the command was given.
  if (command == "merge") {
    // Must come before InDirectory changes the current directory, or a relative name would be
    // looked up in the run directory.
    for (std::string& other : rest) other = fs::absolute(other).string();
  }
  try {
    // Built inside the try block so that a directory that cannot be entered is reported like other
    // refusals. It is destroyed before a handler below runs, so the caller's directory is restored
    // first.
    const InDirectory in(directory);
    if (command == "list") return List(out, err);
    if (command == "erase") return Erase(rest, out);
    return Merge(rest, out, err);
  } catch (const Refused& refused) {
    err << "peklar-records: " << refused.what() << "\n";
  } catch (const RuntimeFailure& failure) {
    err << "peklar-records: " << FailureWords(failure.number) << "; nothing changed\n";
  }
  return 1;
}

}  // namespace peklar::records
