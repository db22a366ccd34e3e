#include "display/display.h"

namespace kelmo {
DisplayState gDisplay;
bool TakeRootUse() { return true; }
void GiveRootUse() {}
int32_t StartDisplay() { return 0; }
void StopDisplay() {}
}  // namespace kelmo
