#pragma once
// A broken promise ends the fuzz input as a crash, which libFuzzer keeps.

#include <cstdlib>

namespace tavi::fuzz {

inline void Check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace tavi::fuzz
