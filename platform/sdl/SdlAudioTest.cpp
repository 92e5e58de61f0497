// The note queue's audio device on SDL's dummy audio driver: when it is to be closed.
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace peklar {
namespace {

using namespace std::chrono_literals;

class DummyAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
};

// Music queued long before its end closes the device as it ends (the title's tunes, a key
// having ended the title), a short tone only 2 s after it was queued (the test's tones come every
// few seconds); the moment is known while the queue still plays, so that a host asleep in a long
// wait wakes for it.
TEST_F(DummyAudio, TheDeviceClosesWithTheMusicOrTwoSecondsAfterTheLastNote) {
  struct Case {
    const char* what;
    int notes;  // of a tenth of a second each, queued at once
    std::chrono::milliseconds closes;
  };
  for (const Case& c : {Case{"music", 25, 2600ms}, Case{"a tone", 1, 2000ms}}) {
    SdlAudio audio;
    ASSERT_FALSE(audio.Silent()) << "no dummy audio device";
    const auto queued = SdlAudio::Clock::now();
    for (int i = 0; i < c.notes; ++i) audio.Queue(Note{440, 0.1});
    ASSERT_TRUE(audio.DeviceOpen()) << c.what;
    const std::optional<SdlAudio::Clock::time_point> due = audio.CloseDue();
    ASSERT_TRUE(due) << c.what;
    EXPECT_GE(*due - queued, c.closes - 50ms) << c.what;
    EXPECT_LE(*due - queued, c.closes + 50ms) << c.what;
    audio.CloseIfIdle();  // not yet
    EXPECT_TRUE(audio.DeviceOpen()) << c.what;
  }
}

}  // namespace
}  // namespace peklar
