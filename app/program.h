#pragma once
// The whole program of one edition, for the two executables' mains.

#include "platform/edition.h"

namespace tavi {

// Returns the exit status; a program that a termination signal ended ends by
// that signal instead, after its destructors.
int RunProgram(Edition edition, int argc, char** argv);

} // namespace tavi
