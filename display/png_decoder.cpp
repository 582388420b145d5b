/*
 * Reads a PNG held in memory into a buffer of raw, still filtered scanlines, keeping its progress
 * in a PngDecoderState. PngOpenMemory checks the signature and IHDR, walks the chunks to record
 * the first PLTE and first IDAT, and rejects formats that are unsupported or too large. PngDecode
 * then sizes the raw buffer for the plain or Adam7 layout and inflates the IDAT data into it. The
 * phase field enforces the order Fresh, Opened, Decoded, and PngInit or PngClose reset everything.
 * A failure stores a code in state.error.
 */
#include "display/png_decoder.h"

#include <algorithm>
#include <new>

#include "display/inflate.h"
#include "display/png_chunk.h"
#include "display/png_format.h"
#include "display/png_idat_source.h"
#include "platform/byte_reader.h"

namespace tavi {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint64_t kSignatureSize = 8;
constexpr uint32_t kIhdrSize = 13;

bool Fail(PngDecoderState& state, uint32_t error)
{
    state.error = error;
    return false;
}

// The 16 bytes are the signature plus the length and type of the first chunk; only the 8 signature
// bytes are compared.
bool HasSignature(std::span<const uint8_t> data)
{
    return data.size() >= 16 && std::equal(std::begin(kSignature), std::end(kSignature), data.begin());
}

bool ReadIhdr(PngDecoderState& state)
{
    // IHDR must be the very first chunk and carry at least 13 bytes.
    std::optional<PngChunk> ihdr = PngNextChunk(state.source, kSignatureSize);
    if (!ihdr || ihdr->kind != PngChunkKind::Ihdr || ihdr->length < kIhdrSize)
        return false;
    ByteReader reader(state.source);
    state.ihdrData = ihdr->DataOffset();
    // Width and height are big-endian words at the start of IHDR's data. A zero side makes the
    // read fail.
    state.width = reader.U32BeAt(state.ihdrData);
    state.height = reader.U32BeAt(state.ihdrData + 4);
    // The chunk walk starts just past IHDR.
    state.chunkCursor = ihdr->End();
    return state.width != 0 && state.height != 0;
}

// Visits every whole chunk after IHDR, IEND included; a chunk that does not fit
// ends the walk quietly.
bool WalkChunks(PngDecoderState& state)
{
    // The loop runs while PngNextChunk finds a whole chunk at the cursor, and moves the cursor to
    // that chunk's end after each one.
    for (std::optional<PngChunk> chunk; (chunk = PngNextChunk(state.source, state.chunkCursor));
         state.chunkCursor = chunk->End()) {
        // A critical chunk of an unknown kind makes the whole file unsupported.
        if (chunk->kind == PngChunkKind::UnknownCritical)
            return false;
        // Only the first PLTE is kept. Its entry count rounds down, so a 10-byte chunk gives 3
        // entries.
        if (chunk->kind == PngChunkKind::Plte && state.paletteData.data() == nullptr) {
            state.paletteData = state.source.subspan(chunk->DataOffset(), chunk->length);
            state.paletteEntries = chunk->length / 3;
        }
        // Only the first IDAT's start is recorded, because the IDAT source reads onward from
        // there.
        if (chunk->kind == PngChunkKind::Idat && state.firstIdat == kPngNoChunk)
            state.firstIdat = chunk->start;
    }
    return true;
}

bool IsTooLarge(const PngDecoderState& state)
{
    // The product is formed in 64 bits, so width * height * 4 cannot wrap before the comparison.
    return state.width > kPngMaxSide || state.height > kPngMaxSide ||
           uint64_t(state.width) * state.height * 4 > kPngMaxPixelBytes;
}

bool CheckFormat(PngDecoderState& state)
{
    ByteReader reader(state.source);
    // Offsets into IHDR's data after the two sides: depth at 8, colour type at 9, compression at
    // 10, filter at 11, interlace at 12.
    state.bitDepth = reader.U8At(state.ihdrData + 8);
    state.colourType = reader.U8At(state.ihdrData + 9);
    state.interlace = reader.U8At(state.ihdrData + 12);
    uint8_t compression = reader.U8At(state.ihdrData + 10);
    uint8_t filter = reader.U8At(state.ihdrData + 11);
    // Compression and filter method must both be 0, and interlace must be 0 or 1.
    return PngIsAcceptedFormat(state.bitDepth, state.colourType) && compression == 0 && filter == 0 &&
           state.interlace <= 1 && !IsTooLarge(state);
}

bool AllocateRaw(PngDecoderState& state)
{
    try {
        // The buffer is zero-filled, and an allocation failure is turned into false instead of an
        // exception.
        state.raw.assign(state.rawSize, 0);
    } catch (const std::bad_alloc&) {
        state.raw = {};
        return false;
    }
    return true;
}

} // namespace

