#pragma once

#include <SDL_audio.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

#include "platform/Host.h"
#include "platform/sdl/SquareWave.h"

// The note queue on an SDL audio device: the device's callback synthesises the queue
// (SquareWave), so note boundaries fall on exact samples. The device is open only while there is
// sound to play: once the queue has been empty for a while it is closed, so that a silent
// program is not woken by it every buffer, and it is opened again for the next note. Without a
// device the queue runs silent, timed from the clock with the same boundaries.
namespace peklar {

class SdlAudio {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kRate = 48000;
  // 10.7 ms a buffer: a note starts that soon after it is queued, and a wait for the queue ends
  // that soon after the sounding entry.
  static constexpr int kBufferFrames = 512;
  // The device is closed once the queue has played out and nothing has been queued for this
  // long: the test's tones, which come every few seconds, find it open, and music that was
  // queued long before its end (the title's tunes) closes it as its last note ends.
  static constexpr std::chrono::seconds kIdleBeforeClose{2};
  // And not before the device has played what it was last given (its buffers).
  static constexpr std::chrono::milliseconds kDrainBeforeClose{100};

  // Finds the default device; runs silent when there is none. SDL's audio subsystem must be
  // initialised for a device to be found.
  SdlAudio();
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool Silent();
  // Is the device open (playing or about to)? For tests and measurements.
  bool DeviceOpen();
  void Queue(const Note& note);
  int Pending();
  // Waits until the sounding entry has finished. `wait` sleeps until the descriptor it is given
  // becomes readable (the callback has played past the entry), the time it is given has passed,
  // or something else wakes the host (its window events, a stop); it returns false when the
  // wait is to end at once.
  using Sleeper = std::function<bool(int descriptor, Clock::duration timeout)>;
  void WaitForSound(const Sleeper& wait);
  // When the open device is to be closed (nothing when none is open): worked out from what is
  // left to play while the queue plays, so that a host asleep then wakes in time and calls
  // CloseIfIdle.
  std::optional<Clock::time_point> CloseDue();
  void CloseIfIdle();
  // The device went away (SDL_AUDIODEVICEREMOVED): the queue goes on silent from where it is.
  void DeviceRemoved(SDL_AudioDeviceID device);

 private:
  static void Callback(void* self, Uint8* stream, int length);
  // Opens the device and starts it; false when there is none. Without the lock: the callback
  // takes it.
  bool OpenDevice();
  void GoSilent();     // with the lock held
  void FollowClock();  // silent: moves the queue on to the present moment; lock held
  // When to close, the queue running dry at `dry`; lock held.
  Clock::time_point CloseMoment(Clock::time_point dry) const;

  std::mutex mutex_;
  SquareWave wave_{kRate};
  SDL_AudioDeviceID device_ = 0;
  bool silent_ = true;
  // Silent: the moment that sample 0 stands for.
  Clock::time_point origin_ = Clock::now();
  // Since when the callback has found nothing left to play (the device open).
  std::optional<Clock::time_point> idleSince_;
  // When the last note was queued.
  Clock::time_point lastQueued_{};
  // The callback makes `woken_` readable once it has played up to `wakeAt_` (-1: nobody waits).
  std::int64_t wakeAt_ = -1;
  int woken_ = -1;
};

}  // namespace peklar
