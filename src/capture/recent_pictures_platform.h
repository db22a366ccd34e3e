// A platform that keeps each picture it presents among the recent pictures, for the
// page's "save the last seconds as a GIF".
#pragma once
#include <cstdint>
#include <vector>

#include "capture/recent_pictures.h"
#include "platform/changed_rows.h"
#include "platform/forwarding_platform.h"

namespace kelmo {

// Remembers the front buffer after every Flip and ShowFront into `recent`, as the rows
// that differ from the picture it remembered last (a picture equal to it is left out),
// timed by the wrapped platform's tick count read as unsigned milliseconds. The first
// picture of each flip chain is remembered whole.
class RecentPicturesPlatform final : public ForwardingPlatform {
 public:
  RecentPicturesPlatform(Platform& inner, RecentPictures& recent) : ForwardingPlatform(inner), recent_(recent) {}

  bool CreateFlipChain() override;
  bool Flip() override;
  void ShowFront() override;

 private:
  void RememberFront();

  RecentPictures& recent_;
  std::vector<uint32_t> last_;  // the picture remembered last; empty before the chain's first
  ChangedRows changed_;
};

}  // namespace kelmo
