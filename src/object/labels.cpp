#include "object/object.h"

namespace kelmo {
int16_t SendLabel(int16_t, int16_t, std::string_view) { return 0; }
void SetLabel(int16_t, int16_t, std::string_view) {}
int16_t FindReceiver(std::string_view, int16_t, int16_t, int16_t) { return 0; }
void SendToObjects(int16_t, std::string_view, std::string_view, int16_t) {}
}  // namespace kelmo
