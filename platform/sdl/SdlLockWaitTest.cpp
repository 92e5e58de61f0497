// The SDL host while another program holds the run directory's lock, on SDL's dummy video and
// audio drivers: the window's title says so while the wait lasts, a key pressed meanwhile stays
// for the program, and a closed window ends the run only at the host call after the wait.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Display.h"
#include "platform/Failure.h"
#include "platform/Keyboard.h"
#include "platform/Reset.h"
#include "platform/sdl/SdlHost.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/StopSignals.h"

namespace peklar {
namespace {

class LockWaitOnTheWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    host_ = std::make_unique<SdlHost>();
    InstallHost(host_.get());
    ResetPlatform();
    ASSERT_TRUE(host_->HasGraphics());
  }
  void TearDown() override {
    InstallHost(nullptr);
    host_.reset();
  }

  // The program's one window.
  static SDL_Window* Window() {
    for (Uint32 id = 1; id < 16; ++id) {
      if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    }
    return nullptr;
  }

  std::unique_ptr<SdlHost> host_;
};

TEST_F(LockWaitOnTheWindow, TheTitleTellsTheWaitAndComesBackAfterIt) {
  SDL_Window* window = Window();
  ASSERT_NE(window, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(window), SdlVideo::kTitle);
  ::testing::internal::CaptureStderr();
  host_->TellLockWait(Host::LockWait::Waiting, 5);
  const std::string waiting = SDL_GetWindowTitle(window);
  host_->TellLockWait(Host::LockWait::GaveUp, 5);
  const std::string stderrText = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(waiting.find("waiting for another program to let go of the folder's lock peklar.lck"),
            std::string::npos)
      << waiting;
  EXPECT_NE(waiting.find("正在等待"), std::string::npos) << waiting;
  EXPECT_STREQ(SDL_GetWindowTitle(window), SdlVideo::kTitle);
  // Standard error says each step too, for an operator who started the program from a terminal.
  EXPECT_NE(stderrText.find("peklar: another program holds the lock peklar.lck"),
            std::string::npos);
  EXPECT_NE(stderrText.find("peklar: gave up waiting for the lock peklar.lck"), std::string::npos);
}

TEST_F(LockWaitOnTheWindow, AWaitOutsideLastsItsTimeAndKeepsTheKeysPressed) {
  OpenGraphicsMode();
  const double before = host_->Now();
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_A;
  e.key.keysym.sym = SDLK_a;
  SDL_PushEvent(&e);
  host_->WaitOutside(0.2);
  EXPECT_GE(host_->Now() - before, 0.2 - 1e-6);
  EXPECT_TRUE(KeyPending());  // taken from the window system, kept for the program
}

// The window closed during the wait: the wait runs its course without ending the run (the save
// that waits goes on by its own rule), and the next wait for a key ends it. In a process of its
// own, as the stop cannot be undone.
TEST_F(LockWaitOnTheWindow, AStopDuringTheWaitEndsTheRunAtTheNextWaitForAKey) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        RequestStop();
        host_->WaitOutside(0.05);
        try {
          WaitKey();
        } catch (const EndOfRun& end) {
          std::_Exit(end.interrupted ? 0 : 2);
        }
        std::_Exit(1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace peklar
