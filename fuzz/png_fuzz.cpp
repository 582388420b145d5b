// Any bytes as a PNG file: the load either fails with a message or yields
// width x height pixels.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "display/png/png_image.h"

namespace {

class CountingSink final : public tavi::PngMessageSink {
public:
    void ShowPngMessage(std::string_view) override { messages++; }
    int messages = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CountingSink sink;
    tavi::CPngImage image(sink);
    bool ok = image.LoadFromMemory(std::span(data, size));
    if (ok != (sink.messages == 0))
        std::abort();
    if (ok && image.Pixels().size() != uint64_t(image.Width()) * image.Height())
        std::abort();
    return 0;
}
