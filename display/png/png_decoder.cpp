/*
 * Runs a PNG decode over a caller-owned record that moves from Fresh to Opened to Decoded. Opening
 * checks the signature and IHDR, walks every later chunk to note the first PLTE and the first IDAT
 * and to reject unknown critical chunks, and then checks the pixel format and size. Decoding sizes
 * the raw buffer from the IHDR geometry and inflates the IDAT chain into it through PngIdatSource.
 * Each failure leaves a code in state.error, which PngFailureReason turns into words together with
 * the phase and the inflater's status.
 */
#include "display/png/png_decoder.h"

#include <algorithm>
#include <utility>

#include "display/png/inflate.h"
#include "display/png/png_chunk.h"
#include "display/png/png_format.h"
#include "display/png/png_idat_source.h"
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

bool HasSignature(std::span<const uint8_t> data)
{
    // 16 bytes are the signature plus the first chunk's length and type fields; ReadIhdr checks
    // the rest.
    return data.size() >= 16 && std::equal(std::begin(kSignature), std::end(kSignature), data.begin());
}

bool ReadIhdr(PngDecoderState& state)
{
    std::optional<PngChunk> ihdr = PngNextChunk(state.source, kSignatureSize);
    // IHDR must be the first chunk. A longer IHDR is accepted, and its bytes after the 13th are
    // ignored.
    if (!ihdr || ihdr->kind != PngChunkKind::Ihdr || ihdr->length < kIhdrSize)
        return false;
    ByteReader reader(state.source);
    state.ihdrData = ihdr->DataOffset();
    state.width = reader.U32BeAt(state.ihdrData);
    state.height = reader.U32BeAt(state.ihdrData + 4);
    state.chunkCursor = ihdr->End();
    // Only zero dimensions are refused here; depth, colour type and size are checked by
    // CheckFormat after the walk.
    return state.width != 0 && state.height != 0;
}

// Visits every whole chunk after IHDR, IEND included; a chunk that does not fit
// ends the walk quietly.
bool WalkChunks(PngDecoderState& state)
{
    // IEND does not stop the walk, so chunks after it are visited too; the walk ends only when no
    // further whole chunk fits.
    for (std::optional<PngChunk> chunk; (chunk = PngNextChunk(state.source, state.chunkCursor));
         state.chunkCursor = chunk->End()) {
        if (chunk->kind == PngChunkKind::UnknownCritical)
            return false;
        // A null data pointer marks that no PLTE has been seen, so only the first PLTE counts. A
        // length that is not a multiple of 3 drops its remainder: 10 bytes give 3 entries.
        if (chunk->kind == PngChunkKind::Plte && state.paletteData.data() == nullptr) {
            state.paletteData = state.source.subspan(chunk->DataOffset(), chunk->length);
            state.paletteEntries = chunk->length / 3;
        }
        if (chunk->kind == PngChunkKind::Idat && state.firstIdat == kPngNoChunk)
            state.firstIdat = chunk->start;
    }
    return true;
}

bool IsTooLarge(const PngDecoderState& state)
{
    // The product is taken in 64 bits, so 65535 x 65535 x 4 cannot overflow. Example: 4096 x 4096
    // x 4 equals the limit exactly and is accepted; 4097 x 4096 is refused.
    return state.width > kPngMaxSide || state.height > kPngMaxSide ||
           uint64_t(state.width) * state.height * 4 > kPngMaxPixelBytes;
}

bool CheckFormat(PngDecoderState& state)
{
    ByteReader reader(state.source);
    // Offsets into the IHDR data: 8 bit depth, 9 colour type, 10 compression, 11 filter method, 12
    // interlace.
    state.bitDepth = reader.U8At(state.ihdrData + 8);
    state.colourType = reader.U8At(state.ihdrData + 9);
    state.interlace = reader.U8At(state.ihdrData + 12);
    uint8_t compression = reader.U8At(state.ihdrData + 10);
    uint8_t filter = reader.U8At(state.ihdrData + 11);
    return PngIsAcceptedFormat(state.bitDepth, state.colourType) && compression == 0 && filter == 0 &&
           state.interlace <= 1 && !IsTooLarge(state);
}

// Without an arena the buffer is freed; with one it keeps its memory.
void DropRaw(PngDecoderState& state)
{
    // clear keeps the capacity, so with an arena the memory stays ready for the next decode.
    state.raw.clear();
    if (!state.arena)
        state.raw.shrink_to_fit();
}

// Zeroes what the stream did not reach, which the rows must read as zero.
void ClearUnwritten(PngDecoderState& state, uint64_t written)
{
    // Example: a 1000-byte buffer that the stream filled to 900 gets its last 100 bytes zeroed;
    // min stops a written count larger than the buffer from running past its end.
    std::fill(state.raw.begin() + std::min<uint64_t>(written, state.raw.size()), state.raw.end(), 0);
}

} // namespace

