#include "capture/snapshot.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "capture/png_writer.h"

namespace kelmo {

SnapshotState gSnapshot;

std::string SaveSnapshot(const Surface& picture, std::string& error) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "kelmo-%Y%m%d-%H%M%S", &local);
  std::string name = std::string(stamp) + ".png";
  struct stat existing;
  for (int n = 2; stat(name.c_str(), &existing) == 0; ++n) name = std::string(stamp) + "-" + std::to_string(n) + ".png";
  if (!WritePng(name, picture, error)) return std::string();
  ++gSnapshot.saved;
  gSnapshot.lastName = name;
  return name;
}

WindowEvent SnapshotPlatform::Yield() {
  const WindowEvent event = inner_.Yield();
  const Surface* front = inner_.FrontBuffer();
  if (inner_.TakePrintScreen() && front) {
    std::string error;
    if (SaveSnapshot(*front, error).empty() && reportErrors_) std::fprintf(stderr, "kelmo: %s\n", error.c_str());
  }
  return event;
}

}  // namespace kelmo
