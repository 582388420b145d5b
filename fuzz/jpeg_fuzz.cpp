// The JPEG wrapper on arbitrary bytes: header, size check, decode, and the
// rows drawn into a small screen as DrawJpeg does.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "display/jpeg_decoder.h"
#include "display/picture_blit.h"

namespace {

// Smaller than the driver's cap, to keep each run quick.
constexpr uint64_t kFuzzOutputCap = uint64_t{8} << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tavi;
    const std::span<const uint8_t> jpeg(data, size);
    CTavi_JpegDecoder decoder;
    if (!decoder.GetSize(jpeg) || decoder.OutputBytes() == 0 || decoder.OutputBytes() > kFuzzOutputCap)
        return 0;
    std::vector<uint8_t> pixels(decoder.OutputBytes());
    if (decoder.Decode(jpeg, pixels) != 1)
        return 0;
    std::vector<uint8_t> screen(FrameBytes(64, 48));
    const FrameCanvas cv{screen, 64, 48, FrameStride(64)};
    const BlitBox box = ClipWhole(cv, 1, 1, decoder.width, decoder.height);
    if (decoder.components == 3)
        BlitPacked24(cv, pixels, decoder.width, PackedOrder::Rgb, box);
    return 0;
}
