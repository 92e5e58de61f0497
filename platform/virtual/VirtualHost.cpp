#include "platform/virtual/VirtualHost.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <iostream>
#include <ostream>
#include <stdexcept>
#include <thread>

#include "platform/Display.h"
#include "platform/Failure.h"
#include "platform/Keyboard.h"
#include "platform/Reset.h"
#include "platform/RunDirectoryLock.h"
#include "platform/Sound.h"
#include "platform/StartNotice.h"
#include "platform/TextScreenDump.h"

namespace peklar {

namespace {

enum class EventKind { Wait, Key, Shot, Press, Close };

struct Event {
  EventKind kind;
  double seconds = 0;  // Wait
  std::string text;    // Key, Press: the key text; Shot: the name
  // Key: the trail byte of a GB2312 pair, delivered together with the lead byte before it so
  // that the two bytes of one character are always consecutive in the key buffer.
  bool withPrevious = false;
};

bool IsHighByte(const std::string& keyText) {
  return keyText.size() == 1 && static_cast<unsigned char>(keyText[0]) >= 0x80;
}

struct QueuedNote {
  double start;
  double end;
};

}  // namespace

struct VirtualHost::State {
  Options options;
  double elapsed = 0;
  std::deque<Event> events;
  // When the event before the front one was taken; a wait's deadline counts from it.
  double lastTaken = 0;
  // Start of the current run of empty key polls; negative when no run is going on.
  double pollRunStart = -1;
  // Set while scheduling: the last key scheduled is a lead byte still waiting for its trail.
  bool leadPending = false;
  std::vector<QueuedNote> queue;    // every note queued in the run, in order
  std::size_t firstUnfinished = 0;  // entries before it have finished (time only moves on)
  std::vector<SoundLogEntry> log;
  bool textInput = false;
  std::optional<EntryCell> entry;
  bool finished = false;
  std::vector<std::string> operatorLines;  // what the operator was told
  bool closed = false;                     // a Close event has been taken

  // Moves virtual time on; ends the run once it passes the limit.
  void AdvanceTo(double t) {
    if (t <= elapsed) return;
    if (t > options.maxSeconds) {
      elapsed = std::max(elapsed, options.maxSeconds);
      throw EndOfRun{3};
    }
    elapsed = t;
  }

  std::size_t Sounding();

  double FrontDeadline() const { return lastTaken + events.front().seconds; }

  // Takes the events at the front that are due now and are not keys: expired waits, presses
  // and shots.
  void TakeDue(const DisplayState& display) {
    while (!events.empty()) {
      Event& e = events.front();
      if (e.kind == EventKind::Wait) {
        double deadline = FrontDeadline();
        if (elapsed < deadline) return;
        // A wait is taken at its deadline, so that consecutive waits add up exactly.
        lastTaken = deadline;
        events.pop_front();
      } else if (e.kind == EventKind::Shot) {
        std::string path = options.shotDirectory + "/" + e.text + ".png";
        if (!WriteScreenshot(display, path)) {
          std::cerr << "peklar-headless: cannot write the screenshot " << path << "\n";
        }
        lastTaken = elapsed;
        events.pop_front();
      } else if (e.kind == EventKind::Close) {
        lastTaken = elapsed;
        events.pop_front();
        closed = true;
        throw EndOfRun{0, true};
      } else if (e.kind == EventKind::Press) {
        // As the keyboard does: into the buffer now, whether or not the program waits.
        PushKey(e.text);
        lastTaken = elapsed;
        pollRunStart = -1;
        events.pop_front();
      } else {
        return;
      }
    }
  }

  bool FrontIsKey() const { return !events.empty() && events.front().kind == EventKind::Key; }
  bool FrontIsWait() const { return !events.empty() && events.front().kind == EventKind::Wait; }

