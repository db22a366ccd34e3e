/*
 * Writes the program's text to whichever place the stream leads to. On Windows, WriteText sorts
 * the stream's handle into three cases: a file or pipe gets the bytes, a console gets UTF-16, and
 * a stream leading nowhere becomes a message box. AttachParentConsole should run before output is
 * written, since it may reopen the streams WriteText looks at. Elsewhere the bytes simply go to
 * the stream.
 */
#include "platform/console.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>

#include <string>
#endif

namespace kelmo {

#ifdef _WIN32

namespace {

bool Unset(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle == nullptr || handle == INVALID_HANDLE_VALUE;
}

}  // namespace

void AttachParentConsole() {
  const bool out = Unset(STD_OUTPUT_HANDLE), error = Unset(STD_ERROR_HANDLE);
  if (!(out || error) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  // Only a stream without a handle is reopened, so one that was redirected keeps its target.
  if (out) std::freopen("CONOUT$", "w", stdout);
  if (error) std::freopen("CONOUT$", "w", stderr);
}

void WriteText(std::FILE* stream, std::string_view text) {
  // WriteConsoleW bypasses the stream's buffer, so text still waiting there must go out first to
  // keep the order.
  std::fflush(stream);
  const int fd = _fileno(stream);
  const auto handle = fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  const bool nowhere = handle == INVALID_HANDLE_VALUE || handle == nullptr || GetFileType(handle) == FILE_TYPE_UNKNOWN;
  DWORD mode = 0;
  // GetConsoleMode fails for anything but a console, which singles out files and pipes.
  if (!nowhere && !GetConsoleMode(handle, &mode)) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
    return;
  }
  const int size = static_cast<int>(text.size());
  // The first call only counts the UTF-16 units, the second fills them in; empty or failed
  // conversion leaves `wide` empty.
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), n);
  if (nowhere) {
    // Started from Explorer or a shortcut: no console, so the user reads it in a box.
    MessageBoxW(nullptr, wide.c_str(), L"Kelmo", stream == stderr ? MB_ICONERROR | MB_OK : MB_ICONINFORMATION | MB_OK);
    return;
  }
  DWORD written = 0;
  WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

#else

void AttachParentConsole() {}

void WriteText(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

#endif

}  // namespace kelmo
