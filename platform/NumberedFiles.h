#pragma once

// Files in the current directory, identified by small numbers, with the semantics of the old
// random-access and sequential files: RandomFiles.h, InputFiles.h and OutputFiles.h open them;
// what this header has serves every kind. Every failure is a RuntimeFailure whose number is
// mapped from errno in one place (FileErrors.h); every open keeps to SafeOpen.h, so nothing is
// ever written through a link.
namespace peklar {

constexpr int kHighestFileNumber = 255;  // file numbers are 1-255

int FreeFile();  // the lowest file number not in use
long FileLength(int fileNumber);
// Closing a number that is not open does nothing.
void Close(int fileNumber);
void ResetFiles();  // closes every file, ignoring failures; for hosts and tests

}  // namespace peklar