bool PngInit(PngDecoderState& state)
{
    state = PngDecoderState{};
    return true;
}

bool PngOpenMemory(PngDecoderState& state, std::span<const uint8_t> data)
{
    // A state that is already opened or already holds a source is refused with kPngInUse.
    if (state.phase != PngPhase::Fresh || state.sourceKind != PngSourceKind::None)
        return Fail(state, kPngInUse);
    state.error = kPngOk;
    // Only the span is stored, so the caller's bytes must outlive the open state.
    state.source = data;
    state.sourceKind = PngSourceKind::CallerMemory;
    if (!PngParseHeader(state)) {
        // On failure the source is dropped and the phase stays Fresh, so the state can open
        // another file; state.error keeps the parse's code.
        state.source = {};
        state.sourceKind = PngSourceKind::None;
        return false;
    }
    state.phase = PngPhase::Opened;
    return true;
}

bool PngParseHeader(PngDecoderState& state)
{
    // These are cleared first, so a parse never sees cursors or a palette left from an earlier
    // file.
    state.chunkCursor = 0;
    state.ihdrData = kPngNoChunk;
    state.firstIdat = kPngNoChunk;
    state.paletteData = {};
    state.paletteEntries = 0;
    state.error = kPngOk;
    // A bad signature or IHDR counts as malformed, while a bad chunk or format counts as
    // unsupported.
    if (!HasSignature(state.source) || !ReadIhdr(state))
        return Fail(state, kPngMalformed);
    if (!WalkChunks(state) || !CheckFormat(state))
        return Fail(state, kPngUnsupported);
    return true;
}

uint64_t PngRawSize(const PngDecoderState& state)
{
    unsigned bitsPerPixel = PngSamplesPerPixel(state.colourType) * state.bitDepth;
    if (state.interlace != 1)
        return PngRowBytes(state.width, bitsPerPixel) * state.height;
    uint64_t size = 0;
    for (const Adam7Pass& pass : kAdam7Passes) {
        PassSize pixels = Adam7PassSize(pass, state.width, state.height);
        // A pass without columns adds nothing, whatever its height. For example, in a 1x1 picture
        // only the first pass has pixels.
        if (pixels.width != 0)
            size += PngRowBytes(pixels.width, bitsPerPixel) * pixels.height;
    }
    return size;
}

bool PngDecode(PngDecoderState& state)
{
    if (state.phase != PngPhase::Opened)
        return Fail(state, kPngWrongPhase);
    state.rawSize = PngRawSize(state);
    // On either failure the buffer is freed and the error is reported as malformed.
    if (!AllocateRaw(state) || !PngInflate(state)) {
        state.raw = {};
        return Fail(state, kPngMalformed);
    }
    state.phase = PngPhase::Decoded;
    state.error = kPngOk;
    return true;
}

bool PngInflate(PngDecoderState& state)
{
    // Set first so that every early return below reports malformed.
    state.error = kPngMalformed;
    // Needs an IDAT and a buffer at least rawSize bytes long.
    if (state.firstIdat == kPngNoChunk || state.raw.size() < state.rawSize)
        return false;
    // The zlib stream is read from the IDAT data, starting at the first IDAT chunk.
    PngIdatSource source(state.source, state.firstIdat);
    if (ZlibInflate(source, state.raw).status != InflateStatus::Ok)
        return false;
    state.error = kPngOk;
    return true;
}

bool PngClose(PngDecoderState& state)
{
    // Resetting frees the raw buffer and drops the view of the caller's bytes.
    state = PngDecoderState{};
    return true;
}

} // namespace tavi
