#include "platform/windows/windows_platform.h"

#define WIN32_LEAN_AND_MEAN
#define DIRECTINPUT_VERSION 0x0700
#include <windows.h>
#include <ddraw.h>
#include <dinput.h>
#include <mmsystem.h>
#undef Yield  // an old Win16 macro that would hide the platform's method

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "platform/buffered_platform.h"
#include "platform/cp437.h"
#include "platform/host.h"
#include "platform/scaled_picture.h"

namespace kelmo {
namespace {

constexpr wchar_t kFormClass[] = L"KelmoForm";
constexpr int kWindowedWidth = 960;
constexpr int kWindowedHeight = 720;

template <typename T>
void Release(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

// The form and what its three events tell the loop: a click (which ends the
// application), a close request, and a repaint.
// A mouse message, in the client area's pixels, kept for the pointer events.
struct MouseMessage {
  PointerAction action;
  uint8_t buttons;
  int x;
  int y;
  int8_t wheel;
};
constexpr size_t kMostMouseMessages = 256;

struct FormEvents {
  std::vector<MouseMessage> mouse;
  std::vector<PressedKey> keys;  // key presses and repeats, for the editor
  bool charOfLastKey = false;    // the next WM_CHAR is what the last key of `keys` typed
  int wheelTurned = 0;           // the wheel's turn not yet a whole notch (WHEEL_DELTA)
  bool mousePress = false;
  bool close = false;
  bool repaint = false;
  bool toggleFullScreen = false;
  bool snapshot = false;
  bool activated = false;
};

MouseMessage MouseMessageOf(UINT message, WPARAM wParam, LPARAM lParam) {
  const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  uint8_t held = 0;
  if (wParam & MK_LBUTTON) held |= kPointerLeft;
  if (wParam & MK_RBUTTON) held |= kPointerRight;
  if (wParam & MK_MBUTTON) held |= kPointerMiddle;
  switch (message) {
    case WM_LBUTTONDOWN: return {PointerAction::Press, kPointerLeft, x, y, 0};
    case WM_RBUTTONDOWN: return {PointerAction::Press, kPointerRight, x, y, 0};
    case WM_MBUTTONDOWN: return {PointerAction::Press, kPointerMiddle, x, y, 0};
    case WM_LBUTTONUP: return {PointerAction::Release, kPointerLeft, x, y, 0};
    case WM_RBUTTONUP: return {PointerAction::Release, kPointerRight, x, y, 0};
    case WM_MBUTTONUP: return {PointerAction::Release, kPointerMiddle, x, y, 0};
    default: return {PointerAction::Move, held, x, y, 0};
  }
}

LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* events = reinterpret_cast<FormEvents*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (events) {
    switch (message) {
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
        events->mousePress = true;
        SetCapture(window);  // a drag beyond the window still ends in a release here
        [[fallthrough]];
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
      case WM_MBUTTONUP:
      case WM_MOUSEMOVE:
        if (events->mouse.size() < kMostMouseMessages) events->mouse.push_back(MouseMessageOf(message, wParam, lParam));
        if ((message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP) &&
            (wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0)
          ReleaseCapture();
        return 0;
      case WM_MOUSEWHEEL:
        // A notch each WHEEL_DELTA, however finely the wheel or touchpad reports its turn; at
        // a point of the screen, not of the window: the last place seen.
        events->wheelTurned += GET_WHEEL_DELTA_WPARAM(wParam);
        while (std::abs(events->wheelTurned) >= WHEEL_DELTA) {
          const int notch = events->wheelTurned > 0 ? 1 : -1;
          events->wheelTurned -= notch * WHEEL_DELTA;
          if (events->mouse.size() < kMostMouseMessages)
            events->mouse.push_back({PointerAction::Wheel, 0, -1, -1, static_cast<int8_t>(notch)});
        }
        return 0;
      case WM_CLOSE: events->close = true; return 0;
      case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        events->repaint = true;
        return 0;
      }
      case WM_SIZE: events->repaint = true; break;
      case WM_DPICHANGED:  // on a monitor of another DPI the window takes the size it suggests
        if (!(GetWindowLongW(window, GWL_STYLE) & WS_POPUP)) {
          const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
          SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                       suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
      case WM_ERASEBKGND: return 1;
      case WM_ACTIVATE: events->activated = LOWORD(wParam) != WA_INACTIVE; break;
      case WM_SYSKEYDOWN:
        if (wParam == VK_RETURN) {
          if ((lParam & (1 << 30)) == 0) events->toggleFullScreen = true;  // not a repeat
          return 0;
        }
        [[fallthrough]];
      case WM_KEYDOWN:
        // The scan code, with the extended-key bit as bit 7, is the DirectInput code. What
        // the key types in the keyboard's layout comes in the WM_CHAR that follows.
        events->charOfLastKey = events->keys.size() < kMostMouseMessages;
        if (events->charOfLastKey)
          events->keys.push_back({static_cast<uint8_t>(((lParam >> 16) & 0x7F) | ((lParam >> 24) & 1 ? 0x80 : 0)),
                                  GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0});
        break;
      case WM_CHAR: {  // UTF-16: the font's characters are all single units
        const int typed = Cp437FromTypedCharacter(static_cast<char32_t>(wParam));
        if (typed >= 0 && std::exchange(events->charOfLastKey, false) && !events->keys.empty())
          events->keys.back().typed = static_cast<uint8_t>(typed);
        else if (typed >= 0 && events->keys.size() < kMostMouseMessages)
          events->keys.push_back({0, false, false, false, static_cast<uint8_t>(typed)});  // an input method's
        return 0;
      }
      case WM_KEYUP:
      case WM_SYSKEYUP:
        events->charOfLastKey = false;
        if (wParam == VK_SNAPSHOT) events->snapshot = true;
        break;
      case WM_SYSCHAR: return 0;  // no menu beep for Alt+key
      case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT && GetWindowLongW(window, GWL_STYLE) & WS_POPUP) {
          SetCursor(nullptr);
          return TRUE;
        }
        break;
      default: break;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The window's first size: 960 x 720 at the screen's DPI (the program declares itself DPI
// aware, so sizes are pixels), kept 4:3 within nine tenths of the screen.
SIZE WindowedSize() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : USER_DEFAULT_SCREEN_DPI;
  if (screen) ReleaseDC(nullptr, screen);
  int width = MulDiv(kWindowedWidth, dpi, USER_DEFAULT_SCREEN_DPI);
  const int roomX = GetSystemMetrics(SM_CXSCREEN) * 9 / 10, roomY = GetSystemMetrics(SM_CYSCREEN) * 9 / 10;
  width = std::min({width, roomX, roomY * 4 / 3});
  return SIZE{width, width * 3 / 4};
}

std::wstring WideFromUtf8(const std::string& text) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(std::max(n, 0)), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

class WindowsPlatform : public BufferedPlatform {
 public:
  explicit WindowsPlatform(bool windowed) : BufferedPlatform(IdleWaits{}), fullScreen_(!windowed) { timeBeginPeriod(1); }
  ~WindowsPlatform() override {
    CloseKeyboard();
    CloseMouse();
    Release(input_);
    ReleaseDisplayObject();
    ReleaseRoot();
    timeEndPeriod(1);
  }

  // The root is the form every device is bound to.
  bool CreateRoot() override {
    if (form_) return true;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW formClass{};
    formClass.lpfnWndProc = FormProcedure;
    formClass.hInstance = instance;
    formClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    formClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    formClass.lpszClassName = kFormClass;
    RegisterClassW(&formClass);
    const SIZE size = WindowedSize();
    form_ = CreateWindowExW(0, kFormClass, title_.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, size.cx,
                            size.cy, nullptr, nullptr, instance, nullptr);
    if (!form_) return false;
    GetWindowRect(form_, &windowedPlace_);
    SetWindowLongPtrW(form_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&events_));
    return true;
  }
  void ReleaseRoot() override {
    if (form_) DestroyWindow(form_);
    form_ = nullptr;
  }

  bool CreateDisplayObject() override {
    if (!form_) return false;
    return DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&draw_), IID_IDirectDraw7, nullptr) == DD_OK;
  }
  void ReleaseDisplayObject() override {
    ReleaseFlipChain();
    for (auto& [surface, image] : offscreenImages_) Release(image);
    offscreenImages_.clear();
    Release(draw_);
  }

  bool SetExclusive() override {
    if (!draw_) return false;
    const DWORD level = fullScreen_ ? DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT : DDSCL_NORMAL;
    return draw_->SetCooperativeLevel(form_, level) == DD_OK;
  }

  // Full screen: the 640-wide 32-bit modes the display offers. A window scales the
  // picture anyway, so there every height the engine knows is offered.
  std::vector<DisplayMode> ListModes() override {
    if (!fullScreen_) return BufferedPlatform::ListModes();
    std::vector<DisplayMode> modes;
    if (!draw_) return modes;
    draw_->EnumDisplayModes(0, nullptr, &modes, [](LPDDSURFACEDESC2 mode, void* list) -> HRESULT {
      static_cast<std::vector<DisplayMode>*>(list)->push_back(
          {static_cast<int>(mode->dwWidth), static_cast<int>(mode->dwHeight),
           static_cast<int>(mode->ddpfPixelFormat.dwRGBBitCount)});
      return DDENUMRET_OK;
    });
    return modes;
  }

  bool SetMode(int width, int height, int bitsPerPixel) override {
    if (!draw_ || bitsPerPixel != 32) return false;
    width_ = width;
    height_ = height;
    ShowForm();
    if (fullScreen_) {
      if (draw_->SetDisplayMode(width, height, bitsPerPixel, 0, 0) != DD_OK) return false;
      modeSet_ = true;
    }
    return BufferedPlatform::SetMode(width, height, bitsPerPixel);
  }
  void RestoreMode() override {
    if (draw_ && modeSet_) draw_->RestoreDisplayMode();
    modeSet_ = false;
    if (form_) ShowWindow(form_, SW_HIDE);
    BufferedPlatform::RestoreMode();
  }

  // Full screen: a primary surface with one back buffer. The engine draws into the
  // buffers' pictures in memory; showing one writes it into the back buffer through
  // Lock/Unlock and flips the chain.
  bool CreateFlipChain() override {
    if (!draw_) return false;
    if (fullScreen_ && !CreatePrimaryChain()) return false;
    if (BufferedPlatform::CreateFlipChain()) return true;
    ReleasePrimaryChain();
    return false;
  }
  void ReleaseFlipChain() override {
    BufferedPlatform::ReleaseFlipChain();
    ReleasePrimaryChain();
  }
  bool Flip() override {
    flipping_ = true;
    const bool flipped = BufferedPlatform::Flip();
    flipping_ = false;
    return flipped;
  }

  // The engine's image in memory, with a DirectDraw off-screen surface of the display's
  // format beside it while the display object lives.
  Surface* CreateOffscreen(int width, int height) override {
    if (!draw_) return nullptr;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    IDirectDrawSurface7* image = nullptr;
    if (width <= 0 || height <= 0 || draw_->CreateSurface(&desc, &image, nullptr) != DD_OK) return nullptr;
    Surface* surface = BufferedPlatform::CreateOffscreen(width, height);
    offscreenImages_[surface] = image;
    return surface;
  }
  void ReleaseOffscreen(Surface* surface) override {
    const auto found = offscreenImages_.find(surface);
    if (found != offscreenImages_.end()) {
      Release(found->second);
      offscreenImages_.erase(found);
    }
    ReleaseLent(surface);
  }

  bool CreateInput() override {
    if (input_) return true;
    return DirectInputCreateEx(GetModuleHandleW(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput7,
                               reinterpret_cast<void**>(&input_), nullptr) == DI_OK;
  }
  bool OpenKeyboard() override { return OpenDevice(GUID_SysKeyboard, &c_dfDIKeyboard, keyboard_); }
  bool OpenMouse() override { return OpenDevice(GUID_SysMouse, &c_dfDIMouse, mouse_); }
  void CloseKeyboard() override { CloseDevice(keyboard_); }
  void CloseMouse() override { CloseDevice(mouse_); }

  // The keyboard's 256 bytes as DirectInput reports them; all up while the form is not
  // in front (the device cannot be read then).
  void ReadKeyboard(uint8_t (&state)[256]) override {
    std::memset(state, 0, sizeof state);
    if (!keyboard_) return;
    HRESULT result = keyboard_->GetDeviceState(sizeof state, state);
    if (result == DIERR_INPUTLOST || result == DIERR_NOTACQUIRED) {
      keyboard_->Acquire();
      result = keyboard_->GetDeviceState(sizeof state, state);
    }
    if (result != DI_OK) std::memset(state, 0, sizeof state);
    // Alt+Enter belongs to the window: the engine sees no Enter from it, nor until it is up.
    const bool alt = (state[DIK_LMENU] | state[DIK_RMENU]) & 0x80;
    if (!(state[DIK_RETURN] & 0x80)) enterForWindow_ = false;
    if (alt && (state[DIK_RETURN] & 0x80)) enterForWindow_ = true;
    if (enterForWindow_) state[DIK_RETURN] = 0;
    state[kPrintScreenKey] = 0;  // a still picture, taken by the layer above
  }

  bool UseWindow() override {
    if (!fullScreen_) return false;
    fullScreen_ = false;
    return true;
  }

  void ShowWorldName(const std::string& name) override {
    title_ = L"Kelmo - " + WideFromUtf8(name);
    if (form_) SetWindowTextW(form_, title_.c_str());
  }

  int32_t TickCount() override { return static_cast<int32_t>(GetTickCount()); }
  std::string AppFolder() override { return ExecutableFolder(); }

 private:
  bool Present(const Surface& front) override {
    if (!primary_) return Paint(front);
    events_.repaint = false;
    // A flip writes the new picture into the back buffer and flips the chain; drawing
    // done on the front buffer, or a repaint, is written into the primary surface.
    if (!flipping_) return WritePicture(front, primary_);
    if (!WritePicture(front, backSurface_)) return false;  // lost and not restored yet: the next picture tries again
    if (primary_->Flip(nullptr, DDFLIP_WAIT) == DDERR_SURFACELOST) RestoreSurfaces();
    return true;
  }

  // The form's messages, then the mouse device; with nothing pending, waits for a message
  // until the tick `until`.
  WindowEvent Pump(int32_t until) override {
    if (!PumpMessages() && !events_.mousePress && !events_.close) {
      const int32_t wait = TicksUntil(until);
      if (wait > 0) MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(wait), QS_ALLINPUT);
      PumpMessages();
    }
    if (MousePressed()) events_.mousePress = true;
    for (const MouseMessage& m : events_.mouse) QueueMouseMessage(m);
    events_.mouse.clear();
    for (const PressedKey& key : events_.keys) QueueKeyPress(key);
    events_.keys.clear();
    events_.charOfLastKey = false;
    if (events_.activated) {
      events_.activated = false;
      if (keyboard_) keyboard_->Acquire();
      if (mouse_) mouse_->Acquire();
      if (primary_) RestoreSurfaces();
      events_.repaint = true;
    }
    if (events_.toggleFullScreen) {
      events_.toggleFullScreen = false;
      ToggleFullScreen();
    }
    if (events_.snapshot) {
      events_.snapshot = false;
      NotePrintScreen();
    }
    if (events_.repaint && HaveFlipChain()) Present(Front());
    if (std::exchange(events_.close, false)) return WindowEvent::Close;
    if (std::exchange(events_.mousePress, false)) return WindowEvent::MousePress;
    return WindowEvent::None;
  }

  // True when there was a message.
  bool PumpMessages() {
    bool any = false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      any = true;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    return any;
  }

  void ShowForm() {
    if (fullScreen_) {
      SetWindowLongW(form_, GWL_STYLE, WS_POPUP | WS_VISIBLE);
      SetWindowPos(form_, HWND_TOPMOST, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                   SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    } else {
      SetWindowLongW(form_, GWL_STYLE, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
      SetWindowPos(form_, HWND_NOTOPMOST, windowedPlace_.left, windowedPlace_.top,
                   windowedPlace_.right - windowedPlace_.left, windowedPlace_.bottom - windowedPlace_.top,
                   SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    }
    SetForegroundWindow(form_);
    SetFocus(form_);
    // The pointer is hidden full screen; set now, as the form hears of it only once it moves.
    SetCursor(fullScreen_ ? nullptr : LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
    events_.repaint = true;
  }

  bool CreatePrimaryChain() {
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    desc.dwBackBufferCount = 1;
    if (draw_->CreateSurface(&desc, &primary_, nullptr) != DD_OK) return false;
    DDSCAPS2 caps{};
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    if (primary_->GetAttachedSurface(&caps, &backSurface_) != DD_OK) {
      Release(primary_);
      return false;
    }
    return true;
  }
  void ReleasePrimaryChain() {
    Release(backSurface_);  // attached to the primary: released with it, this drops our reference
    Release(primary_);
  }

  void RestoreSurfaces() {
    if (draw_) draw_->RestoreAllSurfaces();
  }

  // Copies `front` into `target` row by row at the surface's pitch.
  bool WritePicture(const Surface& front, IDirectDrawSurface7* target) {
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    HRESULT result = target->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr);
    if (result == DDERR_SURFACELOST) {
      RestoreSurfaces();
      result = target->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr);
    }
    if (result != DD_OK) return false;
    const int rows = std::min(height_, static_cast<int>(desc.dwHeight));
    const size_t rowBytes = static_cast<size_t>(std::min(width_, static_cast<int>(desc.dwWidth))) * 4;
    auto* bytes = static_cast<uint8_t*>(desc.lpSurface);
    for (int y = 0; y < rows; ++y) {
      std::memcpy(bytes + static_cast<size_t>(y) * desc.lPitch, front.pixels.data() + static_cast<size_t>(y) * width_,
                  rowBytes);
    }
    target->Unlock(nullptr);
    return true;
  }

  // The window: the front picture in the largest 4:3 rectangle that fits the client
  // area, black elsewhere, scaled as the SDL window scales it; only the rows that changed
  // since the last picture are drawn again unless the window lost its contents.
  // False when no pixel changed.
  bool Paint(const Surface& front) {
    RECT client;
    if (!form_ || !GetClientRect(form_, &client)) return false;
    const int w = client.right, h = client.bottom;
    if (w <= 0 || h <= 0) return false;
    const ShownArea area = LargestFourByThree(w, h);
    const int targetW = area.width, targetH = area.height, x0 = area.x, y0 = area.y;
    const bool whole = events_.repaint || scaled_.width != targetW || scaled_.height != targetH;
    const uint32_t* previous = !whole && shown_.size() == front.pixels.size() ? shown_.data() : nullptr;
    RowBand band = ScalePicture(scaled_, front.pixels.data(), previous, width_, height_, targetW, targetH);
    shown_ = front.pixels;
    HDC dc = GetDC(form_);
    if (whole) {
      const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
      const RECT bars[] = {{0, 0, w, y0}, {0, y0 + targetH, w, h}, {0, y0, x0, y0 + targetH},
                           {x0 + targetW, y0, w, y0 + targetH}};
      for (const RECT& bar : bars) FillRect(dc, &bar, black);
      band = {0, targetH};
    }
    if (band.last > band.first) {
      BITMAPINFO info{};
      info.bmiHeader.biSize = sizeof info.bmiHeader;
      info.bmiHeader.biWidth = targetW;
      info.bmiHeader.biHeight = -(band.last - band.first);  // top-down rows
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = 32;
      info.bmiHeader.biCompression = BI_RGB;
      SetDIBitsToDevice(dc, x0, y0 + band.first, static_cast<DWORD>(targetW), static_cast<DWORD>(band.last - band.first),
                        0, 0, 0, static_cast<UINT>(band.last - band.first),
                        scaled_.pixels.data() + static_cast<size_t>(band.first) * targetW, &info, DIB_RGB_COLORS);
    }
    ReleaseDC(form_, dc);
    events_.repaint = false;
    return band.last > band.first;
  }

  // Alt+Enter: from the exclusive mode to the window or back, keeping the pictures.
  void ToggleFullScreen() {
    if (!HaveFlipChain() || !draw_) return;
    if (fullScreen_) {
      ReleasePrimaryChain();
      draw_->RestoreDisplayMode();
      modeSet_ = false;
      fullScreen_ = false;
      draw_->SetCooperativeLevel(form_, DDSCL_NORMAL);
      ShowForm();
      return;
    }
    GetWindowRect(form_, &windowedPlace_);
    fullScreen_ = true;
    const bool ok = SetExclusive() && draw_->SetDisplayMode(width_, height_, 32, 0, 0) == DD_OK && CreatePrimaryChain();
    if (!ok) {  // the window stays, where it was
      ReleasePrimaryChain();
      fullScreen_ = false;
      draw_->SetCooperativeLevel(form_, DDSCL_NORMAL);
      ShowForm();
      Say("Full screen is not available here: the window stays");
      return;
    }
    modeSet_ = true;
    ShowForm();
  }

  bool OpenDevice(const GUID& device, const DIDATAFORMAT* format, IDirectInputDevice7*& opened) {
    if (!input_ || opened) return opened != nullptr;
    if (input_->CreateDeviceEx(device, IID_IDirectInputDevice7, reinterpret_cast<void**>(&opened), nullptr) != DI_OK)
      return false;
    if (opened->SetDataFormat(format) != DI_OK ||
        opened->SetCooperativeLevel(form_, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND) != DI_OK) {
      Release(opened);
      return false;
    }
    opened->Acquire();  // refused while the form is not in front; acquired again when it is
    return true;
  }
  void CloseDevice(IDirectInputDevice7*& device) {
    if (device) device->Unacquire();
    Release(device);
  }

  // A mouse message as a pointer event on the picture's cells: in exclusive mode the
  // client area is the picture, in the window the 4:3 rectangle Paint draws into. A
  // press beside the picture is dropped.
  void QueueMouseMessage(MouseMessage m) {
    if (m.x < 0) {
      m.x = lastMouse_[0];
      m.y = lastMouse_[1];
    }
    lastMouse_[0] = m.x;
    lastMouse_[1] = m.y;
    const Surface& front = Front();
    RECT client;
    if (front.width <= 0 || !form_ || !GetClientRect(form_, &client)) return;
    PointerCell cell;
    if (primary_) {
      cell = CellAtPixel(m.x, m.y, front.width, front.height, front.glyphTop);
    } else {
      const ShownArea area = LargestFourByThree(client.right, client.bottom);
      cell = CellAtShownPoint(m.x, m.y, area.x, area.y, area.width, area.height, front.width, front.height,
                              front.glyphTop);
    }
    if (m.action == PointerAction::Press && !cell.inside) return;
    QueuePointer({m.action, cell.column, cell.row, m.buttons, m.wheel});
  }

  // A button of the mouse device that went down since the last look.
  bool MousePressed() {
    if (!mouse_) return false;
    DIMOUSESTATE state{};
    if (mouse_->GetDeviceState(sizeof state, &state) != DI_OK) {
      mouse_->Acquire();
      return false;
    }
    bool pressed = false;
    for (int b = 0; b < 4; ++b) {
      const bool down = (state.rgbButtons[b] & 0x80) != 0;
      pressed = pressed || (down && !buttonDown_[b]);
      buttonDown_[b] = down;
    }
    return pressed;
  }

  bool fullScreen_;
  RECT windowedPlace_{0, 0, kWindowedWidth, kWindowedHeight};
  FormEvents events_;
  HWND form_ = nullptr;
  IDirectDraw7* draw_ = nullptr;
  IDirectDrawSurface7* primary_ = nullptr;
  IDirectDrawSurface7* backSurface_ = nullptr;
  std::map<const Surface*, IDirectDrawSurface7*> offscreenImages_;
  IDirectInput7* input_ = nullptr;
  IDirectInputDevice7* keyboard_ = nullptr;
  IDirectInputDevice7* mouse_ = nullptr;
  bool buttonDown_[4]{};
  int lastMouse_[2] = {0, 0};
  bool enterForWindow_ = false;  // Enter went down with Alt and is not up yet
  bool flipping_ = false;  // Present is showing a flip
  bool modeSet_ = false;
  int width_ = 0;
  int height_ = 0;
  ScaledPicture scaled_;
  std::vector<uint32_t> shown_;  // the picture last painted into the window
  std::wstring title_ = L"Form1";
};

}  // namespace

std::unique_ptr<Platform> MakeWindowsPlatform(bool windowed, std::string& error) {
  if (GetSystemMetrics(SM_CXSCREEN) <= 0) {
    error = "no display";
    return nullptr;
  }
  return std::make_unique<WindowsPlatform>(windowed);
}

}  // namespace kelmo
