#include "capture/snapshot.h"

#include <sys/stat.h>

#include <ctime>

#include "capture/png_writer.h"
#include "platform/host.h"

namespace kelmo {

SnapshotState gSnapshot;

std::string SaveSnapshot(const Surface& picture, std::string& error) {
  const std::time_t now = std::time(nullptr);
  const std::tm local = LocalTime(now);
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

}  // namespace kelmo
