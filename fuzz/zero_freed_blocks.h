#pragma once
// Which blocks held only zeros when they were freed: how a target sees that
// secret bytes were wiped before their memory went. It needs a sanitizer's
// allocator (its free hook runs before the block is given up); on a build
// without one (the coverage build) it sees nothing and says so.
//
// One watch at a time, on the thread that made it, from its construction to
// its end: frees on other threads are not looked at.

#include <cstddef>

namespace tavi::fuzz {

class ZeroFreedBlocks {
public:
    ZeroFreedBlocks();
    ~ZeroFreedBlocks();
    ZeroFreedBlocks(const ZeroFreedBlocks&) = delete;
    ZeroFreedBlocks& operator=(const ZeroFreedBlocks&) = delete;

    // Whether frees can be seen on this build.
    static bool Available();
    // Whether block was freed during the watch holding only zeros; always
    // true when too many such blocks went to be kept, or frees cannot be seen.
    bool Saw(const void* block) const;
    // Forgets what was seen so far.
    void Reset();
};

} // namespace tavi::fuzz
