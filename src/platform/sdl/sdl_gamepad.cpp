/*
 * Turns the buttons and left sticks of open game controllers into held keys, 128 while held and 0
 * otherwise. OpenGamepads starts SDL's controller subsystem, HandleGamepadEvent then opens and
 * closes pads as SDL announces them, and CloseGamepads undoes both. Events only prompt ReadPads to
 * poll the pads afresh, and the returned bool tells whether the set of held keys changed.
 */
#include "platform/sdl/sdl_gamepad.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/gamepad_map.h"
#include "platform/keys.h"

namespace kelmo {
namespace {

// SDL's name for a button of the standard layout.
SDL_GameControllerButton SdlButton(PadButton button) {
  switch (button) {
    case PadButton::South: return SDL_CONTROLLER_BUTTON_A;
    case PadButton::East: return SDL_CONTROLLER_BUTTON_B;
    case PadButton::West: return SDL_CONTROLLER_BUTTON_X;
    case PadButton::North: return SDL_CONTROLLER_BUTTON_Y;
    case PadButton::LeftShoulder: return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
    case PadButton::Back: return SDL_CONTROLLER_BUTTON_BACK;
    case PadButton::Start: return SDL_CONTROLLER_BUTTON_START;
    case PadButton::DpadUp: return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case PadButton::DpadDown: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case PadButton::DpadLeft: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case PadButton::DpadRight: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
  }
  return SDL_CONTROLLER_BUTTON_INVALID;
}

// The keys every open pad holds now.
bool ReadPads(Gamepads& pads) {
  // Built from nothing across the open pads, so a key stays held until the last pad holding it
  // lets go.
  uint8_t held[256]{};
  for (SDL_GameController* pad : pads.open) {
    for (const PadButtonKey& b : kPadButtonKeys)
      if (SDL_GameControllerGetButton(pad, SdlButton(b.button)) != 0) held[b.key] = 128;
    const int x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    const int y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    // The way the stick leans most, once it leans past the dead zone.
    if (std::max(std::abs(x), std::abs(y)) >= kSdlStickDeadZone) {
      // Only the stronger axis counts, and a tie goes to the vertical one. SDL's y grows
      // downwards.
      if (std::abs(x) > std::abs(y))
        held[x > 0 ? kStickKeys.right : kStickKeys.left] = 128;
      else
        held[y > 0 ? kStickKeys.down : kStickKeys.up] = 128;
    }
  }
  if (std::memcmp(held, pads.held, sizeof held) == 0) return false;
  std::memcpy(pads.held, held, sizeof held);
  return true;
}

}  // namespace

void OpenGamepads(Gamepads& pads) {
  // SDL counts the starts of a subsystem, so `started` keeps this to one start, which
  // CloseGamepads matches with one quit.
  if (!pads.started) pads.started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void CloseGamepads(Gamepads& pads) {
  for (SDL_GameController* pad : pads.open) SDL_GameControllerClose(pad);
  pads.open.clear();
  std::fill(std::begin(pads.held), std::end(pads.held), 0);
  if (pads.started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  pads.started = false;
}

bool HandleGamepadEvent(Gamepads& pads, const SDL_Event& event) {
  if (!pads.started) return false;
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For this event `which` is a device index. Opening a pad that is already open returns the
      // same pointer with its reference count raised, and the extra close lowers it again.
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
        // A pad announced twice is opened once.
        if (std::find(pads.open.begin(), pads.open.end(), pad) == pads.open.end())
          pads.open.push_back(pad);
        else
          SDL_GameControllerClose(pad);
      }
      return ReadPads(pads);
    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto it = pads.open.begin(); it != pads.open.end(); ++it) {
        // On removal `which` is an instance id instead, so it is compared with each open pad's
        // joystick.
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == event.cdevice.which) {
          SDL_GameControllerClose(*it);
          pads.open.erase(it);
          break;
        }
      }
      // Reading again releases the keys that the removed pad was holding.
      return ReadPads(pads);
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: return ReadPads(pads);
    default: return false;
  }
}

}  // namespace kelmo
