// The numbered files and the run directory's files: opening, reading and writing them, the
// failures of each, and what is never done through a link.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/Failure.h"
#include "platform/FailureTestSupport.h"
#include "platform/FileErrors.h"
#include "platform/FileSystemCalls.h"
#include "platform/FilesTestSupport.h"
#include "platform/Gb2312.h"
#include "platform/InputFiles.h"
#include "platform/MediumProbe.h"
#include "platform/NumberedFiles.h"
#include "platform/OutputFiles.h"
#include "platform/RandomFiles.h"
#include "platform/RunDirectory.h"
#include "platform/RunDirectoryLock.h"
#include "platform/SafeReplace.h"
#include "platform/virtual/LockHolderTestSupport.h"
#include "platform/virtual/RunDirectoryTestSupport.h"
#include "platform/virtual/VirtualHost.h"

namespace peklar {
namespace {

using Bytes = std::vector<std::uint8_t>;

using testing::AnotherProcessGetsTheLock;
using testing::CloseAll;
using testing::FailureOf;
using testing::OpenForOutput;

// The terminating zero of a literal is not taken over, so "ABC" gives exactly three bytes and
// fills a record of length 3.
Bytes BytesOf(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

// Each test runs in a fresh directory of its own, which is the current directory meanwhile.
class FilesTest : public ::testing::Test {
 protected:
  // Tests here often end with numbers still open, and later ones count on starting from number 1.
  // GoogleTest runs this before the fixture's members are destroyed, so the files are reset while
  // directory_ still exists.
  void TearDown() override { ResetFiles(); }

  static void Write(const std::string& name, std::string_view content) {
    // The temporary stream is closed at the end of the statement, so the content is in the file
    // before the next call opens it. It goes round the file operations and therefore round the
    // replaced system calls too.
    std::ofstream(name, std::ios::binary) << content;
  }
  static std::string Contents(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    // A missing file reads as an empty string here, so a test that must tell the two apart has to
    // ask for existence as well.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  testing::ScopedRunDirectory directory_;
};

// --- random-access files ---

TEST_F(FilesTest, RecordBeyondTheEndComesBackCompletedWithZeros) {
  Write("F", "ABCD");
  OpenRandom(1, "F", 3);
  EXPECT_EQ(GetRecord(1, 1), BytesOf("ABC"));
  EXPECT_FALSE(EndOfFile(1));
  // Record 2 of length 3 starts at byte (2 - 1) * 3 = 3, where only the D is left, so two zeros
  // complete it and the read counts as short.
  EXPECT_EQ(GetRecord(1, 2), (Bytes{'D', 0, 0}));
  EXPECT_TRUE(EndOfFile(1));
  // Record 9 would start at byte 24, wholly past the end: no failure, just zeros. The length
  // checked at the end is still 4, so reading does not extend the file.
  EXPECT_EQ(GetRecord(1, 9), (Bytes{0, 0, 0}));
  EXPECT_TRUE(EndOfFile(1));
  EXPECT_EQ(GetRecord(1, 1), BytesOf("ABC"));
  EXPECT_FALSE(EndOfFile(1));  // only the last read counts
  EXPECT_EQ(FileLength(1), 4);
}

TEST_F(FilesTest, MissingRandomFileIsCreatedEmpty) {
  OpenRandom(1, "NEW.LIB", 3);
  EXPECT_TRUE(std::filesystem::exists("NEW.LIB"));
  EXPECT_FALSE(EndOfFile(1));  // nothing read yet
  EXPECT_EQ(FileLength(1), 0);
  // Reading from the empty file gives a zero record and sets the end mark, but the file keeps its
  // size of 0.
  EXPECT_EQ(GetRecord(1, 1), (Bytes{0, 0, 0}));
  EXPECT_TRUE(EndOfFile(1));
  Close(1);
  EXPECT_EQ(std::filesystem::file_size("NEW.LIB"), 0u);
  // The mask can be read only by setting it, so it is set to 0 and put back at once.
  mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat status {};
  ASSERT_EQ(::stat("NEW.LIB", &status), 0);
  // The expected mode follows the mask of whoever runs the test: a mask of 022 leaves 0644, a mask
  // of 077 leaves 0600.
  EXPECT_EQ(status.st_mode & 0777, 0644u & ~mask);
}

TEST_F(FilesTest, RecordNumbersBelowOneFail) {
  OpenRandom(1, "F", 2);
  // LONG_MAX stands for the other end of the range: with records of 2 bytes its offset, (n - 1) *
  // 2, no longer fits a 64-bit file offset, so it must be refused before it overflows.
  for (long n : {0L, -1L, LONG_MIN, LONG_MAX}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(FailureOf([&] { GetRecord(1, n); }), kBadRecordNumber);
    EXPECT_EQ(FailureOf([&] { PutRecord(1, n, {1, 2}); }), kBadRecordNumber);
  }
  // None of the refused writes may have left a byte behind.
  EXPECT_EQ(FileLength(1), 0);
}

TEST_F(FilesTest, PutRecordWritesAtItsPlaceAndExtends) {
  OpenRandom(1, "F", 3);
  // Record 3 starts at byte 6 and ends at byte 9. The six bytes before it were never written and
  // read as zeros.
  PutRecord(1, 3, BytesOf("xyz"));
  EXPECT_EQ(FileLength(1), 9);
  PutRecord(1, 1, BytesOf("ab"));  // a shorter value: the rest of the record is zero
  EXPECT_EQ(GetRecord(1, 3), BytesOf("xyz"));
  // Four bytes do not fit a record of three. The value is refused rather than cut, so record 2
  // stays zero in the final comparison.
  EXPECT_EQ(FailureOf([] { PutRecord(1, 2, BytesOf("long")); }), kIllegalFunctionCall);
  Close(1);
  // The length 9 is given because the string would otherwise end at its first zero byte: "ab" and
  // one zero, three zeros for record 2, then "xyz".
  EXPECT_EQ(Contents("F"), std::string("ab\0\0\0\0xyz", 9));
}

TEST_F(FilesTest, FileNumbersAndModesAreChecked) {
  Write("T", "text\r\n");
  // Numbers 1, 2 and 3 are each held in a different mode for the cases below, 4 stays closed, and
  // 5 is used for opens that must fail.
  OpenRandom(1, "R", 2);
  OpenForInput(2, "T");
  OpenForOutput(3, "O");
  struct Case {
    const char* what;
    // A call stored for later, so that the loop can run it under FailureOf and name the case in
    // the trace.
    std::function<void()> call;
    int failure;
  };
  const Case cases[] = {
      {"number 0", [] { OpenRandom(0, "X", 2); }, kBadFileNumber},
      {"number 256", [] { OpenForInput(256, "T"); }, kBadFileNumber},
      {"not open", [] { GetRecord(4, 1); }, kBadFileNumber},
      {"not open item", [] { ReadItem(4); }, kBadFileNumber},
      {"not open length", [] { FileLength(4); }, kBadFileNumber},
      {"in use", [] { OpenRandom(1, "X", 2); }, kFileAlreadyOpen},
      {"in use input", [] { OpenForInput(2, "T"); }, kFileAlreadyOpen},
      {"item of random", [] { ReadItem(1); }, kBadFileMode},
      {"record of input", [] { GetRecord(2, 1); }, kBadFileMode},
      {"write to input",
       [] {
         WriteRecord(2, {{"x", 0}});
       },
       kBadFileMode},
      {"line of output", [] { ReadLineFrom(3); }, kBadFileMode},
      {"put to output",
       [] {
         PutRecord(3, 1, {1, 2});
       },
       kBadFileMode},
      {"end of output", [] { EndOfFile(3); }, kBadFileMode},
      {"record length 0", [] { OpenRandom(5, "X", 0); }, kIllegalFunctionCall},
      {"missing input", [] { OpenForInput(5, "MISSING"); }, kFileNotFound},
      {"slash", [] { OpenForOutput(5, "a/b"); }, kBadFileName},
      {"root", [] { OpenRandom(5, "/etc/passwd", 2); }, kBadFileName},
      {"empty", [] { OpenForInput(5, ""); }, kBadFileName},
      {"nul", [] { OpenForOutput(5, std::string("a\0b", 3)); }, kBadFileName},
      {"too long", [] { OpenForOutput(5, std::string(300, 'n')); }, kBadFileName},
  };
  // The cases share the open files and run in order. Number 5 is tried again and again, so an open
  // that fails must leave its number free; otherwise the next case would report kFileAlreadyOpen.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FailureOf(c.call), c.failure);
  }
  // The refused opens of X, for a bad number, a number in use or a record length of 0, must fail
  // before the file is created.
  EXPECT_FALSE(std::filesystem::exists("X"));
  EXPECT_EQ(FreeFile(), 4);
  Close(4);  // a number that is not open: nothing happens
  EXPECT_EQ(FailureOf([] { Close(0); }), kBadFileNumber);
  CloseAll();
  EXPECT_EQ(FreeFile(), 1);
  EXPECT_EQ(FailureOf([] { GetRecord(1, 1); }), kBadFileNumber);
}

TEST_F(FilesTest, FreeFileRunsOutAfter255) {
  for (int n = 1; n <= 255; ++n) {
    // FreeFile only names the lowest free number and does not reserve it; the open that follows
    // takes it. The same file may be open under many numbers at once.
    ASSERT_EQ(FreeFile(), n);
    OpenRandom(n, "F", 1);
  }
  EXPECT_EQ(FailureOf([] { FreeFile(); }), kTooManyFiles);
}

// A write-protected file (EACCES) and a read-only medium (EROFS): the seam refuses every open
// for writing, since the test may run as root, for whom permissions do not stop writing.
int refusedOpenErrno = 0;
int OpenRefusingWrites(const char* path, int flags, mode_t mode) {
  // The access mode is a field of its own within the flags, so it is masked out before comparing.
  // O_WRONLY and O_RDWR are both refused, whatever flags such as O_CREAT come with them.
  if ((flags & O_ACCMODE) != O_RDONLY) {
    errno = refusedOpenErrno;
    return -1;
  }
  return RealSystemCalls().open(path, flags, mode);
}

TEST_F(FilesTest, AFileThatCannotBeWrittenCanStillBeRead) {
  for (const int error : {EACCES, EROFS}) {
    // Write does not go through the seam, and the seam of the previous round has ended by now, so
    // the file can be written afresh for each error.
    Write("RO.LIB", "AB");
    refusedOpenErrno = error;
    // Starting from the real calls leaves the others working; only open is replaced.
    FileSystemCalls calls = RealSystemCalls();
    calls.open = OpenRefusingWrites;
    ScopedSystemCalls seam(calls);
    // The open succeeds although opening for writing is refused, so the file must have been opened
    // for reading alone. The refusal then shows at the first PutRecord.
    OpenRandom(1, "RO.LIB", 2);
    EXPECT_EQ(GetRecord(1, 1), BytesOf("AB")) << error;
    EXPECT_EQ(FailureOf([] { PutRecord(1, 1, BytesOf("CD")); }), kPermissionDenied) << error;
    // A missing file cannot be created there: the refusal itself is the failure.
    EXPECT_EQ(FailureOf([] { OpenRandom(2, "MISSING.LIB", 2); }), kPermissionDenied) << error;
    EXPECT_EQ(FailureOf([] { OpenForOutput(2, "OUT"); }), kPermissionDenied) << error;
    Close(1);
    EXPECT_EQ(Contents("RO.LIB"), "AB") << error;
  }
}

// --- faults injected through the seam ---

int injectedErrno = 0;
// The parameters are fixed by the system call, so the error to report comes in through
// injectedErrno, which a test sets before the call.
ssize_t FailingWrite(int, const void*, size_t) {
  errno = injectedErrno;
  return -1;
}
ssize_t FailingPwrite(int, const void*, size_t, off_t) {
  errno = injectedErrno;
  return -1;
}
ssize_t FailingPread(int, void*, size_t, off_t) {
  errno = injectedErrno;
  return -1;
}
int FailingFsync(int) {
  errno = injectedErrno;
  return -1;
}
// Writes one byte at a time and then nothing more, as a disk that fills up does.
int bytesLeft = 0;
ssize_t FillingWrite(int fd, const void* data, size_t size) {
  // A write that returns 0 sets no errno. The caller must take the lack of progress itself as a
  // full disk, or it would loop forever.
  if (bytesLeft == 0) return 0;
  --bytesLeft;
  // At most one byte goes through per call, so the caller has to carry on after a partial write.
  return RealSystemCalls().write(fd, data, std::min<size_t>(size, 1));
}
ssize_t FillingPwrite(int fd, const void* data, size_t size, off_t offset) {
  if (bytesLeft == 0) {
    errno = ENOSPC;
    return -1;
  }
  --bytesLeft;
  return RealSystemCalls().pwrite(fd, data, std::min<size_t>(size, 1), offset);
}

TEST_F(FilesTest, WriteFaultsBecomeFailures) {
  struct Case {
    int error;
    int failure;
  };
  const Case cases[] = {{ENOSPC, kDiskFull}, {EDQUOT, kDiskFull}, {EIO, kDeviceIoError}};
  // Both files are opened with the real calls, so the failures below come from writing and
  // flushing, not from opening.
  OpenRandom(1, "R", 2);
  OpenForOutput(2, "O");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    injectedErrno = c.error;
    FileSystemCalls calls = RealSystemCalls();
    calls.write = FailingWrite;
    calls.pwrite = FailingPwrite;
    calls.fsync = FailingFsync;
    // The replaced calls hold until the end of this round, and the lengths after the loop are read
    // with the real ones.
    ScopedSystemCalls seam(calls);
    EXPECT_EQ(FailureOf([] { PutRecord(1, 1, {1, 2}); }), c.failure);
    EXPECT_EQ(FailureOf([] { WriteRecord(2, {{"name", 0}, {{}, 9}}); }), c.failure);
    EXPECT_EQ(FailureOf([] { FlushToDisk(2); }), c.failure);
  }
  // Each injected write failed before storing a byte, so both files are still empty.
  EXPECT_EQ(FileLength(1), 0);
  EXPECT_EQ(FileLength(2), 0);
}

TEST_F(FilesTest, MediumFillingUpMidWriteIsDiskFull) {
  OpenRandom(1, "R", 4);
  OpenForOutput(2, "O");
  FileSystemCalls calls = RealSystemCalls();
  calls.write = FillingWrite;
  calls.pwrite = FillingPwrite;
  ScopedSystemCalls seam(calls);
  // W, X and Y are written one at a time; the fourth byte meets the full disk.
  bytesLeft = 3;
  EXPECT_EQ(FailureOf([] { PutRecord(1, 1, BytesOf("WXYZ")); }), kDiskFull);
  // The record would be six bytes: quote, a, b, quote, CR and LF. Only the opening quote and the a
  // get through.
  bytesLeft = 2;
  EXPECT_EQ(FailureOf([] { WriteRecord(2, {{"ab", 0}}); }), kDiskFull);
  // What was written stays.
  EXPECT_EQ(Contents("R"), "WXY");
  // Unlike WriteBytes on an appended file, a failed WriteRecord here does not cut the file back.
  EXPECT_EQ(Contents("O"), "\"a");
  // Partial writes that make progress are carried on to the end.
  bytesLeft = 100;
  // Enough is left for four writes of one byte each. Record 2 starts at byte 4, so the unfinished
  // record 1 does not shift it.
  PutRecord(1, 2, BytesOf("abcd"));
  EXPECT_EQ(GetRecord(1, 2), BytesOf("abcd"));
}

TEST_F(FilesTest, AppendedBytesGoToTheEndOrNotAtAll) {
  Write("A.CSV", "old\r\n");
  OpenForAppend(1, "A.CSV");
  // WriteBytes stores the text as it stands; the quotes and the line end are the caller's.
  WriteBytes(1, "one,\"two\"\r\n");
  Close(1);
  OpenForAppend(1, "A.CSV");
  OpenForAppend(2, "NEW.CSV");  // a missing file is created
  EXPECT_EQ(FileLength(2), 0);
  WriteBytes(1, "three\r\n");
  // The file is read while number 1 is still open, so the bytes must have reached it without
  // waiting for Close.
  EXPECT_EQ(Contents("A.CSV"), "old\r\none,\"two\"\r\nthree\r\n");

  // The medium fills after three bytes, or the device fails at once: the file is cut back.
  FileSystemCalls calls = RealSystemCalls();
  calls.write = FillingWrite;
  {
    ScopedSystemCalls seam(calls);
    // "fou" is stored before the disk is full and has to be taken away again, or a reader would
    // find half a line.
    bytesLeft = 3;
    EXPECT_EQ(FailureOf([] { WriteBytes(1, "four\r\n"); }), kDiskFull);
  }
  injectedErrno = EIO;
  calls.write = FailingWrite;
  {
    ScopedSystemCalls seam(calls);
    EXPECT_EQ(FailureOf([] { WriteBytes(1, "five\r\n"); }), kDeviceIoError);
  }
  // Number 1 is still usable after both failures, and the next text follows directly on "three",
  // with nothing left of "four" or "five".
  WriteBytes(1, "six\r\n");
  EXPECT_EQ(Contents("A.CSV"), "old\r\none,\"two\"\r\nthree\r\nsix\r\n");
  // A file opened for appending counts as output, for which the end of file cannot be asked.
  EXPECT_EQ(FailureOf([] { EndOfFile(1); }), kBadFileMode);
}

TEST_F(FilesTest, ReadFaultIsADeviceError) {
  Write("R", "ABCD");
  OpenRandom(1, "R", 2);
  injectedErrno = EIO;
  FileSystemCalls calls = RealSystemCalls();
  calls.pread = FailingPread;
  ScopedSystemCalls seam(calls);
  // A failing read must not pass for the end of the file, which would give a record of zeros
  // instead of a failure.
  EXPECT_EQ(FailureOf([] { GetRecord(1, 1); }), kDeviceIoError);
}

TEST_F(FilesTest, DirectoryInPlaceOfAFileIsAnAccessError) {
  std::filesystem::create_directory("D");
  // The system lets a directory be opened for reading, so this case needs a check of the kind of
  // file, whereas opening for writing already fails with EISDIR.
  EXPECT_EQ(FailureOf([] { OpenForInput(1, "D"); }), kPathFileAccessError);
  EXPECT_EQ(FailureOf([] { OpenRandom(1, "D", 2); }), kPathFileAccessError);
  EXPECT_EQ(FailureOf([] { OpenForOutput(1, "D"); }), kPathFileAccessError);
  EXPECT_EQ(FailureOf([] { DeleteFile("D"); }), kPathFileAccessError);
  // Number 1 was used for each of the failed opens and is still free.
  EXPECT_EQ(FreeFile(), 1);
}

TEST_F(FilesTest, FifoIsRefusedWithoutBlocking) {
  // A plain open of a FIFO for reading waits until some process opens it for writing. None does
  // here, so a blocking open would show as a test that hangs.
  ASSERT_EQ(::mkfifo("P", 0644), 0);
  EXPECT_EQ(FailureOf([] { OpenForInput(1, "P"); }), kPathFileAccessError);
  EXPECT_EQ(FailureOf([] { OpenRandom(1, "P", 2); }), kPathFileAccessError);
}

TEST_F(FilesTest, RemovedCurrentDirectoryIsPathNotFound) {
  std::filesystem::create_directory("gone");
  std::filesystem::current_path("gone");
  // The path is built from directory_, as the process now stands inside the directory being
  // removed.
  std::filesystem::remove(directory_.path() / "gone");
  // The system reports ENOENT both for a missing file and for a missing directory. The second must
  // be told apart here, since a missing input file otherwise gives kFileNotFound.
  EXPECT_EQ(FailureOf([] { OpenRandom(1, "F", 2); }), kPathNotFound);
  EXPECT_EQ(FailureOf([] { OpenForInput(1, "F"); }), kPathNotFound);
}

TEST(FileErrors, ErrnoMapsToFailureNumbers) {
  struct Case {
    int error;
    // Changes the result for ENOENT alone among these cases: EACCES gives kPermissionDenied with
    // it set or not.
    bool directoryMissing;
    int failure;
  };
  const Case cases[] = {
      {ENOENT, false, kFileNotFound},       {ENOENT, true, kPathNotFound},
      {ENOTDIR, false, kPathNotFound},      {EACCES, false, kPermissionDenied},
      {EPERM, false, kPermissionDenied},    {EROFS, false, kPermissionDenied},
      {ENOSPC, false, kDiskFull},           {EDQUOT, false, kDiskFull},
      {EIO, false, kDeviceIoError},         {EMFILE, false, kTooManyFiles},
      {ENFILE, false, kTooManyFiles},       {ENAMETOOLONG, false, kBadFileName},
      {ENOMEM, false, kOutOfMemory},        {EISDIR, false, kPathFileAccessError},
      {EBUSY, false, kPathFileAccessError}, {EINVAL, false, kPathFileAccessError},
      {EACCES, true, kPermissionDenied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(FailureFromErrno(c.error, c.directoryMissing), c.failure);
  }
}

// --- sequential files ---

TEST_F(FilesTest, WriteRecordWritesTheQuotedForm) {
  OpenForOutput(1, "OUT");
  // An item with a text is written in quotes and its number is ignored; an item without one is
  // written as its bare number. So {{}, 9} gives 9, while a text that is empty still gives a pair
  // of quotes.
  WriteRecord(1, {{"name", 0}, {{}, 9}, {"1980-01-01", 0}});
  WriteRecord(1, {{{}, -3}, {"", 0}, {"a,b", 0}});
  WriteRecord(1, {{Gb("无名氏"), 0}, {{}, 0}});
  Close(1);
  EXPECT_EQ(Contents("OUT"),
            "\"name\",9,\"1980-01-01\"\r\n-3,\"\",\"a,b\"\r\n\"" + Gb("无名氏") + "\",0\r\n");
}

TEST_F(FilesTest, OpenForOutputEmptiesAnExistingFile) {
  Write("OUT", "old content that is longer");
  OpenForOutput(1, "OUT");
  // The new record is three bytes and the old content 26, so without emptying the file 23 old
  // bytes would follow it.
  WriteRecord(1, {{{}, 1}});
  FlushToDisk(1);
  Close(1);
  EXPECT_EQ(Contents("OUT"), "1\r\n");
}

TEST_F(FilesTest, ItemsAreReadAsLineEntryTakesThem) {
  struct Case {
    const char* what;
    std::string content;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"quoted with a comma", "\"Li, Ming\",x\r\n", {"Li, Ming", "x"}},
      {"unquoted with blanks", "  abc def  ,x\r\n", {"abc def", "x"}},
      {"empty quoted", "\"\",\"\"\r\n", {"", ""}},
      {"empty unquoted", ",x", {"", "x"}},
      {"text after the quote", "\"ab\"cd,ef\r\n", {"ab", "ef"}},
      {"closing quote missing", "\"abc\r\ndef", {"abc\r\ndef"}},
      {"lone line feeds", "a\nb\n", {"a", "b"}},
      {"lone carriage return", "a\rb", {"a", "b"}},
      {"blank lines between", "a\r\n\r\n  \r\n b", {"a", "b"}},
      {"tabs", "\ta\t,b", {"a", "b"}},
      {"no line end at the end", "\"q\"", {"q"}},
      {"trailing blank lines", "a\r\n\r\n \t\r\n", {"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The file is emptied and written anew for each case, which is possible because the round
    // before closed number 1.
    Write("IN", c.content);
    OpenForInput(1, "IN");
    for (const std::string& item : c.items) {
      // EndOfFile looks past blanks and line ends but puts the position back, so asking before
      // each item consumes nothing.
      EXPECT_FALSE(EndOfFile(1));
      EXPECT_EQ(ReadItem(1), item);
    }
    // Trailing blank lines hold no item, so the end is already reported after the last one. With a
    // missing closing quote the item has run to the end of the file, line end included.
    EXPECT_TRUE(EndOfFile(1));
    EXPECT_EQ(FailureOf([] { ReadItem(1); }), kInputPastEndOfFile);
    Close(1);
  }
}

TEST_F(FilesTest, NumberItemsReadWithTextValue) {
  Write("IN", "9,-7, 1 2 ,abc,99999,6.5,7.5,&H10\r\n\"3\",1e9,32767\r\n");
  OpenForInput(1, "IN");
  // Blanks inside a number are dropped, so " 1 2 " is 12. Halves go to the even neighbour, 6.5 to
  // 6 and 7.5 to 8, and &H10 is read as hexadecimal. 99999 and 1e9 do not fit 16 bits and give 0,
  // as does "3", because ReadNumberItem does not strip quotes.
  for (int expected : {9, -7, 12, 0, 0, 6, 8, 16, 0, 0, 32767}) {
    EXPECT_EQ(ReadNumberItem(1), expected);
  }
  EXPECT_TRUE(EndOfFile(1));
  EXPECT_EQ(FailureOf([] { ReadNumberItem(1); }), kInputPastEndOfFile);
}

TEST_F(FilesTest, RecordsWrittenReadBackAsTheSameRecords) {
  const std::string name = Gb("张三");
  OpenForOutput(1, "LIST");
  for (int r = 0; r < 3; ++r) WriteRecord(1, {{name, 0}, {{}, 9 - r}, {"1980-01-01", 0}});
  Close(1);
  OpenForInput(1, "LIST");
  int records = 0;
  // The line end after the last record is not taken for a fourth one. Each round must read exactly
  // three items, or the following fields would shift.
  while (!EndOfFile(1)) {
    EXPECT_EQ(ReadItem(1), name);
    EXPECT_EQ(ReadNumberItem(1), 9 - records);
    EXPECT_EQ(ReadItem(1), "1980-01-01");
    ++records;
  }
  EXPECT_EQ(records, 3);
}

TEST_F(FilesTest, LinesEndAtCarriageReturnOrLineFeed) {
  Write("IN", "one\r\ntwo\rthree\nfour\r\n\r\nsix");
  OpenForInput(1, "IN");
  // A CR with its LF ends one line, not two, so no empty line follows "one". The empty line before
  // "six" is returned, whereas ReadItem would skip it, and "six" needs no line end.
  for (const char* line : {"one", "two", "three", "four", "", "six"}) {
    EXPECT_EQ(ReadLineFrom(1), line);
  }
  EXPECT_EQ(FailureOf([] { ReadLineFrom(1); }), kInputPastEndOfFile);
  Close(1);
  Write("EMPTY", "");
  // Opening an empty file is no failure; the end shows at the first question or read.
  OpenForInput(1, "EMPTY");
  EXPECT_TRUE(EndOfFile(1));
  EXPECT_EQ(FailureOf([] { ReadLineFrom(1); }), kInputPastEndOfFile);
}

TEST_F(FilesTest, HugeInputFileIsReadOnlySixteenMebibytesFar) {
  // One mebibyte more than kInputLimit in InputFiles.cpp. The two must be changed together.
  constexpr off_t kSize = off_t{17} << 20;
  int fd = ::open("HUGE", O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, kSize), 0);  // a sparse file of zero bytes, no line end anywhere
  ::close(fd);
  OpenForInput(1, "HUGE");
  // The length is that of the file on disk, 17 MiB, and not of the 16 MiB held in memory.
  EXPECT_EQ(FileLength(1), kSize);
  // With no line end to stop at, the line is all that was loaded. The next read is then past the
  // end, although the file itself goes on.
  EXPECT_EQ(ReadLineFrom(1).size(), std::size_t{16} << 20);
  EXPECT_EQ(FailureOf([] { ReadLineFrom(1); }), kInputPastEndOfFile);
}

// --- names ---

TEST_F(FilesTest, DeleteAndRename) {
  Write("A", "a");
  Write("B", "b");
  RenameFile("A", "B");  // replaces B at once
  EXPECT_FALSE(std::filesystem::exists("A"));
  EXPECT_EQ(Contents("B"), "a");
  EXPECT_EQ(FailureOf([] { RenameFile("A", "C"); }), kFileNotFound);
  // A name with a slash is refused, so a rename cannot move a file out of the run directory.
  EXPECT_EQ(FailureOf([] { RenameFile("B", "../C"); }), kBadFileName);
  DeleteFile("B");
  EXPECT_FALSE(std::filesystem::exists("B"));
  EXPECT_EQ(FailureOf([] { DeleteFile("B"); }), kFileNotFound);
  EXPECT_EQ(FailureOf([] { DeleteFile("../B"); }), kBadFileName);
}

TEST_F(FilesTest, FindFileIgnoringCase) {
  EXPECT_EQ(FindFileIgnoringCase("peklar.b10"), std::nullopt);
  Write("PEKLAR.B10", "x");
  EXPECT_EQ(FindFileIgnoringCase("peklar.b10"), "PEKLAR.B10");
  EXPECT_EQ(FindFileIgnoringCase("Peklar.B10"), "PEKLAR.B10");
  // The whole name has to match; a name that is only the beginning of another is not enough.
  EXPECT_EQ(FindFileIgnoringCase("PEKLAR.B1"), std::nullopt);
  // From here on two files differ in case alone, which takes a file system that distinguishes
  // case.
  Write("peklar.b10", "y");
  EXPECT_EQ(FindFileIgnoringCase("peklar.b10"), "peklar.b10");  // the exact name first
  // Neither name matches exactly. Capitals sort before small letters in byte order, so PEKLAR.B10
  // is the smallest.
  EXPECT_EQ(FindFileIgnoringCase("Peklar.b10"), "PEKLAR.B10");  // else the smallest match
  std::filesystem::create_directory("DIR.B10");
  EXPECT_EQ(FindFileIgnoringCase("dir.b10"), std::nullopt);  // only regular files
  EXPECT_EQ(FindFileIgnoringCase("../peklar.b10"), std::nullopt);
  EXPECT_EQ(FindFileIgnoringCase(""), std::nullopt);
}

// --- files shared with other programs ---

TEST_F(FilesTest, TheRunDirectoryLockKeepsOtherProcessesOutWhileItLives) {
  {
    // The lock is held as long as this object lives; the end of the block gives it up.
    const RunDirectoryLock lock;
    EXPECT_FALSE(AnotherProcessGetsTheLock());
  }
  EXPECT_TRUE(AnotherProcessGetsTheLock());
  struct stat status {};
  // The lock file stays behind after the release, empty and for its owner only. lstat would show a
  // link as a link rather than what it points to.
  ASSERT_EQ(::lstat(kLockFileName, &status), 0);
  EXPECT_EQ(status.st_size, 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  // The lock takes none of the numbers the program uses for its files.
  EXPECT_EQ(FreeFile(), 1);
}

// Temporary files: a name of their own each time, never one that is taken, for their owner
// only; leftovers under a prefix go, other names and directories stay.
TEST_F(FilesTest, TemporaryFilesGetNamesOfTheirOwnAndLeftoversGo) {
  // A fixed mask of 022 keeps the mode check below meaningful: under a mask of 077 a file created
  // with 0644 would come out as 0600 too.
  const mode_t mask = ::umask(022);
  const std::string first = OpenForNewTemporary(1, "list.new.");
  const std::string second = OpenForNewTemporary(2, "list.new.");
  ::umask(mask);
  EXPECT_NE(first, second);
  EXPECT_EQ(first.substr(0, 9), "list.new.");
  // The nine characters of the prefix and six more that make the name its own.
  EXPECT_EQ(first.size(), 15u);
  WriteBytes(1, "one");
  Close(1);
  Close(2);
  struct stat status {};
  ASSERT_EQ(::stat(first.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(Contents(first), "one");
  Write("list", "kept");
  std::filesystem::create_directory("list.new.DIRECT");
  // The link leads nowhere, so it has to be removed as a name, without following it.
  std::filesystem::create_symlink("nowhere", "list.new.LINKED");
  // The prefix is given without its last dot. "list" is shorter than the prefix and so stays.
  RemoveLeftovers("list.new");
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.insert(entry.path().filename());
  }
  EXPECT_EQ(names, (std::set<std::string>{"list", "list.new.DIRECT"}));
}

// The directory is flushed through the seam; a file system that cannot flush directories
// (EINVAL) is no failure, a device error is.
int fsyncErrno = 0;
int FsyncOfDirectory(int fd) {
  struct stat status {};
  // Only directories are made to fail; other files are flushed by the real call, and fsyncErrno at
  // 0 turns the fault off.
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) && fsyncErrno != 0) {
    errno = fsyncErrno;
    return -1;
  }
  return RealSystemCalls().fsync(fd);
}

TEST_F(FilesTest, SyncDirectoryFailsOnlyForAFailingDevice) {
  SyncDirectory();
  FileSystemCalls calls = RealSystemCalls();
  calls.fsync = FsyncOfDirectory;
  const ScopedSystemCalls seam(calls);
  fsyncErrno = EINVAL;
  // There is nothing to compare: a failure raised here would end the test as an uncaught
  // exception.
  SyncDirectory();
  fsyncErrno = EIO;
  EXPECT_EQ(FailureOf([] { SyncDirectory(); }), kDeviceIoError);
  // The variable outlives the test, so it is set back for whatever runs next.
  fsyncErrno = 0;
  EXPECT_EQ(FreeFile(), 1);
}

// --- the disk probe ---

TEST_F(FilesTest, DirectoryMediumProbe) {
  MediumState here = ProbeDirectoryMedium(directory_.path().string());
  EXPECT_TRUE(here.writable);
  EXPECT_GT(here.freeUnits, 0u);
  // A directory that does not exist is an answer, not a failure: not writable and with nothing
  // free.
  MediumState missing = ProbeDirectoryMedium((directory_.path() / "missing").string());
  EXPECT_FALSE(missing.writable);
  EXPECT_EQ(missing.freeUnits, 0u);
}

TEST(MediumProbe, CurrentMediumIsWhatTheHostFinds) {
  VirtualHost::Options options;
  // Values the real directory would hardly give, so the result must have come from the installed
  // host and not from the disk.
  options.medium = MediumState{false, 2};
  ScopedVirtualHost scoped(options);
  MediumState medium = ProbeCurrentMedium();
  EXPECT_FALSE(medium.writable);
  EXPECT_EQ(medium.freeUnits, 2u);
}

}  // namespace
}  // namespace peklar
