#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Host.h"
#include "platform/LocalSeconds.h"

// The test host: nothing is shown, time is virtual and advances only when the program waits or
// draws, keys come from a script, sounds are logged. peklar-headless and the unit tests use it.
//
// Script events are taken in order. A wait lets its time pass (counted from the moment the
// event before it was taken); a key is delivered when the program next waits for input (blocked
// in WaitKey, ReadLine or Pause, or after it has polled an empty key buffer for one clock tick);
// a press puts its key into the key buffer at once, whatever the program is doing; a shot is
// taken at once, at the virtual time reached; a close ends the run at once, as an interrupted
// one, as closing the window does.
//
// In detail:
// - A wait expires at its deadline (the time the event before it was taken, or 0, plus its
//   seconds) and counts as taken at that deadline, so consecutive waits add up exactly. Expired
//   waits, presses, shots and closes are taken at every Present, at every WaitForInput, and at
//   their deadlines while the program waits for room in the note queue (WaitForSound).
// - Block takes the next key at once, first letting any waits before it pass however long they
//   are. Pause does the same for waits that end before its limit; otherwise it lasts to its
//   limit. Poll advances time to its limit and takes the next key once the empty polls in a row
//   have lasted one clock tick; a key delivered or a Block or Pause wait ends the row, drawing
//   between the polls does not (the key command reader redraws the clock line between polls).
//   A press taken during any of them ends the wait as a key press does.
// - The two bytes of a GB2312 character scheduled as consecutive keys are delivered together.
// - With the script exhausted, Block moves time to maxSeconds and ends the run (EndOfRun{3});
//   any advance of time past maxSeconds does the same.
// - Notes play back to back from max(now, the end of the last one queued). The sound log lists
//   each note that has begun by the time it is written: "START FREQUENCY SECONDS[ bell]" with
//   START in seconds to 3 decimals, FREQUENCY in Hz as a whole number when it is one (0 for a
//   silence), else to at most 2 decimals, and SECONDS to 4 decimals.
namespace peklar {

struct SoundLogEntry {
  double start;  // virtual seconds since the run began
  double frequency;
  double seconds;
  bool bell;
};

class VirtualHost : public Host {
 public:
  struct Options {
    double start = 832323600;  // local seconds since 1970 (LocalSeconds): 1996-05-17 09:00:00
    bool graphics = true;
    MediumState medium{true, 1000000};
    double maxSeconds = 3600;  // virtual seconds after which the run is ended with status 3
    std::string shotDirectory = ".";
  };
  VirtualHost();
  explicit VirtualHost(Options options);
  VirtualHost(const VirtualHost&) = delete;
  VirtualHost& operator=(const VirtualHost&) = delete;
  ~VirtualHost() override;

  // Script events.
  void ScheduleWait(double seconds);
  void ScheduleKey(const std::string& keyText);    // "" is a shift key
  void SchedulePress(const std::string& keyText);  // into the key buffer when its time comes
  void ScheduleShot(const std::string& name);      // writes shotDirectory/name.png
  // The window is closed (or SIGINT or SIGTERM arrives) at this virtual moment: as on the real
  // host, the run ends at the next host call that takes the script's events (EndOfRun,
  // interrupted), and every wait for input or sound after it ends the run again.
  void ScheduleClose();
  bool ScriptDone() const;

  // The line entry's cell as last told (TextEntryAt), while text input is on; for tests.
  struct EntryCell {
    int row, column, columns;
    friend bool operator==(const EntryCell&, const EntryCell&) = default;
  };
  std::optional<EntryCell> TextEntry() const;

  double Elapsed() const;                              // virtual seconds since the run began
  const std::vector<SoundLogEntry>& SoundLog() const;  // every note queued, with its start
  void WriteSoundLog(std::ostream& out) const;         // the notes begun so far (above)

  // Host.
  bool HasGraphics() override;
  double Now() override;
  void Spend(double seconds) override;
  void Present(const DisplayState& display, bool force) override;
  void WaitForInput(double until, Wait reason) override;
  void SetTextInput(bool on) override;
  void TextEntryAt(int row, int column, int columns) override;
  void QueueNote(const Note& note) override;
  int PendingNotes() override;
  void WaitForSound() override;
  MediumState ProbeMedium() override;
  // Writes each line of the notice (StartNoticeLines: Chinese, then English) to standard error
  // after "peklar-headless: ", keeps the lines (OperatorLines), and goes on.
  bool GoOnAtStart(const StartNotice& notice) override;
  // Writes "peklar-headless: " and what LockWaitText says on one line of standard error and
  // keeps the line (OperatorLines).
  void TellLockWait(LockWait state, double seconds) override;
  // The seconds pass on the virtual clock (they count towards the time limit); the process also
  // sleeps a tenth of them for real, so that another program that holds the lock for a moment
  // (a save takes milliseconds) can let it go: a wait of 5 virtual seconds lasts half a second.
  void WaitOutside(double seconds) override;
  // What GoOnAtStart and TellLockWait told the operator, in order.
  const std::vector<std::string>& OperatorLines() const;
  // Writes the text screen to standard output when the display is in text mode; only the
  // first call of a run writes.
  void Finish(const DisplayState& display) override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Writes the display as a 640 x 350 RGB PNG (the palette applied; text mode drawn in 8 x 14
// cells). Returns false when the file cannot be written.
bool WriteScreenshot(const DisplayState& display, const std::string& path);

// For unit tests: installs a fresh VirtualHost, resets the platform state, and restores the
// previous host when it goes out of scope.
class ScopedVirtualHost {
 public:
  ScopedVirtualHost();
  explicit ScopedVirtualHost(VirtualHost::Options options);
  ~ScopedVirtualHost();
  // The host stays the same object for the scope, so a const scope still gives it out.
  VirtualHost& host() const { return *host_; }

 private:
  std::unique_ptr<VirtualHost> host_;
  Host* previous_;
};

}  // namespace peklar
