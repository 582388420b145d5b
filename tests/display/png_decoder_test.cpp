/*
 * Tests the PNG decoder record through its calls in a fixed order: PngInit prepares it,
 * PngOpenMemory walks the chunks of a file held in the caller's memory and fills the header and
 * palette fields, PngDecode inflates the image data into raw, and PngClose empties it again. A
 * call made out of that order fails with kPngWrongPhase or kPngInUse and leaves the phase as it
 * was. Files are built with the writer helpers, so each case can change a single byte or chunk. An
 * optional arena lends the raw buffer to the record and takes it back on close.
 */
#include "display/png/png_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "writers/png_writer.h"

namespace tavi {
namespace {

using namespace test;
using Bytes = std::vector<uint8_t>;

// Defaults give an 8-bit RGB picture (colour type 2) without interlace, so most cases only need to
// state the size.
Bytes Ihdr(uint32_t w, uint32_t h, uint8_t depth = 8, uint8_t colourType = 2, uint8_t interlace = 0)
{
    return PngChunk("IHDR", PngIhdrData(w, h, depth, colourType, interlace));
}

Bytes IhdrWithMethods(uint8_t compression, uint8_t filter)
{
    // Bytes 10 and 11 of the 13 IHDR data bytes hold the compression and filter methods, which
    // PngIhdrData gives no parameter for.
    Bytes data = PngIhdrData(4, 4, 8, 2);
    data[10] = compression;
    data[11] = filter;
    return PngChunk("IHDR", data);
}

Bytes Chunk(const char* type, Bytes data = {}) { return PngChunk(type, data); }

Bytes File(std::vector<Bytes> chunks) { return PngFile(chunks); }

PngPixels Gradient(uint32_t w, uint32_t h)
{
    // Colour type 2 at depth 8: red grows with x, green with y and blue with x + y, so rows differ
    // and every filter has work to do.
    PngPixels p(w, h, 2, 8);
    for (uint32_t y = 0; y < h; y++)
        for (uint32_t x = 0; x < w; x++)
            p.SetPixel(x, y, (x * 16) << 16 | (y * 16) << 8 | ((x + y) * 8));
    return p;
}

Bytes SmallPng() { return EncodePng(Gradient(4, 3)); }

uint32_t OpenError(const Bytes& file)
{
    // A refused open must leave the record as PngInit made it, with no phase change and no source
    // kept, so the same record can be opened again.
    PngDecoderState state;
    PngInit(state);
    EXPECT_FALSE(PngOpenMemory(state, file));
    EXPECT_EQ(state.phase, PngPhase::Fresh);
    EXPECT_EQ(state.sourceKind, PngSourceKind::None);
    EXPECT_TRUE(state.source.empty());
    return state.error;
}

struct OpenErrorCase {
    const char* name;
    Bytes file;
    uint32_t error;
};

TEST(PngOpenMemory, RefusesMalformedAndUnsupportedFiles)
{
    // Every file below differs from a valid 4 x 3 RGB file in one point only, so each error code
    // is tied to one rule.
    Bytes good = SmallPng();
    Bytes badSignature = good;
    badSignature[1] = 'Q';
    // Three rows of 13 zero bytes, one filter byte and 4 x 3 colour bytes each, is exactly the
    // data a 4 x 3 RGB picture holds.
    Bytes idat = Chunk("IDAT", ZlibCompress(Bytes(13 * 3)));
    const OpenErrorCase cases[] = {
        {"15 bytes", Bytes(good.begin(), good.begin() + 15), kPngMalformed},
        {"16 bytes, IHDR cut", Bytes(good.begin(), good.begin() + 16), kPngMalformed},
        {"signature", badSignature, kPngMalformed},
        {"first chunk not IHDR", File({Chunk("PLTE", Bytes(3)), Ihdr(4, 3), idat}), kPngMalformed},
        {"IHDR 12 bytes", File({Chunk("IHDR", Bytes(12, 1))}), kPngMalformed},
        {"width 0", File({Ihdr(0, 3), idat}), kPngMalformed},
        {"height 0", File({Ihdr(4, 0), idat}), kPngMalformed},
        {"unknown critical chunk", File({Ihdr(4, 3), Chunk("ABCD"), idat, Chunk("IEND")}), kPngUnsupported},
        {"unknown critical after IEND", File({Ihdr(4, 3), idat, Chunk("IEND"), Chunk("XyZw")}), kPngUnsupported},
        {"palette depth 16", File({Ihdr(4, 3, 16, 3), idat}), kPngUnsupported},
        {"RGB depth 4", File({Ihdr(4, 3, 4, 2), idat}), kPngUnsupported},
        {"grey depth 3", File({Ihdr(4, 3, 3, 0), idat}), kPngUnsupported},
        {"colour type 1", File({Ihdr(4, 3, 8, 1), idat}), kPngUnsupported},
        {"colour type 5", File({Ihdr(4, 3, 8, 5), idat}), kPngUnsupported},
        {"grey+alpha depth 4", File({Ihdr(4, 3, 4, 4), idat}), kPngUnsupported},
        {"interlace 2", File({Ihdr(4, 3, 8, 2, 2), idat}), kPngUnsupported},
        {"compression 1", File({IhdrWithMethods(1, 0), idat}), kPngUnsupported},
        {"filter method 1", File({IhdrWithMethods(0, 1), idat}), kPngUnsupported},
        {"width 65536", File({Ihdr(65536, 1), idat}), kPngUnsupported},
        {"pixel block over 64 MiB", File({Ihdr(4097, 4096), idat}), kPngUnsupported},
    };
    // The 15-byte case lacks even the 8-byte signature plus a chunk header; the 16-byte one has
    // the header but not the 13 IHDR bytes. The last two cases sit on either side of 4096 x 4096 x
    // 4 bytes, which is exactly 64 MiB.
    for (const OpenErrorCase& c : cases)
        EXPECT_EQ(OpenError(c.file), c.error) << c.name;
}

TEST(PngOpenMemory, AcceptsWhatTheChunkRulesAllow)
{
    // Open does not inflate, so these bytes only need to be a well-formed chunk.
    Bytes idat = Chunk("IDAT", ZlibCompress(Bytes(13 * 3)));
    Bytes truncatedTail = File({Ihdr(4, 3), idat, Chunk("tEXt", Bytes(20))});
    // Cutting 5 bytes removes the tEXt CRC and its last data byte, leaving a chunk that runs past
    // the end of the file.
    truncatedTail.resize(truncatedTail.size() - 5);
    // A missing IDAT passes here and fails only in PngDecode; a length of 0xFFFFFFF8 must be taken
    // as running past the end, not wrap around an offset.
    const std::pair<const char*, Bytes> cases[] = {
        {"lower-case ancillary", File({Ihdr(4, 3), Chunk("abcD", Bytes(5)), idat, Chunk("IEND")})},
        {"lower-case first letter of IHDR", File({PngChunk("iHDR", PngIhdrData(4, 3, 8, 2)), idat})},
        {"truncated last chunk", truncatedTail},
        {"largest pixel block", File({Ihdr(4096, 4096), idat})},
        {"no IDAT", File({Ihdr(4, 3), Chunk("IEND")})},
        {"chunk length near 4 GiB", File({Ihdr(4, 3), idat, Bytes{0xFF, 0xFF, 0xFF, 0xF8, 't', 'E', 'X', 't', 0, 0, 0, 0}})},
    };
    for (const auto& [name, file] : cases) {
        PngDecoderState state;
        PngInit(state);
        EXPECT_TRUE(PngOpenMemory(state, file)) << name;
        EXPECT_EQ(state.error, kPngOk) << name;
    }
}

TEST(PngOpenMemory, ReadsHeaderPaletteAndFirstImageData)
{
    Bytes ihdr = Ihdr(300, 200, 4, 3, 1);
    Bytes plte = Chunk("PLTE", Bytes(10, 7));
    Bytes idat = Chunk("iDAT", Bytes{1, 2});
    // The gAMA chunk comes between IHDR and PLTE; the second PLTE and the final IDAT must not
    // replace what the first ones set.
    Bytes file = File({ihdr, Chunk("gAMA", Bytes(4)), plte, Chunk("PLTE", Bytes(30)), idat, Chunk("IDAT")});
    PngDecoderState state;
    PngInit(state);
    ASSERT_TRUE(PngOpenMemory(state, file));
    EXPECT_EQ(state.phase, PngPhase::Opened);
    EXPECT_EQ(state.sourceKind, PngSourceKind::CallerMemory);
    EXPECT_EQ(state.width, 300u);
    EXPECT_EQ(state.height, 200u);
    EXPECT_EQ(state.bitDepth, 4);
    EXPECT_EQ(state.colourType, 3);
    EXPECT_EQ(state.interlace, 1);
    // Ten palette bytes give three whole entries; the one byte left over is not counted.
    EXPECT_EQ(state.paletteEntries, 3u);
    // Signature 8, then IHDR, then the 16-byte gAMA chunk (length, type, 4 data bytes, CRC) put
    // the first PLTE at this offset.
    size_t plteAt = 8 + ihdr.size() + 16;
    // The palette is a view into the caller's file, not a copy, so the file must outlive the
    // record.
    EXPECT_EQ(state.paletteData.data(), file.data() + plteAt + 8);
    EXPECT_EQ(state.paletteData.size(), 10u);
    // The second PLTE chunk takes 12 + 30 = 42 bytes, so firstIdat is the offset of the iDAT chunk
    // itself: a lower-case first letter still counts as image data.
    EXPECT_EQ(state.firstIdat, plteAt + plte.size() + 42);
}

TEST(PngDecoderPhases, OperationsOutOfOrderFail)
{
    Bytes file = SmallPng();
    PngDecoderState state;
    PngInit(state);
    EXPECT_FALSE(PngDecode(state));
    EXPECT_EQ(state.error, kPngWrongPhase);

    ASSERT_TRUE(PngOpenMemory(state, file));
    // A second open on an opened record is refused without moving it out of Opened.
    EXPECT_FALSE(PngOpenMemory(state, file));
    EXPECT_EQ(state.error, kPngInUse);
    EXPECT_EQ(state.phase, PngPhase::Opened);

    ASSERT_TRUE(PngDecode(state));
    EXPECT_EQ(state.phase, PngPhase::Decoded);
    EXPECT_FALSE(PngDecode(state));
    EXPECT_EQ(state.error, kPngWrongPhase);
    EXPECT_FALSE(PngOpenMemory(state, file));
    EXPECT_EQ(state.error, kPngInUse);

    EXPECT_TRUE(PngClose(state));
    EXPECT_EQ(state.phase, PngPhase::Fresh);
    // Close releases the inflated bytes, so anything read from raw must be copied first.
    EXPECT_TRUE(state.raw.empty());
    EXPECT_TRUE(PngOpenMemory(state, file));
    EXPECT_TRUE(PngDecode(state));
}

TEST(PngDecoderPhases, FailedDecodeLeavesTheRecordOpenedWithoutBuffer)
{
    // After the zlib header 0x78 0x01, the byte 0x07 sets BFINAL and block type 3, which DEFLATE
    // reserves.
    Bytes file = File({Ihdr(4, 3), Chunk("IDAT", Bytes{0x78, 0x01, 0x07}), Chunk("IEND")});
    PngDecoderState state;
    PngInit(state);
    ASSERT_TRUE(PngOpenMemory(state, file));
    EXPECT_FALSE(PngDecode(state));
    EXPECT_EQ(state.error, kPngMalformed);
    EXPECT_EQ(state.phase, PngPhase::Opened);
    // Failure puts the record back in Opened with raw empty, so close is still needed and still
    // succeeds.
    EXPECT_TRUE(state.raw.empty());
    EXPECT_TRUE(PngClose(state));
    EXPECT_EQ(state.phase, PngPhase::Fresh);
}

// Copies raw before PngClose empties it; an empty result means open or decode failed, and error,
// if given, receives the record's code.
Bytes DecodeRaw(const Bytes& file, uint32_t* error = nullptr)
{
    PngDecoderState state;
    PngInit(state);
    if (!PngOpenMemory(state, file) || !PngDecode(state)) {
        if (error)
            *error = state.error;
        return {};
    }
    if (error)
        *error = state.error;
    Bytes raw(state.raw.begin(), state.raw.end());
    PngClose(state);
    return raw;
}

TEST(PngDecode, InflatesTheScanlinesHoweverTheImageDataIsSplit)
{
    PngPixels pixels = Gradient(40, 30);
    PngEncodeOptions options;
    // Raw holds the filtered scanlines, filter bytes included, so the expected bytes come from the
    // writer before compression.
    options.filters = {0, 1, 2, 3, 4};
    Bytes expected = PngScanlines(pixels, options);
    // Each piece size and each choice of empty IDAT chunks spreads the same stream differently
    // across chunks; the output must not depend on it.
    for (size_t piece : {size_t(0), size_t(1), size_t(7), size_t(100)}) {
        for (bool zeroLength : {false, true}) {
            options.idatPieceSize = piece;
            options.zeroLengthIdats = zeroLength;
            EXPECT_EQ(DecodeRaw(EncodePng(pixels, options)), expected) << piece << " " << zeroLength;
        }
    }
}

TEST(PngDecode, ImageDataEndsAtTheFirstOtherChunk)
{
    PngPixels pixels = Gradient(40, 30);
    Bytes scanlines = PngScanlines(pixels, {});
    Bytes stream = ZlibCompress(scanlines);
    // Splitting at 50 bytes leaves a stream that cannot end inside the first chunk.
    Bytes head(stream.begin(), stream.begin() + 50), tail(stream.begin() + 50, stream.end());
    Bytes ihdr = Ihdr(40, 30);
    uint32_t error = 0;
    // Image data stops at the tEXt chunk, so the stream ends early and the decode fails even
    // though more IDAT follows.
    EXPECT_TRUE(DecodeRaw(File({ihdr, Chunk("IDAT", head), Chunk("tEXt", Bytes(3)), Chunk("IDAT", tail)}), &error)
                    .empty());
    EXPECT_EQ(error, kPngMalformed);
    // A whole "IDAt" chunk is an unknown critical chunk to the walk; cut short
    // (here its CRC) the walk passes it by and the image data goes on into it.
    Bytes lowerT = File({ihdr, Chunk("IDAT", head), Chunk("IDAt", tail)});
    EXPECT_TRUE(DecodeRaw(lowerT, &error).empty());
    EXPECT_EQ(error, kPngUnsupported);
    // Removing the 4 CRC bytes truncates the IDAt chunk, so the walk no longer stops at it.
    lowerT.resize(lowerT.size() - 4);
    EXPECT_EQ(DecodeRaw(lowerT), scanlines);
    Bytes lowerI = File({ihdr, Chunk("IDAT", head), Chunk("iDAT", tail)});
    lowerI.resize(lowerI.size() - 4);
    // With a lower-case first letter the same truncation gives no picture.
    EXPECT_TRUE(DecodeRaw(lowerI).empty());
}

TEST(PngDecode, FailsWithoutWholeImageData)
{
    Bytes stream = ZlibCompress(PngScanlines(Gradient(40, 30), {}));
    Bytes cutIdat = File({Ihdr(40, 30), Chunk("IDAT", stream)});
    cutIdat.resize(cutIdat.size() - 20);
    // Forty RGB pixels need 1 + 120 = 121 bytes a row; 31 rows and one more byte exceed the 30
    // rows the header allows.
    Bytes tooMuch = ZlibCompress(Bytes(31 * 121 + 1));
    const std::pair<const char*, Bytes> cases[] = {
        {"no IDAT", File({Ihdr(40, 30), Chunk("IEND")})},
        {"first IDAT cut off", cutIdat},
        {"more data than rows", File({Ihdr(40, 30), Chunk("IDAT", tooMuch)})},
    };
    for (const auto& [name, file] : cases) {
        uint32_t error = 0;
        EXPECT_TRUE(DecodeRaw(file, &error).empty()) << name;
        EXPECT_EQ(error, kPngMalformed) << name;
    }
}

// Only the status and reason differ between these failures; the error code is kPngMalformed for
// each.
TEST(PngDecode, FailureKeepsTheInflatersReason)
{
    Bytes stream = ZlibCompress(PngScanlines(Gradient(40, 30), {}));
    Bytes cut(stream.begin(), stream.end() - 30);
    const struct {
        Bytes file;
        InflateStatus status;
        std::string_view reason;
    } cases[] = {
        {File({Ihdr(40, 30), Chunk("IEND")}), InflateStatus::Truncated, "image data ends before the final block"},
        {File({Ihdr(40, 30), Chunk("IDAT", cut)}), InflateStatus::Truncated, "image data ends before the final block"},
        {File({Ihdr(40, 29), Chunk("IDAT", stream)}), InflateStatus::OutputFull, "more image data than the rows hold"},
        {File({Ihdr(4, 3), Chunk("IDAT", Bytes{0x78, 0x01, 0x07})}), InflateStatus::BadBlockType,
         "bad DEFLATE block type"},
    };
    for (const auto& c : cases) {
        PngDecoderState state;
        PngInit(state);
        ASSERT_TRUE(PngOpenMemory(state, c.file));
        EXPECT_FALSE(PngDecode(state));
        EXPECT_EQ(state.error, kPngMalformed);
        EXPECT_EQ(state.inflateStatus, c.status) << c.reason;
        EXPECT_EQ(PngFailureReason(state), c.reason);
        PngClose(state);
    }
}

// The arena's raw buffer moves into the record on PngInit, is reused by PngDecode without a new
// allocation, and returns on PngClose.
TEST(PngDecoderArena, RawBufferIsBorrowedAndHandedBack)
{
    PngDecodeArena arena;
    // 1000 bytes exceed the 39 this picture needs, so no reallocation happens and the same memory
    // is seen again.
    arena.raw.assign(1000, 0xA5); // dirty and large enough: it is reused as it is
    const uint8_t* memory = arena.raw.data();
    Bytes scanlines = PngScanlines(Gradient(4, 3), {});
    Bytes firstRow(scanlines.begin(), scanlines.begin() + 13);
    Bytes file = File({Ihdr(4, 3), Chunk("IDAT", ZlibCompress(firstRow))});
    PngDecoderState state;
    PngInit(state, &arena);
    EXPECT_TRUE(arena.raw.empty());
    ASSERT_TRUE(PngOpenMemory(state, file));
    ASSERT_TRUE(PngDecode(state));
    EXPECT_EQ(state.raw.data(), memory);
    ASSERT_EQ(state.raw.size(), 39u);
    EXPECT_TRUE(std::equal(firstRow.begin(), firstRow.end(), state.raw.begin()));
    // The stream holds only the first row, so the other two rows must be zero even though the
    // borrowed buffer held 0xA5.
    EXPECT_TRUE(std::all_of(state.raw.begin() + 13, state.raw.end(), [](uint8_t b) { return b == 0; }));
    PngClose(state);
    EXPECT_EQ(arena.raw.data(), memory);
    EXPECT_EQ(state.phase, PngPhase::Fresh);
    // Close also drops the link to the arena, so a later PngInit may lend a different one.
    EXPECT_EQ(state.arena, nullptr);
}

TEST(PngDecode, CrcAndAdlerAreNotChecked)
{
    PngPixels pixels = Gradient(10, 10);
    Bytes file = EncodePng(pixels);
    // IEND takes the last 12 bytes, so idatEnd is the offset just past the IDAT CRC.
    size_t idatEnd = file.size() - 12; // before IEND
    file[idatEnd - 1] ^= 0x5A;         // IDAT CRC
    file[idatEnd - 5] ^= 0x5A;         // Adler-32
    // Signature 8, IHDR length and type 8 and its 13 data bytes make this the first IHDR CRC byte.
    file[8 + 8 + 13] ^= 0x5A;          // IHDR CRC
    EXPECT_EQ(DecodeRaw(file), PngScanlines(pixels, {}));
}

TEST(PngDecode, RowsTheStreamDoesNotReachAreZero)
{
    // 4 x 3 RGB rows are 13 bytes each, so raw is 39 bytes and only the first 13 come from the
    // stream.
    Bytes scanlines = PngScanlines(Gradient(4, 3), {});
    Bytes firstRow(scanlines.begin(), scanlines.begin() + 13);
    Bytes raw = DecodeRaw(File({Ihdr(4, 3), Chunk("IDAT", ZlibCompress(firstRow))}));
    ASSERT_EQ(raw.size(), 39u);
    EXPECT_TRUE(std::equal(firstRow.begin(), firstRow.end(), raw.begin()));
    EXPECT_TRUE(std::all_of(raw.begin() + 13, raw.end(), [](uint8_t b) { return b == 0; }));
}

// Raw size is the sum over rows of one filter byte plus the row's bits rounded up to bytes; with
// Adam7 it is taken pass by pass, and a pass with no columns or rows adds nothing. For 3 x 3 at 1
// bit, passes 1 and 4 give 2 bytes each, pass 5 one row of 2 bits gives 2, pass 6 two rows gives 4
// and pass 7 one row of 3 bits gives 2, which makes 12.
TEST(PngRawSize, FollowsRowsOrAdam7Passes)
{
    struct Case {
        uint32_t w, h;
        uint8_t depth, colourType, interlace;
        uint64_t size;
    };
    const Case cases[] = {
        {3, 2, 8, 2, 0, 20},                   // (9 + 1) x 2
        {9, 1, 1, 0, 0, 3},                    // 2 bytes of bits + filter byte
        {8, 8, 8, 0, 1, 79},                   // 64 pixels + 15 pass rows
        {1, 1, 8, 0, 1, 2},                    // pass 1 only
        {3, 3, 1, 0, 1, 12},                   // passes 1, 4, 5, 6, 7
        {65535, 65535, 16, 6, 0, 34358755335}, // (65535 x 8 + 1) x 65535, past 32 bits
    };
    for (const Case& c : cases) {
        // Only the header fields are set, so PngRawSize needs no opened file.
        PngDecoderState state;
        state.width = c.w;
        state.height = c.h;
        state.bitDepth = c.depth;
        state.colourType = c.colourType;
        state.interlace = c.interlace;
        EXPECT_EQ(PngRawSize(state), c.size) << c.w << "x" << c.h;
    }
}

} // namespace
} // namespace tavi
