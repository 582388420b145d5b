/*
 * Reads a JPEG's size and decodes its rows through libjpeg from memory, each call in a fresh
 * session. GetSize reads the header, computes the output dimensions and destroys the session;
 * Decode checks the buffer, then opens a new session, starts the decompressor, checks the output
 * still matches the size GetSize kept and reads scanlines into the buffer. A libjpeg error goes
 * through JpegErrorExit, which longjmps back to the setjmp in ReadHeader or DecodeRows, where the
 * session is destroyed and 0 returned.
 */
#include "display/jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace tavi {
namespace {

// libjpeg's standard error manager followed by the jump buffer.
struct JpegErrorManager {
    // Must stay first: JpegErrorExit casts cinfo->err, the address of this member, back to the
    // whole manager.
    jpeg_error_mgr standard;
    std::jmp_buf jump;
};

// Plain C state only: it lives in the caller's frame, so the jump back leaves
// nothing half-destroyed.
struct JpegSession {
    jpeg_decompress_struct cinfo;
    JpegErrorManager error;
};

struct JpegOutput {
    uint8_t* rows;
    uint64_t size;
    uint32_t width;
    uint32_t height;
    int32_t components;
};

// Replaces libjpeg's default error exit, which ends the process; the message is printed, then
// control jumps back.
extern "C" void JpegErrorExit(j_common_ptr cinfo)
{
    auto* manager = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->output_message)(cinfo);
    std::longjmp(manager->jump, 1);
}

void OpenSession(JpegSession* s, std::span<const uint8_t> jpeg)
{
    jpeg_create_decompress(&s->cinfo);
    jpeg_mem_src(&s->cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
}

// Each scanline is decoded straight into its row of the output, which
// MatchesOutput has found large enough for every row.
void DecodeScanlines(JpegSession* s, const JpegOutput* out)
{
    const size_t rowBytes = static_cast<size_t>(out->width) * static_cast<size_t>(out->components);
    while (s->cinfo.output_scanline < s->cinfo.output_height) {
        // The row comes from output_scanline, e.g. width 100 with 3 components puts scanline 2 at
        // byte 600.
        JSAMPROW row = out->rows + size_t{s->cinfo.output_scanline} * rowBytes;
        if (jpeg_read_scanlines(&s->cinfo, &row, 1) != 1)
            break;
    }
}

bool MatchesOutput(const jpeg_decompress_struct& cinfo, const JpegOutput* out)
{
    // Multiplied in 64 bits, so large dimensions cannot wrap before the comparison with the buffer
    // size.
    const uint64_t bytes = uint64_t{cinfo.output_width} * cinfo.output_height * uint64_t(cinfo.output_components);
    return cinfo.output_width == out->width && cinfo.output_height == out->height &&
           cinfo.output_components == out->components && bytes <= out->size;
}

// Header only: output size and components without starting the decompressor,
// so that a huge picture costs nothing before its size has been checked.
int ReadHeader(JpegSession* s, std::span<const uint8_t> jpeg, JpegOutput* out)
{
    s->cinfo.err = jpeg_std_error(&s->error.standard);
    s->error.standard.error_exit = JpegErrorExit;
    // Nonzero only when JpegErrorExit jumps back; the structures live in the caller's frame, so
    // destroying them here is valid.
    if (setjmp(s->error.jump)) {
        jpeg_destroy_decompress(&s->cinfo);
        return 0;
    }
    OpenSession(s, jpeg);
    if (jpeg_read_header(&s->cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&s->cinfo);
        return 0;
    }
    // Gives the output size and components for the default decoding parameters without starting
    // decompression.
    jpeg_calc_output_dimensions(&s->cinfo);
    out->width = s->cinfo.output_width;
    out->height = s->cinfo.output_height;
    out->components = s->cinfo.output_components;
    jpeg_destroy_decompress(&s->cinfo);
    return 1;
}

int DecodeRows(JpegSession* s, std::span<const uint8_t> jpeg, const JpegOutput* out)
{
    s->cinfo.err = jpeg_std_error(&s->error.standard);
    s->error.standard.error_exit = JpegErrorExit;
    if (setjmp(s->error.jump)) {
        jpeg_destroy_decompress(&s->cinfo);
        return 0;
    }
    OpenSession(s, jpeg);
    // MatchesOutput runs after start, so a stream whose output differs from the kept size, or a
    // too-short buffer, fails before any row is written.
    if (jpeg_read_header(&s->cinfo, TRUE) != JPEG_HEADER_OK || !jpeg_start_decompress(&s->cinfo) ||
        !MatchesOutput(s->cinfo, out)) {
        jpeg_destroy_decompress(&s->cinfo);
        return 0;
    }
    DecodeScanlines(s, out);
    jpeg_finish_decompress(&s->cinfo);
    jpeg_destroy_decompress(&s->cinfo);
    return 1;
}

} // namespace

int CTavi_JpegDecoder::GetSize(std::span<const uint8_t> jpeg)
{
    JpegSession session{};
    JpegOutput out{};
    if (!ReadHeader(&session, jpeg, &out))
        return 0;
    width = out.width;
    height = out.height;
    components = out.components;
    return 1;
}

int CTavi_JpegDecoder::Decode(std::span<const uint8_t> jpeg, std::span<uint8_t> out)
{
    JpegSession session{};
    const JpegOutput target{out.data(), out.size(), width, height, components};
    // Zero components, as before a successful GetSize, gives 0 bytes and a refusal before libjpeg
    // is touched.
    if (OutputBytes() == 0 || out.size() < OutputBytes())
        return 0;
    return DecodeRows(&session, jpeg, &target);
}

uint64_t CTavi_JpegDecoder::OutputBytes() const
{
    // E.g. 640 x 480 x 3 gives 921600.
    return components <= 0 ? 0 : uint64_t{width} * height * static_cast<uint64_t>(components);
}

} // namespace tavi
