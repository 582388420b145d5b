// Any bytes as a zlib stream. Whatever zlib decodes completely into the same
// output size, our inflater must decode to the same bytes; everything else must
// merely fail cleanly.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>
#include <zlib.h>

#include "display/png/inflate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    size_t outSize = size_t(data[0]) << 8 | data[1]; // the first two bytes choose the output size
    std::span<const uint8_t> stream(data + 2, size - 2);
    std::vector<uint8_t> ours(outSize), theirs(outSize);
    tavi::InflateResult r = tavi::ZlibInflate(stream, ours);
    if (r.written > outSize)
        std::abort();

    z_stream z{};
    inflateInit(&z);
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = uInt(stream.size());
    z.next_out = theirs.data();
    z.avail_out = uInt(theirs.size());
    bool zlibOk = inflate(&z, Z_FINISH) == Z_STREAM_END;
    size_t zlibWritten = z.total_out;
    inflateEnd(&z);
    if (zlibOk && (r.status != tavi::InflateStatus::Ok || r.written != zlibWritten ||
                   std::memcmp(ours.data(), theirs.data(), zlibWritten) != 0))
        std::abort();
    return 0;
}
