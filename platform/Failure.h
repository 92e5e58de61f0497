#pragma once

// Run-time failures. An operation that cannot do its work throws RuntimeFailure with one of
// these numbers; what follows is decided by the program-wide failure rule (core/Failure.h).
namespace peklar {

enum FailureNumber : int {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kDivisionByZero = 11,
  kOutOfStringSpace = 14,
  kBadFileNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kDeviceIoError = 57,
  kDiskFull = 61,
  kInputPastEndOfFile = 62,
  kBadRecordNumber = 63,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

struct RuntimeFailure {
  int number;
};

[[noreturn]] inline void Raise(int number) {
  throw RuntimeFailure{number};
}

// Ends the run from anywhere (farewell, error page, a closed window, the headless time limit).
// It is not a RuntimeFailure, so no failure mode can swallow it; main() catches it.
// `interrupted`: the window was closed or a signal arrived; the main sequence then saves what
// must be saved, as the farewell would, before the run ends.
struct EndOfRun {
  int exitStatus;
  bool interrupted = false;
};

}  // namespace peklar