bool PngInit(PngDecoderState& state, PngDecodeArena* arena)
{
    // The buffer taken from the arena is emptied at once but keeps its memory.
    state = PngDecoderState{};
    state.arena = arena;
    if (arena)
        state.raw = std::move(arena->raw);
    DropRaw(state);
    return true;
}

bool PngOpenMemory(PngDecoderState& state, std::span<const uint8_t> data)
{
    // A record opens only while it is Fresh and has no source.
    if (state.phase != PngPhase::Fresh || state.sourceKind != PngSourceKind::None)
        return Fail(state, kPngInUse);
    state.error = kPngOk;
    state.source = data;
    state.sourceKind = PngSourceKind::CallerMemory;
    // On failure the source is dropped and the phase stays Fresh, so the record can be opened
    // again.
    if (!PngParseHeader(state)) {
        state.source = {};
        state.sourceKind = PngSourceKind::None;
        return false;
    }
    state.phase = PngPhase::Opened;
    return true;
}

bool PngParseHeader(PngDecoderState& state)
{
    // Every field the parse fills is reset first, so a second parse starts from nothing left over.
    state.chunkCursor = 0;
    state.ihdrData = kPngNoChunk;
    state.firstIdat = kPngNoChunk;
    state.paletteData = {};
    state.paletteEntries = 0;
    state.error = kPngOk;
    if (!HasSignature(state.source) || !ReadIhdr(state))
        return Fail(state, kPngMalformed);
    if (!WalkChunks(state) || !CheckFormat(state))
        return Fail(state, kPngUnsupported);
    return true;
}

uint64_t PngRawSize(const PngDecoderState& state)
{
    // Example: RGB at depth 8 and width 10 gives 24 bits a pixel and rows of 30 bytes plus the
    // filter byte, 31 in all.
    unsigned bitsPerPixel = PngSamplesPerPixel(state.colourType) * state.bitDepth;
    if (state.interlace != 1)
        return PngRowBytes(state.width, bitsPerPixel) * state.height;
    uint64_t size = 0;
    for (const Adam7Pass& pass : kAdam7Passes) {
        PassSize pixels = Adam7PassSize(pass, state.width, state.height);
        // A pass with no pixels has no rows and no filter bytes, so it adds nothing.
        if (pixels.width != 0)
            size += PngRowBytes(pixels.width, bitsPerPixel) * pixels.height;
    }
    return size;
}

bool PngDecode(PngDecoderState& state)
{
    if (state.phase != PngPhase::Opened)
        return Fail(state, kPngWrongPhase);
    // The raw size is worked out here, not at open, from the fields that CheckFormat has already
    // checked.
    state.rawSize = PngRawSize(state);
    state.inflateStatus = InflateStatus::Ok;
    // When PngFit fails the inflate status stays Ok, and PngFailureReason reads that as a lack of
    // memory.
    if (!PngFit(state.raw, state.rawSize) || !PngInflate(state)) {
        DropRaw(state);
        return Fail(state, kPngMalformed);
    }
    state.phase = PngPhase::Decoded;
    state.error = kPngOk;
    return true;
}

bool PngInflate(PngDecoderState& state)
{
    // Malformed is set first, so every early return leaves it behind.
    state.error = kPngMalformed;
    if (state.firstIdat == kPngNoChunk) {
        state.inflateStatus = InflateStatus::Truncated;
        return false;
    }
    if (state.raw.size() < state.rawSize)
        return false;
    PngIdatSource source(state.source, state.firstIdat);
    InflateResult result = ZlibInflate(source, state.raw);
    state.inflateStatus = result.status;
    if (result.status != InflateStatus::Ok)
        return false;
    // The inflater may stop before the buffer is full; the bytes it did not reach are zeroed.
    ClearUnwritten(state, result.written);
    state.error = kPngOk;
    return true;
}

bool PngClose(PngDecoderState& state)
{
    if (state.arena) {
        state.raw.clear();
        // The buffer is emptied before it goes back, so the arena keeps only its capacity.
        state.arena->raw = std::move(state.raw);
    }
    state = PngDecoderState{};
    return true;
}

std::string_view PngFailureReason(const PngDecoderState& state)
{
    switch (state.error) {
    case kPngOk:
        return "no failure";
    case kPngInUse:
        return "the decoder record is already in use";
    case kPngUnsupported:
        return "unsupported: unknown critical chunk, pixel format or size";
    case kPngWrongPhase:
        return "decode out of order";
    default:
        break;
    }
    // After a Malformed failure, a phase that is still Fresh means the open failed, so the
    // signature or the header was at fault.
    if (state.phase == PngPhase::Fresh)
        return "not a PNG file: bad signature or header";
    if (state.inflateStatus == InflateStatus::Ok)
        return "no memory for the scanlines";
    return InflateStatusText(state.inflateStatus);
}

} // namespace tavi
