#pragma once

// For tests that watch the program through the host: a host that passes every call on to a
// virtual host and is installed in its place while it lives. A test's probe derives from it and
// overrides the calls it watches, passing them on to `inner_` in turn.
#include "platform/Host.h"
#include "platform/virtual/VirtualHost.h"

namespace peklar::testing {

class ForwardingHost : public Host {
 public:
  explicit ForwardingHost(VirtualHost& inner) : inner_(inner) { InstallHost(this); }
  ~ForwardingHost() override { InstallHost(&inner_); }
  ForwardingHost(const ForwardingHost&) = delete;
  ForwardingHost& operator=(const ForwardingHost&) = delete;

  bool HasGraphics() override { return inner_.HasGraphics(); }
  double Now() override { return inner_.Now(); }
  void Spend(double seconds) override { inner_.Spend(seconds); }
  void Present(const DisplayState& d, bool force) override { inner_.Present(d, force); }
  void WaitForInput(double until, Wait reason) override { inner_.WaitForInput(until, reason); }
  void WaitWhileIdle(double until, double quietUntil) override {
    inner_.WaitWhileIdle(until, quietUntil);
  }
  void SetTextInput(bool on) override { inner_.SetTextInput(on); }
  void TextEntryAt(int row, int column, int columns) override {
    inner_.TextEntryAt(row, column, columns);
  }
  void QueueNote(const Note& note) override { inner_.QueueNote(note); }
  int PendingNotes() override { return inner_.PendingNotes(); }
  void WaitForSound() override { inner_.WaitForSound(); }
  MediumState ProbeMedium() override { return inner_.ProbeMedium(); }
  bool GoOnAtStart(const StartNotice& notice) override { return inner_.GoOnAtStart(notice); }
  void TellLockWait(LockWait state, double seconds) override {
    inner_.TellLockWait(state, seconds);
  }
  void WaitOutside(double seconds) override { inner_.WaitOutside(seconds); }
  void Finish(const DisplayState& d) override { inner_.Finish(d); }

 protected:
  VirtualHost& inner_;
};

}  // namespace peklar::testing
