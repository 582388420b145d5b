// Any bytes as a zlib stream, our inflater checked against libdeflate's. The
// first two bytes choose the output size. Where libdeflate decodes the raw
// DEFLATE data inside the zlib wrapper completely (the Adler-32 value is
// checked by neither), ours must give the same bytes; everything else must
// merely fail cleanly and write nothing past the output. Where codes are
// malformed our inflater is the stricter one, as zlib is: it refuses a repeat
// with no length before it, a run past the last length and a bit sequence
// that no code of an incomplete code matches, all of which libdeflate lets
// pass; a refusal for a bad code or symbol is therefore no finding. (Nor is
// libdeflate's refusal of an incomplete code that the format allows.)

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <libdeflate.h>
#include <span>
#include <vector>

#include "display/png/inflate.h"

namespace {

struct Decompressor {
    Decompressor() : d(libdeflate_alloc_decompressor()) {}
    ~Decompressor() { libdeflate_free_decompressor(d); }
    libdeflate_decompressor* d;
};

bool ZlibHeaderAccepted(std::span<const uint8_t> stream)
{
    return stream.size() >= 2 && (stream[0] & 0x0F) == 8 && (stream[0] >> 4) <= 7 && !(stream[1] & 0x20);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Decompressor decompressor;
    if (size < 2)
        return 0;
    size_t outSize = size_t(data[0]) << 8 | data[1];
    std::span<const uint8_t> stream(data + 2, size - 2);
    std::vector<uint8_t> ours(outSize + 1), theirs(outSize + 1);
    tavi::InflateResult r = tavi::ZlibInflate(stream, std::span(ours).first(outSize));
    if (r.written > outSize || ours[outSize] != 0)
        std::abort();
    if (!ZlibHeaderAccepted(stream))
        return 0;
    size_t inUsed = 0, written = 0;
    libdeflate_result their = libdeflate_deflate_decompress_ex(decompressor.d, stream.data() + 2, stream.size() - 2,
                                                               theirs.data(), outSize, &inUsed, &written);
    bool badCode = r.status == tavi::InflateStatus::BadCodeLengths || r.status == tavi::InflateStatus::BadSymbol;
    if (their == LIBDEFLATE_SUCCESS && !badCode &&
        (r.status != tavi::InflateStatus::Ok || r.written != written ||
         std::memcmp(ours.data(), theirs.data(), written) != 0))
        std::abort();
    return 0;
}
