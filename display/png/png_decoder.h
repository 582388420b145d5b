#pragma once
// The PNG decoder proper: checks a PNG file held in memory, walks its chunks and
// inflates its image data into the raw, still filtered scanlines. A flat
// interface over a caller-owned state record; the only allocation is the raw
// buffer, borrowed from the caller's decode arena when PngInit is given one and
// handed back by PngClose. Calling order: PngInit, PngOpenMemory, (width and
// height are known), PngDecode, (read the raw buffer), PngClose.

#include <cstdint>
#include <span>
#include <string_view>

#include "display/png/inflate.h"
#include "display/png/png_arena.h"

namespace tavi {

enum PngError : uint32_t {
    kPngOk = 0,
    kPngInUse = 0x1002,       // open on a record that is already in use
    kPngMalformed = 0x2000,   // bad signature or IHDR, bad image data, no memory
    kPngUnsupported = 0x2001, // unknown critical chunk, format outside the table, too large
    kPngWrongPhase = 0x2003,  // decode on a record that is not freshly opened
};

enum class PngPhase : uint32_t { Fresh = 0, Opened = 1, Decoded = 2 };
enum class PngSourceKind : uint32_t { None = 0, CallerMemory = 3 };

inline constexpr uint64_t kPngNoChunk = ~uint64_t(0);
inline constexpr uint32_t kPngMaxSide = 65535;
inline constexpr uint64_t kPngMaxPixelBytes = uint64_t(64) << 20; // width x height x 4

struct PngDecoderState {
    uint32_t width = 0;  // from IHDR, in [1, 65535]
    uint32_t height = 0; // from IHDR, in [1, 65535]
    uint32_t error = kPngOk;
    uint32_t paletteEntries = 0; // first PLTE's length / 3
    uint8_t colourType = 0;
    uint8_t bitDepth = 0;
    uint8_t interlace = 0; // 0 none, 1 Adam7
    std::span<const uint8_t> source; // the whole file, caller-owned
    uint64_t chunkCursor = 0;        // offset of the chunk being examined
    PngBytes raw;                    // filtered scanlines once decoded
    uint64_t rawSize = 0;
    std::span<const uint8_t> paletteData; // data of the first PLTE chunk, or empty
    PngSourceKind sourceKind = PngSourceKind::None;
    uint64_t ihdrData = kPngNoChunk;  // offset of the IHDR chunk's data
    uint64_t firstIdat = kPngNoChunk; // offset of the first IDAT chunk
    PngPhase phase = PngPhase::Fresh;
    // Why the last decode failed, beyond kPngMalformed: the inflater's reason;
    // Ok when the raw buffer could not be had.
    InflateStatus inflateStatus = InflateStatus::Ok;
    PngDecodeArena* arena = nullptr; // lends the raw buffer, or none
};

// Clears the record; with an arena, the raw buffer is borrowed from it.
bool PngInit(PngDecoderState& state, PngDecodeArena* arena = nullptr);
// The bytes must stay valid until PngClose.
bool PngOpenMemory(PngDecoderState& state, std::span<const uint8_t> data);
bool PngDecode(PngDecoderState& state);
// Hands the raw buffer back to the arena (or frees it) and clears the record.
bool PngClose(PngDecoderState& state);
// Why the last failure happened, in words for the log.
std::string_view PngFailureReason(const PngDecoderState& state);

// Steps of the above, open for the tests.
bool PngParseHeader(PngDecoderState& state);
uint64_t PngRawSize(const PngDecoderState& state);
bool PngInflate(PngDecoderState& state);

} // namespace tavi
