#pragma once
// The buffers of a PNG decode, kept between decodes by whoever decodes many
// pictures (the drawing driver, a benchmark): the raw scanlines, the
// de-interlacing block and the pixel block. Their memory is reused as it is,
// never cleared when it grows or is reused, so each decode writes every byte
// it later reads. Decoding into warm buffers costs no page faults.

#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tavi {

// An allocator whose vectors leave new elements uninitialised.
template <typename T> struct UninitAllocator : std::allocator<T> {
    template <typename U> struct rebind {
        using other = UninitAllocator<U>;
    };
    UninitAllocator() = default;
    template <typename U> UninitAllocator(const UninitAllocator<U>&) noexcept {}
    template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using PngBytes = std::vector<uint8_t, UninitAllocator<uint8_t>>;
using PngPixelBlock = std::vector<uint32_t, UninitAllocator<uint32_t>>;

struct PngDecodeArena {
    PngBytes raw;
    PngBytes image;
    PngPixelBlock pixels;
};

// Gives `buffer` exactly `size` elements of unspecified value, reusing its
// memory when it is large enough. When memory runs out it returns false and
// leaves the buffer as it was.
template <typename Buffer> bool PngFit(Buffer& buffer, uint64_t size)
{
    if (size <= buffer.capacity()) {
        buffer.resize(size);
        return true;
    }
    try {
        Buffer grown; // fresh memory: nothing of the old contents is copied
        grown.reserve(size);
        grown.resize(size);
        buffer.swap(grown);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

} // namespace tavi
