#pragma once
// A broken promise ends the fuzz input as a crash, which libFuzzer keeps.
// Never inlined, so that the crash's stack names the line of the check.

#include <cstdlib>

namespace tavi::fuzz {

[[gnu::noinline]] inline void Check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace tavi::fuzz
