#include "resource/resource_format.h"

#include <cstddef>

namespace tavi {
namespace {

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

} // namespace tavi