  // Delivers the key at the front (and the trail byte of its pair, if any).
  void TakeKey() {
    do {
      PushKey(events.front().text);
      events.pop_front();
    } while (!events.empty() && events.front().kind == EventKind::Key &&
             events.front().withPrevious);
    lastTaken = elapsed;
    pollRunStart = -1;
  }
};

VirtualHost::VirtualHost() : VirtualHost(Options{}) {}

VirtualHost::VirtualHost(Options options) : state_(std::make_unique<State>()) {
  state_->options = std::move(options);
}

VirtualHost::~VirtualHost() = default;

void VirtualHost::ScheduleWait(double seconds) {
  state_->events.push_back(Event{EventKind::Wait, seconds, {}, false});
  state_->leadPending = false;
}

void VirtualHost::ScheduleKey(const std::string& keyText) {
  bool trail = state_->leadPending && IsHighByte(keyText);
  state_->events.push_back(Event{EventKind::Key, 0, keyText, trail});
  // GB2312 bytes come in pairs: a high byte after a lead is its trail, the next one a new lead.
  state_->leadPending = IsHighByte(keyText) && !trail;
}

void VirtualHost::SchedulePress(const std::string& keyText) {
  state_->events.push_back(Event{EventKind::Press, 0, keyText, false});
  state_->leadPending = false;
}

void VirtualHost::ScheduleShot(const std::string& name) {
  state_->events.push_back(Event{EventKind::Shot, 0, name, false});
  state_->leadPending = false;
}

void VirtualHost::ScheduleClose() {
  state_->events.push_back(Event{EventKind::Close, 0, {}, false});
  state_->leadPending = false;
}

bool VirtualHost::ScriptDone() const {
  return state_->events.empty();
}

double VirtualHost::Elapsed() const {
  return state_->elapsed;
}

const std::vector<SoundLogEntry>& VirtualHost::SoundLog() const {
  return state_->log;
}

namespace {

// Frequencies are printed as integers when whole, else with up to two decimals.
std::string FrequencyText(double frequency) {
  double rounded = std::round(frequency * 100) / 100;
  char buffer[64];
  if (rounded == std::floor(rounded)) {
    std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.2f", rounded);
    std::string text = buffer;
    if (text.back() == '0') text.pop_back();
    return text;
  }
  return buffer;
}

}  // namespace

void VirtualHost::WriteSoundLog(std::ostream& out) const {
  for (const SoundLogEntry& e : state_->log) {
    // Only what has begun to sound by the end of the run appears.
    if (e.start > state_->elapsed) break;
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%.3f %s %.4f", e.start,
                  FrequencyText(e.frequency).c_str(), e.seconds);
    out << buffer << (e.bell ? " bell" : "") << "\n";
  }
}

bool VirtualHost::HasGraphics() {
  return state_->options.graphics;
}

double VirtualHost::Now() {
  return state_->options.start + state_->elapsed;
}

void VirtualHost::Spend(double seconds) {
  if (seconds > 0) state_->AdvanceTo(state_->elapsed + seconds);
}

void VirtualHost::Present(const DisplayState& display, bool /*force*/) {
  state_->TakeDue(display);
}

void VirtualHost::WaitForInput(double until, Wait reason) {
  State& s = *state_;
  // A wait cannot be satisfied once the run is ending.
  if (s.closed) throw EndOfRun{0, true};
  double untilElapsed = until - s.options.start;
  const DisplayState& display = CurrentDisplay();
  const int presses = KeyPressCount();
  // A press taken with the due events ends the wait, as a key press does.
  auto takeDue = [&] {
    s.TakeDue(display);
    return KeyPressCount() != presses;
  };
  if (takeDue()) return;
  switch (reason) {
    case Wait::Block:
      s.pollRunStart = -1;
      for (;;) {
        if (s.FrontIsKey()) return s.TakeKey();
        if (s.events.empty()) {
          // Nothing more will ever be pressed: the run would wait for ever.
          s.AdvanceTo(s.options.maxSeconds);
          throw EndOfRun{3};
        }
        // A wait before the key: let its time pass, however long.
        s.AdvanceTo(s.FrontDeadline());
        if (takeDue()) return;
      }
    case Wait::Pause:
      s.pollRunStart = -1;
      for (;;) {
        if (s.FrontIsKey()) return s.TakeKey();
        if (s.FrontIsWait() && s.FrontDeadline() < untilElapsed) {
          s.AdvanceTo(s.FrontDeadline());
          if (takeDue()) return;
          continue;
        }
        s.AdvanceTo(untilElapsed);
        s.TakeDue(display);
        return;
      }
    case Wait::Poll:
    case Wait::Idle: {
      if (KeyPending()) {
        // Not an empty poll: the run of empty polls is broken.
        s.pollRunStart = -1;
        return;
      }
      if (s.pollRunStart < 0) s.pollRunStart = s.elapsed;
      auto due = [&] { return s.FrontIsKey() && s.elapsed - s.pollRunStart >= kClockTickSeconds; };
      if (due()) return s.TakeKey();
      s.AdvanceTo(untilElapsed);
      if (takeDue()) return;
      if (due()) return s.TakeKey();
      return;
    }
  }
}

