#pragma once

#include <SDL_audio.h>

#include <chrono>
#include <functional>
#include <mutex>

#include "platform/Host.h"
#include "platform/sdl/SquareWave.h"

// The note queue on an SDL audio device: the device's callback synthesises the queue
// (SquareWave), so note boundaries fall on exact samples. Without a device the queue runs
// silent, timed from the clock with the same boundaries.
namespace peklar {

class SdlAudio {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kRate = 48000;
  static constexpr int kBufferFrames = 512;

  // Opens the default device; runs silent when there is none. SDL's audio subsystem must be
  // initialised for a device to be found.
  SdlAudio();
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool Silent();
  void Queue(const Note& note);
  int Pending();
  // Waits until the sounding entry has finished. `wait` sleeps until the descriptor it is given
  // becomes readable (the callback has played past the entry), the time it is given has passed,
  // or something else wakes the host (its window events, a stop); it returns false when the
  // wait is to end at once.
  using Sleeper = std::function<bool(int descriptor, Clock::duration timeout)>;
  void WaitForSound(const Sleeper& wait);
  // The device went away (SDL_AUDIODEVICEREMOVED): the queue goes on silent from where it is.
  void DeviceRemoved(SDL_AudioDeviceID device);

 private:
  static void Callback(void* self, Uint8* stream, int length);
  void GoSilent();     // with the lock held
  void FollowClock();  // silent: moves the queue on to the present moment; lock held

  std::mutex mutex_;
  SquareWave wave_{kRate};
  SDL_AudioDeviceID device_ = 0;
  bool silent_ = true;
  // Silent: the moment that sample 0 stands for.
  Clock::time_point origin_ = Clock::now();
  // The callback makes `woken_` readable once it has played up to `wakeAt_` (-1: nobody waits).
  std::int64_t wakeAt_ = -1;
  int woken_ = -1;
};

}  // namespace peklar
