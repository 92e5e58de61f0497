#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

namespace peklar {

namespace {

using namespace std::chrono_literals;

// A device that has asked for no samples for this long is taken as gone: the queue runs on
// silent, so that nothing waits for it for ever.
constexpr auto kStalledDevice = 500ms;

}  // namespace

SdlAudio::SdlAudio() {
  woken_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  // The device is opened for the first note; where it cannot be, the queue goes silent then.
  silent_ = SDL_WasInit(SDL_INIT_AUDIO) == 0 || SDL_GetNumAudioDevices(0) == 0;
}

SdlAudio::~SdlAudio() {
  // Closing waits for a running callback to return.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (woken_ >= 0) close(woken_);
}

bool SdlAudio::OpenDevice() {
  SDL_AudioSpec wanted{};
  wanted.freq = kRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kBufferFrames;
  wanted.callback = &SdlAudio::Callback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts to whatever the device takes, so the rate stays exact.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device == 0) return false;
  {
    std::lock_guard lock(mutex_);
    device_ = device;
    idleSince_.reset();
  }
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void SdlAudio::Callback(void* self, Uint8* stream, int length) {
  auto& audio = *static_cast<SdlAudio*>(self);
  {
    std::lock_guard lock(audio.mutex_);
    if (audio.silent_) {
      std::memset(stream, 0, static_cast<std::size_t>(length));
    } else {
      audio.wave_.Render(std::span(reinterpret_cast<std::int16_t*>(stream),
                                   static_cast<std::size_t>(length) / sizeof(std::int16_t)));
    }
    if (audio.wave_.Pending() > 0) {
      audio.idleSince_.reset();
    } else if (!audio.idleSince_) {
      audio.idleSince_ = Clock::now();
    }
    if (audio.wakeAt_ >= 0 && audio.wave_.Position() >= audio.wakeAt_) {
      audio.wakeAt_ = -1;
      const std::uint64_t one = 1;
      [[maybe_unused]] const ssize_t written = write(audio.woken_, &one, sizeof one);
    }
  }
}

bool SdlAudio::Silent() {
  std::lock_guard lock(mutex_);
  return silent_;
}

bool SdlAudio::DeviceOpen() {
  std::lock_guard lock(mutex_);
  return device_ != 0;
}

void SdlAudio::GoSilent() {
  if (silent_) return;
  silent_ = true;
  // The clock takes over at the sample the device had reached.
  origin_ = Clock::now() -
            std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(static_cast<double>(wave_.Position()) / kRate));
}

void SdlAudio::FollowClock() {
  if (!silent_) return;
  std::chrono::duration<double> elapsed = Clock::now() - origin_;
  auto target = static_cast<std::int64_t>(std::floor(elapsed.count() * kRate));
  wave_.Skip(target - wave_.Position());
}

void SdlAudio::Queue(const Note& note) {
  bool open = true;
  {
    std::lock_guard lock(mutex_);
    FollowClock();
    wave_.Queue(note);
    lastQueued_ = Clock::now();
    open = silent_ || device_ != 0;
  }
  // The note comes after a silence long enough to have closed the device.
  if (!open && !OpenDevice()) {
    std::lock_guard lock(mutex_);
    GoSilent();
  }
}

std::optional<SdlAudio::Clock::time_point> SdlAudio::CloseDue() {
  std::lock_guard lock(mutex_);
  if (device_ == 0) return std::nullopt;
  // When the queue runs dry: seen by the callback, or still to come after what is left to play.
  Clock::time_point dry = Clock::now();
  if (wave_.Pending() == 0 && idleSince_) {
    dry = *idleSince_;
  } else if (const std::optional<std::int64_t> end = wave_.BackEnd()) {
    dry += std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(*end - wave_.Position()) / kRate));
  }
  return CloseMoment(dry);
}

SdlAudio::Clock::time_point SdlAudio::CloseMoment(Clock::time_point dry) const {
  return std::max(dry + kDrainBeforeClose, lastQueued_ + kIdleBeforeClose);
}

void SdlAudio::CloseIfIdle() {
  SDL_AudioDeviceID closing = 0;
  {
    std::lock_guard lock(mutex_);
    if (device_ == 0 || !idleSince_ || wave_.Pending() > 0 ||
        Clock::now() < CloseMoment(*idleSince_)) {
      return;
    }
    closing = device_;
    device_ = 0;
    idleSince_.reset();
  }
  // Outside the lock: closing waits for the callback, which takes it.
  SDL_CloseAudioDevice(closing);
}

int SdlAudio::Pending() {
  std::lock_guard lock(mutex_);
  FollowClock();
  return wave_.Pending();
}

void SdlAudio::WaitForSound(const Sleeper& wait) {
  std::unique_lock lock(mutex_);
  FollowClock();
  const std::optional<std::int64_t> end = wave_.FrontEnd();
  if (!end) return;
  std::int64_t lastPosition = wave_.Position();
  Clock::time_point lastProgress = Clock::now();
  while (wave_.Position() < *end) {
    Clock::duration timeout = std::chrono::duration_cast<Clock::duration>(kStalledDevice);
    int descriptor = -1;
    if (silent_) {
      // The clock moves the queue: sleep exactly until the entry ends.
      timeout = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                    static_cast<double>(*end - wave_.Position()) / kRate)) +
                1ms;
    } else if (woken_ >= 0) {
      wakeAt_ = *end;
      descriptor = woken_;
    } else {
      // Nothing to be woken by: look again after a short while.
      timeout = std::chrono::duration_cast<Clock::duration>(5ms);
    }
    lock.unlock();
    const bool goOn = wait(descriptor, timeout);
    lock.lock();
    wakeAt_ = -1;
    std::uint64_t count = 0;
    while (woken_ >= 0 && read(woken_, &count, sizeof count) > 0) {
    }
    if (!goOn) return;
    FollowClock();
    if (wave_.Position() >= *end) break;
    if (!silent_) {
      if (wave_.Position() != lastPosition) {
        lastPosition = wave_.Position();
        lastProgress = Clock::now();
      } else if (Clock::now() - lastProgress > kStalledDevice) {
        GoSilent();
      }
    }
  }
}

void SdlAudio::DeviceRemoved(SDL_AudioDeviceID device) {
  SDL_AudioDeviceID closing = 0;
  {
    std::lock_guard lock(mutex_);
    if (device == 0 || device != device_) return;
    GoSilent();
    closing = device_;
    device_ = 0;
  }
  // Outside the lock: closing waits for the callback, which takes it.
  SDL_CloseAudioDevice(closing);
}

}  // namespace peklar
