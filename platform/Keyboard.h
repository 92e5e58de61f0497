#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/DisplayState.h"

// The key buffer and the reading operations. Keys are pushed by the host as they are pressed;
// a key with a character is one byte, a key without one is byte 0 followed by its scan code.
namespace peklar {

constexpr std::uint8_t kScanUp = 72;
constexpr std::uint8_t kScanLeft = 75;
constexpr std::uint8_t kScanRight = 77;
constexpr std::uint8_t kScanDown = 80;
constexpr char kEnter = 13;
constexpr char kEscape = 27;
constexpr char kBackspace = 8;
// The key text of a character typed through an input method that the program cannot take (one
// GB2312 lacks, such as 喆): code 0 and a scan code no key has. Read by ReadKeyNoWait it is that
// key text, by WaitKey code 0, as a key without a character; the line entry beeps at it.
inline const std::string kUntypableKey{'\0', '\0'};

// Host side: a key went down. `key` is the key text ("a", "\r", or "\0H" for Up); an empty key
// text is a key that gives nothing to read (a shift key) but still ends a Pause.
void PushKey(const std::string& key);
int KeyPressCount();  // key presses so far, shift keys included (Pause compares it)
bool KeyPending();
void ResetKeyboard();  // empties the buffer; for hosts and tests

std::string ReadKeyNoWait();
// ReadKeyNoWait for a loop that does nothing but wait for a key and keep what it shows current
// (the key command reader): nothing it draws would change for `quietSeconds` (infinity: it
// draws nothing), so with an empty buffer the host may let the poll last that long or until a
// key arrives, whichever comes first.
std::string ReadKeyWhileIdle(double quietSeconds = std::numeric_limits<double>::infinity());
std::string WaitKey();
// At most `maxBytes` bytes are collected, and never more than fit on the row.
std::string ReadLine(std::size_t maxBytes = kTextColumns);
void FlushKeys();

}  // namespace peklar
