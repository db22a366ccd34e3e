// The program's messages on standard error: PrintMessage, which lives with the host
// facilities so that the engine's and the program's messages are printed alike.
#pragma once
#include "platform/host.h"
