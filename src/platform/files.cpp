/*
 * Reads whole input files under a size limit and replaces output files by a final rename. Thin
 * wrappers over file descriptors come first, one set for Windows and one for POSIX, so that the
 * code below them is shared. Reading opens the name and then inspects the open descriptor, not the
 * name, so a regular file is checked and read through one handle. Writing runs Open, then Write as
 * often as wanted, then Commit. The descriptor fd_ ties these together: it is negative whenever no
 * file is open, and whatever closes the file also sets it back to -1.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/host.h"

namespace kelmo {
namespace {

#ifdef _WIN32
using FileStat = struct _stat64;
int OpenForReading(const std::string& path) { return _wopen(PathFromUtf8(path).c_str(), _O_RDONLY | _O_BINARY); }
// _O_EXCL makes the call fail with EEXIST when the name is taken, which is what SafeFile::Open
// relies on to try another name.
int OpenNew(const std::string& path) {
  return _wopen(PathFromUtf8(path).c_str(), _O_WRONLY | _O_BINARY | _O_CREAT | _O_EXCL, _S_IREAD | _S_IWRITE);
}
int OpenExisting(const std::string& path) { return _wopen(PathFromUtf8(path).c_str(), _O_WRONLY | _O_BINARY); }
int StatOf(int fd, FileStat& st) { return _fstat64(fd, &st); }
int StatOf(const std::string& path, FileStat& st) { return _wstat64(PathFromUtf8(path).c_str(), &st); }
long long ReadSome(int fd, void* buffer, size_t size) { return _read(fd, buffer, static_cast<unsigned>(size)); }
// _write takes an unsigned count and returns an int, so one call is capped at 1 GiB.
// SafeFile::Write loops over the rest: 3 GiB takes at least three calls.
long long WriteSome(int fd, const void* data, size_t size) {
  return _write(fd, data, static_cast<unsigned>(size < (1u << 30) ? size : (1u << 30)));
}
int CloseFile(int fd) { return _close(fd); }
int SyncFile(int fd) { return _commit(fd); }
void RemoveFile(const std::string& path) { _wunlink(PathFromUtf8(path).c_str()); }
bool IsFolder(const FileStat& st) { return (st.st_mode & _S_IFMT) == _S_IFDIR; }
bool IsRegular(const FileStat& st) { return (st.st_mode & _S_IFMT) == _S_IFREG; }
bool IsPipe(const FileStat&) { return false; }
int StandardInput() {
  // In text mode the C runtime would turn CR LF into LF and stop at a Ctrl-Z byte, which would
  // damage binary input.
  _setmode(0, _O_BINARY);
  return 0;
}
// Replaces `target` by `partial`; empty, or the reason.
std::string RenameOver(const std::string& partial, const std::string& target) {
  // This call reports through GetLastError and not errno, which is why RenameOver returns the
  // reason as text instead of leaving an error code to its caller.
  if (MoveFileExW(PathFromUtf8(partial).c_str(), PathFromUtf8(target).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return std::string();
  return std::system_category().message(static_cast<int>(GetLastError()));
}
#else
using FileStat = struct stat;
int OpenForReading(const std::string& path) {
  // Without blocking: a FIFO with no writer opens at once, so it can be refused.
  return open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}
// The umask narrows 0666 for a new target; when the target already exists, SafeFile::Open copies
// its permissions afterwards.
int OpenNew(const std::string& path) { return open(path.c_str(), O_WRONLY | O_CLOEXEC | O_CREAT | O_EXCL, 0666); }
// Without O_CREAT a name that has vanished since the check fails instead of becoming an ordinary
// file. Opening a FIFO here waits until it has a reader.
int OpenExisting(const std::string& path) { return open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY); }
int StatOf(int fd, FileStat& st) { return fstat(fd, &st); }
int StatOf(const std::string& path, FileStat& st) { return stat(path.c_str(), &st); }
long long ReadSome(int fd, void* buffer, size_t size) { return read(fd, buffer, size); }
long long WriteSome(int fd, const void* data, size_t size) { return write(fd, data, size); }
int CloseFile(int fd) { return close(fd); }
int SyncFile(int fd) {
  // Some file systems and pipes cannot sync; the data is still written.
  return fsync(fd) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP ? 0 : -1;
}
void RemoveFile(const std::string& path) { unlink(path.c_str()); }
bool IsFolder(const FileStat& st) { return S_ISDIR(st.st_mode); }
bool IsRegular(const FileStat& st) { return S_ISREG(st.st_mode); }
bool IsPipe(const FileStat& st) { return S_ISFIFO(st.st_mode); }
int StandardInput() { return STDIN_FILENO; }
// rename swaps the name in one step but works only within one file system; PartialName keeps both
// names in the same folder for that reason.
std::string RenameOver(const std::string& partial, const std::string& target) {
  return rename(partial.c_str(), target.c_str()) == 0 ? std::string() : std::strerror(errno);
}
#endif

// A larger unit is used only when it divides evenly, so the limit is never shown rounded: 2097152
// gives "2 MiB", 2048 gives "2 KiB" and 1536 stays "1536 bytes".
std::string SizeText(uint64_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

FileRead Refused(ReadFailure failure, std::string error) {
  FileRead read;
  read.failure = failure;
  read.error = std::move(error);
  return read;
}

FileRead TooLarge(const std::string& path, const FileLimit& limit) {
  return Refused(ReadFailure::TooLarge,
                 path + " is larger than " + SizeText(limit.maxBytes) + ", more than " + limit.what + " can be");
}

// Why a file of this kind cannot be read as a file; empty when it can.
std::string NotAFileReason(const FileStat& st, FileSource source) {
  // The texts below complete the sentence "cannot read NAME: it ..." in ReadInputFile.
  if (IsRegular(st)) return std::string();
  if (IsPipe(st)) return source == FileSource::FileOrPipe ? std::string() : "is a pipe, not a file";
  if (IsFolder(st)) return "is a folder, not a file";
  return "is a device, not a file";
}

// A symlink's final target, so that a rename replaces the file it names, not the link.
std::string FollowLinks(const std::string& path) {
  std::filesystem::path at = PathFromUtf8(path);
  // The count ends a loop of links. On POSIX systems the stat in SafeFile::Open then fails on the
  // path that is left, and the write is refused.
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    // A name that does not exist is no symlink, so a dangling link ends at its missing target, and
    // that is the file a commit creates.
    if (!std::filesystem::is_symlink(at, error)) break;
    const std::filesystem::path next = std::filesystem::read_symlink(at, error);
    if (error) break;
    // A relative link counts from the link's own folder: /a/b/link pointing to ../c becomes
    // /a/b/../c.
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  return Utf8FromPath(at);
}

std::string PartialName(const std::string& target, int attempt) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // Mixing in the attempt changes the seed even when the clock has not moved between two tries.
  // The name need not be unique, since OpenNew refuses one that is taken.
  uint64_t seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) +
                  static_cast<uint64_t>(attempt) * 0x9E3779B97F4A7C15ull;
  std::string name = target + ".partial-";
  for (int i = 0; i < 6; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    // The low bits of such a generator repeat after short periods, so higher ones pick the letter.
    // The - 1 leaves out the string's terminating zero.
    name += kLetters[(seed >> 33) % (sizeof kLetters - 1)];
  }
  return name;
}

}  // namespace

FileRead ReadInputFile(const std::string& path, const FileLimit& limit, FileSource source) {
  // Only with FileOrPipe does "-" mean standard input; otherwise it is an ordinary file name.
  const bool standardInput = source == FileSource::FileOrPipe && path == "-";
  const std::string name = standardInput ? std::string("standard input") : path;
  int fd = standardInput ? StandardInput() : OpenForReading(path);
  if (fd < 0) return Refused(ReadFailure::CannotOpen, "cannot read " + name + ": " + std::strerror(errno));
  auto closeFile = [&] {
    if (!standardInput) CloseFile(fd);
  };
  FileStat st{};
  if (StatOf(fd, st) != 0) {
    // The text is taken before closing, because the close may overwrite errno.
    const std::string reason = std::strerror(errno);
    closeFile();
    return Refused(ReadFailure::CannotOpen, "cannot read " + name + ": " + reason);
  }
  // Standard input may be a terminal or another device, so its kind is not checked. The size limit
  // still applies to it.
  if (!standardInput) {
    if (const std::string reason = NotAFileReason(st, source); !reason.empty()) {
      closeFile();
      return Refused(ReadFailure::NotAFile, "cannot read " + name + ": it " + reason);
    }
  }
  const bool regular = IsRegular(st);
  // A file of exactly maxBytes passes. Pipes have no useful size up front, so for them the check
  // in the read loop does the work.
  if (regular && static_cast<uint64_t>(st.st_size) > limit.maxBytes) {
    closeFile();
    return TooLarge(name, limit);
  }
#ifndef _WIN32
  if (!standardInput && IsPipe(st)) {
    // A named pipe is opened again, waiting for its writer as any reader of one does. The
    // first end stays open until then, so that a writer that came meanwhile always has a
    // reader and loses nothing.
    const int waiting = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Kept because closing the first end may change errno before the message is built.
    const int openError = errno;
    CloseFile(fd);
    fd = waiting;
    if (fd < 0) return Refused(ReadFailure::CannotOpen, "cannot read " + name + ": " + std::strerror(openError));
  } else if (!standardInput) {
    // Only the opening needed O_NONBLOCK; the reads below are meant to block.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  }
#endif
  FileRead read;
  // The size has already passed the limit, so this reservation is bounded by it.
  if (regular) read.bytes.reserve(static_cast<size_t>(st.st_size));
  // Read in pieces up to the limit, so that a file that grows while it is read still ends.
  uint8_t chunk[1 << 16];
  for (;;) {
    const long long got = ReadSome(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const std::string reason = std::strerror(errno);
      closeFile();
      return Refused(ReadFailure::ReadFailed, "cannot read " + name + ": " + reason);
    }
    if (got == 0) break;
    // Checked before appending, so the buffer never holds more than the limit. With a limit of
    // 100000, a first piece of 65536 fits and a second one of the same size would make 131072 and
    // is refused.
    if (read.bytes.size() + static_cast<uint64_t>(got) > limit.maxBytes) {
      closeFile();
      return TooLarge(name, limit);
    }
    read.bytes.insert(read.bytes.end(), chunk, chunk + got);
  }
  closeFile();
  return read;
}

// The members already have their defaults, with fd_ at -1, so the Abandon inside the assignment
// finds nothing to close.
SafeFile::SafeFile(SafeFile&& other) noexcept { *this = std::move(other); }

SafeFile& SafeFile::operator=(SafeFile&& other) noexcept {
  if (this == &other) return *this;
  // A file this object was still writing is dropped first; otherwise its descriptor would leak and
  // its partial file stay behind.
  Abandon();
  fd_ = other.fd_;
  direct_ = other.direct_;
  name_ = std::move(other.name_);
  target_ = std::move(other.target_);
  partial_ = std::move(other.partial_);
  reason_ = std::move(other.reason_);
  error_ = std::move(other.error_);
  // Ownership has moved: the other object's destructor must neither close the descriptor nor
  // remove the partial file.
  other.fd_ = -1;
  return *this;
}

// The object can be used again: an uncommitted file is abandoned and the old error cleared before
// the new target is looked at.
std::string SafeFile::Open(const std::string& path) {
  Abandon();
  name_ = path;
  reason_.clear();
  error_.clear();
  direct_ = false;
  target_ = FollowLinks(path);
  FileStat st{};
  const bool exists = StatOf(target_, st) == 0;
  // A missing target is fine, as the commit will create it. Other errors, such as a folder that
  // may not be searched, stop here.
  if (!exists && errno != ENOENT) return Refuse(std::strerror(errno));
  if (exists && IsFolder(st)) return Refuse("it is a folder");
  // Renaming over a device or a pipe would put an ordinary file in its place, so its bytes are
  // written straight to it.
  if (exists && !IsRegular(st)) {
    direct_ = true;
    partial_ = target_;
    fd_ = OpenExisting(target_);
    if (fd_ < 0) Refuse(std::strerror(errno));
    return error_;
  }
  // Only a taken name is worth another try; an error such as a missing folder would come back for
  // each name.
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    partial_ = PartialName(target_, attempt);
    fd_ = OpenNew(partial_);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) return Refuse(std::strerror(errno));
#ifndef _WIN32
  // The new file keeps the old one's permissions.
  if (exists) fchmod(fd_, st.st_mode & 07777);
#endif
  return error_;
}

// After a write fails for lack of space, a later "it was not opened" from Commit therefore does
// not hide the real cause.
const std::string& SafeFile::Refuse(const std::string& reason) {
  if (reason_.empty()) {
    reason_ = reason;
    error_ = "cannot write " + name_ + ": " + reason_;
  }
  return error_;
}

void SafeFile::Fail(const std::string& reason) {
  Refuse(reason);
  Abandon();
}

bool SafeFile::Write(const void* data, size_t size) {
  if (fd_ < 0) {
    Refuse("it was not opened");  // or the first failure, kept
    return false;
  }
  const char* at = static_cast<const char*>(data);
  // A write may take only part of the data: if 4 of 10 bytes are taken, the next round offers the
  // remaining 6. A size of zero succeeds without a call.
  while (size > 0) {
    const long long wrote = WriteSome(fd_, at, size);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      // A write that returns zero sets no errno, so it is reported as a full disk.
      Fail(std::strerror(wrote < 0 ? errno : ENOSPC));
      return false;
    }
    at += wrote;
    size -= static_cast<size_t>(wrote);
  }
  return true;
}

std::string SafeFile::Commit() {
  if (fd_ < 0) return Refuse("it was not opened");
  // The data is flushed before the rename, so that the target's name does not move to a file whose
  // contents are still waiting to be written.
  if (!direct_ && SyncFile(fd_) != 0) {
    Fail(std::strerror(errno));
    return error_;
  }
  // Cleared before the close, so that no later Abandon, not even after a failed close, can close
  // the same descriptor number twice.
  const int fd = fd_;
  fd_ = -1;
  // Some file systems report a late write error only at the close, so a failure here must stop the
  // rename.
  if (CloseFile(fd) != 0 && errno != EINTR) {
    const std::string reason = std::strerror(errno);
    if (!direct_) RemoveFile(partial_);
    return Refuse(reason);
  }
  if (direct_) return std::string();
  if (const std::string reason = RenameOver(partial_, target_); !reason.empty()) {
    RemoveFile(partial_);
    Refuse(reason);
  }
  return error_;
}

void SafeFile::Abandon() {
  // After a commit fd_ is negative, so the destructor does nothing and the finished file stays.
  if (fd_ < 0) return;
  CloseFile(fd_);
  fd_ = -1;
  // In direct mode partial_ names the device or pipe itself, which must not be removed.
  if (!direct_) RemoveFile(partial_);
}

std::string WriteFileWhole(const std::string& path, std::string_view bytes) {
  SafeFile file;
  if (std::string error = file.Open(path); !error.empty()) return error;
  // The result can be ignored: a failed write closes the file and keeps its message, which Commit
  // then returns.
  file.Write(bytes);
  return file.Commit();
}

bool SameFile(const std::string& a, const std::string& b) {
  const std::filesystem::path pa = PathFromUtf8(a), pb = PathFromUtf8(b);
  std::error_code error;
  // Comparing identity also finds two hard links, or a symlink and its target, to be the same
  // file.
  if (std::filesystem::exists(pa, error) && std::filesystem::exists(pb, error))
    return std::filesystem::equivalent(pa, pb, error);
  const auto ca = std::filesystem::weakly_canonical(pa, error);
  const auto cb = std::filesystem::weakly_canonical(pb, error);
  return !error && ca == cb;
}

}  // namespace kelmo
