#pragma once

#include <string>
#include <vector>

#include "platform/DisplayState.h"
#include "platform/MediumState.h"
#include "platform/StartNotice.h"

// What only the host can do. Two hosts implement it: platform/sdl (a real window, keyboard and
// audio device, the wall clock) and platform/virtual (a memory framebuffer, scripted keys, a
// sound log and a virtual clock). The operations of platform/ are the only callers.
namespace peklar {

struct Note {
  double frequency;  // Hz; 0 is a silence
  double seconds;
  bool bell = false;  // the warning bell of Beep
};

class Host {
 public:
  virtual ~Host() = default;

  // Can the display provide the 640 x 350 graphics mode?
  virtual bool HasGraphics() = 0;

  // Local wall-clock time in seconds since 1970-01-01 00:00 local time (no time zone applied
  // afterwards); advances continuously.
  virtual double Now() = 0;

  // Drawing cost (platform/Pacing.h): the SDL host sleeps it away, the virtual host adds it to
  // virtual time.
  virtual void Spend(double seconds) = 0;

  // Show the display. Unless `force`, the host may skip it when it presented very recently.
  virtual void Present(const DisplayState& display, bool force) = 0;

  // Let keys arrive (PushKey) and wait until one key press has arrived or Now() reaches
  // `until`, whichever comes first. `reason` tells the virtual host which delivery rule holds.
  // Idle is a poll from a loop that watches nothing but the keys and the clock (the key command
  // reader): the SDL host may let it last until the clock next changes, as nothing else can
  // change before then; the virtual host takes it as a Poll.
  enum class Wait { Poll, Block, Pause, Idle };
  virtual void WaitForInput(double until, Wait reason) = 0;
  // An Idle wait of a loop that knows when what it shows next changes: nothing it draws between
  // its polls would differ before `quietUntil` (a reading of Now(); infinity: never, as for a
  // loop that draws nothing), so the host may let the poll last until then, or until a key
  // press, which still ends it at once. By default (and on the virtual host, whose timing is
  // that of the plain poll) it is WaitForInput(until, Wait::Idle).
  virtual void WaitWhileIdle(double until, double quietUntil) {
    static_cast<void>(quietUntil);
    WaitForInput(until, Wait::Idle);
  }

  // Text typed through an input method is collected only while ReadLine reads.
  virtual void SetTextInput(bool on) = 0;
  // While ReadLine reads: the text cell where the next typed character goes and how many
  // columns the entry has left (for the input method's window and its pre-edit text).
  virtual void TextEntryAt(int row, int column, int columns) = 0;

  // The note queue: entries play back to back in the order queued.
  virtual void QueueNote(const Note& note) = 0;
  virtual int PendingNotes() = 0;   // queued entries not yet finished, the sounding one included
  virtual void WaitForSound() = 0;  // until the sounding entry has finished

  virtual MediumState ProbeMedium() = 0;

  // Before the title, when the run directory cannot take everything the program writes there
  // or lines of the operator's settings file are not used: tells the operator (the directory
  // and each reason, each line and why) and asks whether to go on as things are. False: quit.
  // The SDL host asks with a message box; the virtual host writes the notice's lines to
  // standard error and goes on.
  virtual bool GoOnAtStart(const StartNotice& notice) = 0;

  // The run directory's lock (platform/RunDirectoryLock.h) is held by another program: told
  // once this program has waited for it a while (Waiting; `seconds`: how long it waits in
  // all) and when the wait ends (Taken after `seconds`, or GaveUp after `seconds`), so that the
  // operator knows why the program stands still and what came of it. The SDL host says it in
  // the window's title and on standard error, the virtual host on standard error.
  enum class LockWait { Waiting, Taken, GaveUp };
  virtual void TellLockWait(LockWait state, double seconds) = 0;
  // Lets `seconds` pass while the program waits for something outside it that no key can end
  // (another program's lock). The SDL host sleeps, answering the window's events; the virtual
  // host adds them to its clock (VirtualHost.h).
  virtual void WaitOutside(double seconds) = 0;

  // The run ends: the display is as the program left it.
  virtual void Finish(const DisplayState& display) = 0;
};

void InstallHost(Host* host);
Host& CurrentHost();
// Whether a host is installed: the operator's tools use the file operations without one.
bool HostInstalled();

}  // namespace peklar
