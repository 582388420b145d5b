/*
 * Converts the 32-byte file header between ResourceFileHeader and its little-endian byte layout;
 * EncodeHeader and DecodeHeader walk the fields in the same order, so the two sequences must stay
 * in step.
 */
#include "resource/resource_format.h"

#include <cstddef>

#include "platform/byte_reader.h"

namespace tavi {
namespace {

// The write position only grows, so the fields written must total at most the 32 bytes of
// HeaderBytes.
class HeaderPacker {
public:
    explicit HeaderPacker(HeaderBytes& out) : out_(out) {}
    void U8(uint8_t v) { out_[pos_++] = v; }
    void U16(uint16_t v)
    {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void U32(uint32_t v)
    {
        U16(uint16_t(v));
        U16(uint16_t(v >> 16));
    }

private:
    HeaderBytes& out_;
    size_t pos_ = 0;
};

} // namespace

HeaderBytes EncodeHeader(const ResourceFileHeader& h)
{
    HeaderBytes bytes{};
    HeaderPacker out(bytes);
    // These fields total exactly 32 bytes (2+1+1+2+2+4+2+2+2+2+4+4+2+2).
    out.U16(h.itemCount);
    out.U8(h.touchEnabled);
    out.U8(h.resourceMode);
    out.U16(h.width);
    out.U16(h.height);
    out.U32(h.reserved);
    out.U16(h.pageCount);
    out.U16(h.startPage);
    out.U16(h.fontA);
    out.U16(h.fontB);
    out.U32(h.baudRate);
    out.U32(h.pageDataOffset);
    out.U16(h.reserved28);
    out.U16(h.reserved30);
    return bytes;
}

ResourceFileHeader DecodeHeader(std::span<const uint8_t> bytes)
{
    ByteReader in(bytes);
    ResourceFileHeader h;
    h.itemCount = in.U16Le();
    h.touchEnabled = in.U8();
    h.resourceMode = in.U8();
    h.width = in.U16Le();
    h.height = in.U16Le();
    h.reserved = in.U32Le();
    h.pageCount = in.U16Le();
    h.startPage = in.U16Le();
    h.fontA = in.U16Le();
    h.fontB = in.U16Le();
    h.baudRate = in.U32Le();
    h.pageDataOffset = in.U32Le();
    h.reserved28 = in.U16Le();
    h.reserved30 = in.U16Le();
    return h;
}

} // namespace tavi
