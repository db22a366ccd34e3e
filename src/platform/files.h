// The one way Kelmo reads a file from outside and the one way it writes a file. Paths are
// UTF-8. Every message names the file and the reason.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

// The most a kind of file may hold, and what to call it in the message that refuses more
// ("a world file").
struct FileLimit {
  uint64_t maxBytes;
  const char* what;
};

// Where a file may come from: an ordinary file only, or also a pipe (a FIFO, a process's
// output, or "-" for standard input), as scripts do.
enum class FileSource { RegularFile, FileOrPipe };

enum class ReadFailure { None, CannotOpen, NotAFile, TooLarge, ReadFailed };

struct FileRead {
  std::vector<uint8_t> bytes;
  ReadFailure failure = ReadFailure::None;
  std::string error;  // empty when read
  bool ok() const { return failure == ReadFailure::None; }
};

// Reads the whole of `path`. A folder, a device, a pipe (unless allowed), a symlink loop
// or a file larger than the limit is refused before anything is read, so no name can make
// the read hang or run out of memory.
FileRead ReadInputFile(const std::string& path, const FileLimit& limit,
                       FileSource source = FileSource::RegularFile);

// A file written whole or not at all. Open makes a new file beside the target
// ("NAME.partial-XXXXXX"); Write appends to it; Commit flushes and closes it and renames
// it over the target. On any failure, or when the object goes away uncommitted, the
// partial file is removed and the target is as it was. A target that is a device or a
// pipe (/dev/stdout, /dev/full) is written directly, every write checked.
class SafeFile {
 public:
  SafeFile() = default;
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;
  SafeFile(SafeFile&& other) noexcept;
  SafeFile& operator=(SafeFile&& other) noexcept;
  ~SafeFile() { Abandon(); }

  // Empty when open, else the message ("cannot write NAME: reason").
  std::string Open(const std::string& path);
  bool IsOpen() const { return fd_ >= 0; }
  // False from the first failed write on; Error() then holds the message.
  bool Write(const void* data, size_t size);
  bool Write(std::string_view text) { return Write(text.data(), text.size()); }
  // Empty when the target now holds every byte written, else the message.
  std::string Commit();
  // Closes and removes the partial file; the target stays as it was.
  void Abandon();
  const std::string& Error() const { return error_; }
  // The reason alone ("No space left on device"); empty while nothing has failed.
  const std::string& Reason() const { return reason_; }
  const std::string& Target() const { return target_; }
  // The file the bytes go to until Commit (the target itself for a device or a pipe).
  const std::string& PartialPath() const { return partial_; }

 private:
  // Keeps the first failure's reason and message; returns the message.
  const std::string& Refuse(const std::string& reason);
  // Refuses, then abandons the partial file.
  void Fail(const std::string& reason);

  int fd_ = -1;
  bool direct_ = false;  // writing a device or a pipe: nothing to rename
  std::string name_;     // the name the caller gave, for messages
  std::string target_;   // what the rename replaces (a symlink's target)
  std::string partial_;
  std::string reason_;
  std::string error_;
};

// Writes `bytes` to `path` through a SafeFile; empty, or the message.
std::string WriteFileWhole(const std::string& path, std::string_view bytes);

// Whether two names are the same file (by identity when both exist, else by their
// absolute forms), so that an output never overwrites an input.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace kelmo
