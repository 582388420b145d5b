/*
 * Records, through the sanitizer allocator's free hook, which blocks held nothing but zero bytes
 * when they were freed. Available installs the hooks once per process. The constructor clears the
 * record, claims the calling thread and starts the watch, and the destructor stops it. OnFree
 * keeps up to kKept such blocks in one shared array and keeps counting past that, and Saw looks a
 * block up there.
 */
#include "fuzz/zero_freed_blocks.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

// The sanitizer allocator's interface, weak: absent without a sanitizer.
extern "C" {
__attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                                    void (*)(const volatile void*));
__attribute__((weak)) size_t __sanitizer_get_allocated_size(const volatile void*);
}

namespace tavi::fuzz {
namespace {

// The hooks take no context, so what they see is kept here, for the one
// watch there is at a time.
constexpr size_t kKept = 256;
std::atomic<bool> watching{false};
std::atomic<std::thread::id> watcher{};
std::array<const volatile void*, kKept> seen{};
size_t seenCount = 0; // past kKept: too many to keep

void OnMalloc(const volatile void*, size_t) {}

bool HoldsOnlyZeros(const volatile void* block)
{
    const auto* bytes = static_cast<const volatile uint8_t*>(block);
    // The size comes from the allocator, so the whole block is scanned; a block reported as size 0
    // is never counted as zero-filled.
    const size_t size = __sanitizer_get_allocated_size(block);
    for (size_t k = 0; k < size; ++k)
        if (bytes[k] != 0)
            return false;
    return size > 0;
}

void OnFree(const volatile void* block)
{
    if (!watching.load(std::memory_order_relaxed) || watcher.load() != std::this_thread::get_id())
        return;
    if (block == nullptr || !HoldsOnlyZeros(block))
        return;
    // Past kKept the count keeps growing, so Saw can tell that some blocks went unrecorded.
    if (seenCount < kKept)
        seen[seenCount] = block;
    ++seenCount;
}

bool InstallHooks()
{
    return __sanitizer_install_malloc_and_free_hooks && __sanitizer_get_allocated_size &&
           __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
}

} // namespace

bool ZeroFreedBlocks::Available()
{
    static const bool installed = InstallHooks();
    return installed;
}

ZeroFreedBlocks::ZeroFreedBlocks()
{
    Reset();
    watcher.store(std::this_thread::get_id());
    watching.store(Available());
}

ZeroFreedBlocks::~ZeroFreedBlocks()
{
    watching.store(false);
}

void ZeroFreedBlocks::Reset()
{
    seenCount = 0;
}

bool ZeroFreedBlocks::Saw(const void* block) const
{
    if (!Available() || seenCount > kKept)
        return true;
    return std::find(seen.begin(), seen.begin() + long(seenCount), block) != seen.begin() + long(seenCount);
}

} // namespace tavi::fuzz
