#pragma once
// The whole program of one edition, for the two executables' mains.

#include "platform/edition.h"

namespace tavi {

int RunProgram(Edition edition, int argc, char** argv);

} // namespace tavi