void VirtualHost::SetTextInput(bool on) {
  state_->textInput = on;
  if (!on) state_->entry.reset();
}

void VirtualHost::TextEntryAt(int row, int column, int columns) {
  state_->entry = EntryCell{row, column, columns};
}

std::optional<VirtualHost::EntryCell> VirtualHost::TextEntry() const {
  if (!state_->textInput) return std::nullopt;
  return state_->entry;
}

void VirtualHost::QueueNote(const Note& note) {
  State& s = *state_;
  double start = s.elapsed;
  if (!s.queue.empty()) start = std::max(start, s.queue.back().end);
  s.queue.push_back(QueuedNote{start, start + note.seconds});
  s.log.push_back(SoundLogEntry{start, note.frequency, note.seconds, note.bell});
}

// Moves past the entries that have finished by now.
std::size_t VirtualHost::State::Sounding() {
  while (firstUnfinished < queue.size() && queue[firstUnfinished].end <= elapsed) {
    ++firstUnfinished;
  }
  return firstUnfinished;
}

int VirtualHost::PendingNotes() {
  State& s = *state_;
  return static_cast<int>(s.queue.size() - s.Sounding());
}

void VirtualHost::WaitForSound() {
  State& s = *state_;
  if (s.closed) throw EndOfRun{0, true};
  const DisplayState& display = CurrentDisplay();
  s.TakeDue(display);
  std::size_t sounding = s.Sounding();
  if (sounding == s.queue.size()) return;
  const double end = s.queue[sounding].end;
  // The script's waits that end meanwhile expire at their own deadlines, so that the shots and
  // presses after them happen at their virtual times, not at the next drawing.
  while (s.FrontIsWait() && s.FrontDeadline() < end) {
    s.AdvanceTo(s.FrontDeadline());
    s.TakeDue(display);
  }
  s.AdvanceTo(end);
}

MediumState VirtualHost::ProbeMedium() {
  return state_->options.medium;
}

bool VirtualHost::GoOnAtStart(const StartNotice& notice) {
  for (const std::string& line : StartNoticeLines(notice)) {
    state_->operatorLines.push_back(line);
    std::cerr << "peklar-headless: " << line << "\n";
  }
  return true;
}

void VirtualHost::TellLockWait(LockWait state, double seconds) {
  const std::string line = LockWaitText(state, seconds);
  state_->operatorLines.push_back(line);
  std::cerr << "peklar-headless: " << line << "\n";
}

void VirtualHost::WaitOutside(double seconds) {
  if (!(seconds > 0)) return;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds / 10));
  state_->AdvanceTo(state_->elapsed + seconds);
}

const std::vector<std::string>& VirtualHost::OperatorLines() const {
  return state_->operatorLines;
}

void VirtualHost::Finish(const DisplayState& display) {
  // The run ends once: a second call (the runner making sure) writes nothing more.
  if (state_->finished) return;
  state_->finished = true;
  if (display.mode == DisplayMode::Text) {
    std::cout << TextScreenDump(display);
    std::cout.flush();
  }
}

namespace {

// The host installed now, or none: CurrentHost() refuses to answer when no host is installed.
Host* InstalledHostOrNone() {
  try {
    return &CurrentHost();
  } catch (const std::logic_error&) {
    return nullptr;
  }
}

}  // namespace

ScopedVirtualHost::ScopedVirtualHost() : ScopedVirtualHost(VirtualHost::Options{}) {}

ScopedVirtualHost::ScopedVirtualHost(VirtualHost::Options options)
    : host_(std::make_unique<VirtualHost>(std::move(options))), previous_(InstalledHostOrNone()) {
  InstallHost(host_.get());
  ResetPlatform();
}

ScopedVirtualHost::~ScopedVirtualHost() {
  InstallHost(previous_);
}

}  // namespace peklar
