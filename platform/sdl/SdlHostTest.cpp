// The SDL host's waits, on SDL's dummy video and audio drivers (no display): what ends each
// kind of wait. A key is an SDL key event pushed from another thread while the host waits.
#include "platform/sdl/SdlHost.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <thread>

#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Keyboard.h"
#include "platform/Reset.h"
#include "platform/Sound.h"

namespace peklar {
namespace {

using namespace std::chrono_literals;

class DummyHost : public ::testing::Test {
 protected:
  void SetUp() override {
    // Asked for by name, the dummy drivers count as a display and a sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    host_ = std::make_unique<SdlHost>();
    InstallHost(host_.get());
    ResetPlatform();
    ASSERT_TRUE(host_->HasGraphics());
  }
  void TearDown() override {
    if (presser_.joinable()) presser_.join();
    InstallHost(nullptr);
    host_.reset();
  }

  // Presses the key `a` after `delay`, from another thread, as the window system would.
  void PressLater(std::chrono::milliseconds delay) {
    presser_ = std::thread([delay] {
      std::this_thread::sleep_for(delay);
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.keysym.scancode = SDL_SCANCODE_A;
      e.key.keysym.sym = SDLK_a;
      SDL_PushEvent(&e);
    });
  }

  std::unique_ptr<SdlHost> host_;
  std::thread presser_;
};

// A wait without an end lasts until the key comes, however long that is.
TEST_F(DummyHost, ABlockedWaitEndsWithTheKeyAndNotBefore) {
  OpenGraphicsMode();
  PressLater(300ms);
  const double before = host_->Now();
  host_->WaitForInput(std::numeric_limits<double>::infinity(), Host::Wait::Block);
  EXPECT_EQ(KeyPressCount(), 1);
  EXPECT_GE(host_->Now() - before, 0.25);
  EXPECT_EQ(ReadKeyNoWait(), "a");
}

// A pause lasts to its deadline when no key comes, and a key ends it.
TEST_F(DummyHost, APauseLastsToItsDeadlineOrTheKey) {
  OpenGraphicsMode();
  double until = host_->Now() + 0.2;
  host_->WaitForInput(until, Host::Wait::Pause);
  EXPECT_GE(host_->Now(), until);
  EXPECT_EQ(KeyPressCount(), 0);
  PressLater(100ms);
  until = host_->Now() + 5;
  host_->WaitForInput(until, Host::Wait::Pause);
  EXPECT_EQ(KeyPressCount(), 1);
  EXPECT_LT(host_->Now(), until);
}

// The key command reader's poll lasts until what the loop shows next changes, however long that
// is, and a key ends it before then; a loop that draws nothing waits for the key alone.
TEST_F(DummyHost, AnIdlePollLastsUntilWhatItShowsChangesOrAKey) {
  OpenGraphicsMode();
  for (double quiet : {0.05, 0.3}) {
    const double before = host_->Now();
    EXPECT_EQ(ReadKeyWhileIdle(quiet), "");
    EXPECT_GE(host_->Now() - before, quiet) << "woke before what it shows changes";
  }
  PressLater(100ms);
  double until = host_->Now() + 5;
  EXPECT_EQ(ReadKeyWhileIdle(5), "a");
  EXPECT_LT(host_->Now(), until);
  presser_.join();
  PressLater(100ms);
  EXPECT_EQ(ReadKeyWhileIdle(), "a");  // nothing would change: only the key ends it
}

// Drawing costs count on the program's clock at once, whether or not the host has slept them
// away yet (it sleeps them in steps), and the clock never runs backwards.
TEST_F(DummyHost, TheProgramsClockCountsTheDrawingCostAtOnce) {
  // After a wait the drawing is paced from the wait's end (the microseconds until the first
  // cost is charged are part of it: hence the millisecond of tolerance below).
  host_->WaitForInput(host_->Now() + 0.01, Host::Wait::Poll);
  const double first = host_->Now();
  double last = first;
  for (int i = 1; i <= 50; ++i) {
    host_->Spend(0.003);
    const double now = host_->Now();
    EXPECT_GE(now, last);
    EXPECT_GE(now - first, 0.003 * i - 0.001) << "after " << i << " costs";
    last = now;
  }
  PressLater(10ms);
  host_->WaitForInput(host_->Now() + 1, Host::Wait::Poll);  // ended early by the key
  EXPECT_GE(host_->Now(), last);
}

}  // namespace
}  // namespace peklar
