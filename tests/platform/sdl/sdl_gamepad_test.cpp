#ifdef KELMO_TEST_WITH_SDL
// The window's gamepads, driven through SDL's virtual joystick interface. Needs a display
// (the e2e.sdl_gamepad test runs it under Xvfb); without one it is skipped.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_platform.h"

namespace kelmo {
namespace {

class SdlGamepad : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    std::string error;
    platform_ = MakeSdlPlatform(true, error);
    ASSERT_TRUE(platform_) << error;
    ASSERT_TRUE(platform_->CreateDisplayObject());
    ASSERT_TRUE(platform_->SetMode(640, 350, 32));
    ASSERT_TRUE(platform_->CreateInput());
    ASSERT_TRUE(platform_->OpenKeyboard());
  }
  void TearDown() override {
    if (!platform_) return;
    while (!pads_.empty()) Detach(static_cast<int>(pads_.size()) - 1);
    platform_->CloseKeyboard();
    platform_->RestoreMode();
    platform_.reset();
  }

  // Plugs in a virtual pad with every button and axis of a game controller; returns its
  // index among the pads plugged in.
  int Attach() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    Pad pad;
    pad.device = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(pad.device, 0) << SDL_GetError();
    pad.joystick = SDL_JoystickOpen(pad.device);
    EXPECT_NE(pad.joystick, nullptr) << SDL_GetError();
    pads_.push_back(pad);
    return static_cast<int>(pads_.size()) - 1;
  }
  // Unplugs pad `index`; the pads after it move down one place.
  void Detach(int index = 0) {
    const Pad pad = pads_.at(static_cast<size_t>(index));
    if (pad.joystick) SDL_JoystickClose(pad.joystick);
    if (pad.device >= 0) SDL_JoystickDetachVirtual(pad.device);
    pads_.erase(pads_.begin() + index);
  }
  void Button(SDL_GameControllerButton button, bool down, int pad = 0) {
    SDL_JoystickSetVirtualButton(pads_.at(static_cast<size_t>(pad)).joystick, button, down ? 1 : 0);
  }
  void Axis(SDL_GameControllerAxis axis, int value, int pad = 0) {
    SDL_JoystickSetVirtualAxis(pads_.at(static_cast<size_t>(pad)).joystick, axis, static_cast<Sint16>(value));
  }

  // Yields (as the engine's loops do) until the keys read satisfy `want`; false after 10 s,
  // far more than a busy machine needs to pass an event on.
  bool KeysBecome(const std::function<bool(const uint8_t*)>& want) {
    uint8_t keys[256];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      platform_->Yield();
      platform_->ReadKeyboard(keys);
      if (want(keys)) return true;
      SDL_Delay(2);
    }
    return false;
  }
  bool Held(std::initializer_list<uint8_t> codes) {
    return KeysBecome([&](const uint8_t* keys) {
      int count = 0;
      for (int code = 0; code < 256; ++code) count += keys[code] != 0;
      for (uint8_t code : codes)
        if (keys[code] == 0) return false;
      return count == static_cast<int>(codes.size());
    });
  }

  struct Pad {
    int device = -1;
    SDL_Joystick* joystick = nullptr;
  };
  std::vector<Pad> pads_;
  std::unique_ptr<Platform> platform_;
};

TEST_F(SdlGamepad, ButtonsAndStickHoldTheKeys) {
  Attach();  // plugged in while the window runs
  EXPECT_TRUE(Held({}));
  const struct {
    SDL_GameControllerButton button;
    uint8_t code;
  } buttons[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyUp},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyDown},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyLeft}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyRight},
      {SDL_CONTROLLER_BUTTON_START, KeyEnter},    {SDL_CONTROLLER_BUTTON_BACK, KeyEscape},
      {SDL_CONTROLLER_BUTTON_Y, KeyY},            {SDL_CONTROLLER_BUTTON_B, KeyN},
      {SDL_CONTROLLER_BUTTON_X, KeyP},            {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KeyW},
      {SDL_CONTROLLER_BUTTON_A, KeyLeftShift},
  };
  for (const auto& b : buttons) {
    Button(b.button, true);
    EXPECT_TRUE(Held({b.code})) << b.button;
    Button(b.button, false);
    EXPECT_TRUE(Held({})) << b.button;
  }
  // South + a direction fires: Shift and the arrow together.
  Button(SDL_CONTROLLER_BUTTON_A, true);
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
  EXPECT_TRUE(Held({KeyLeftShift, KeyRight}));
  Button(SDL_CONTROLLER_BUTTON_A, false);
  // Inside the dead zone the stick holds nothing.
  Axis(SDL_CONTROLLER_AXIS_LEFTX, kSdlStickDeadZone - 1000);
  EXPECT_TRUE(Held({}));
  Axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);
  EXPECT_TRUE(Held({KeyUp}));  // leaning more up than right
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  EXPECT_TRUE(Held({}));
}

TEST_F(SdlGamepad, UnpluggingLetsGoOfWhatThePadHeld) {
  Attach();
  Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  ASSERT_TRUE(Held({KeyRight}));
  Detach();
  EXPECT_TRUE(Held({}));
  Attach();  // and a pad plugged in again works
  Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  EXPECT_TRUE(Held({KeyDown}));
}

// Two pads at once: each holds its own keys, one letting go leaves the other's held, and
// unplugging one lets go of its keys only.
TEST_F(SdlGamepad, SeveralPadsPlayAtOnce) {
  const int first = Attach();
  const int second = Attach();
  Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true, first);
  ASSERT_TRUE(Held({KeyRight}));
  Button(SDL_CONTROLLER_BUTTON_A, true, second);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, -30000, second);
  EXPECT_TRUE(Held({KeyRight, KeyLeftShift, KeyUp}));
  Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false, first);
  EXPECT_TRUE(Held({KeyLeftShift, KeyUp}));
  Button(SDL_CONTROLLER_BUTTON_X, true, first);
  EXPECT_TRUE(Held({KeyP, KeyLeftShift, KeyUp}));
  Detach(second);
  EXPECT_TRUE(Held({KeyP}));
  Button(SDL_CONTROLLER_BUTTON_X, false, first);
  EXPECT_TRUE(Held({}));
}

}  // namespace
}  // namespace kelmo
#endif
